#include "sheet/classwindow.h"

#include "fw/text.h"
#include "rules/charclasses.h"
#include "sheet/characterwdw.h"

ClassWindow::ClassWindow() : fw::Window(fw::WindowKind::Floating, "Classes") {
    Resize(265, 114);
    currentCCD = std::make_shared<CharClassData>();

    StaticText1 = Make<fw::StaticText>("StaticText1", "Class");
    StaticText1->SetBounds(20, 14, 37, 20);
    ClassPopup = Make<fw::PopupMenu>("ClassPopup");
    ClassPopup->SetBounds(69, 14, 144, 20);
    StaticText2 = Make<fw::StaticText>("StaticText2", "Level");
    StaticText2->SetBounds(20, 46, 37, 20);
    LevelEdit = Make<fw::EditField>("LevelEdit");
    LevelEdit->SetBounds(69, 46, 36, 20);
    AddBtn = Make<fw::PushButton>("AddBtn", "Add");
    AddBtn->SetBounds(20, 78, 60, 16);
    RemoveBtn = Make<fw::PushButton>("RemoveBtn", "Remove");
    RemoveBtn->SetBounds(97, 78, 60, 16);
    // Enabled for a class that has a script; pressing it runs nothing.
    EditBtn = Make<fw::PushButton>("EditBtn", "Edit");
    EditBtn->SetBounds(169, 78, 60, 16);
    EditBtn->SetEnabled(false);
    for (fw::PushButton* b : {AddBtn, RemoveBtn, EditBtn}) b->SetLayoutFontSize(10);

    ClassPopup->Change = [this] { ClassPopup_Change(); };
    AddBtn->Action = [this] { AddBtn_Action(); };
    RemoveBtn->Action = [this] { RemoveBtn_Action(); };

    Event_Open();
}

ClassWindow::~ClassWindow() = default;

void ClassWindow::Event_Open() {
    // At the bottom of the main screen.
    if (const auto area = fw::MainScreenArea())
        Move(Left(), area->top() + area->height() - Height());
    ClassPopup->DeleteAllRows();
    ClassPopup->AddRows(CharClasses::GetClassNames());
    // An empty class table leaves nothing selected.
    if (ClassPopup->ListCount() > 0) ClassPopup->SetListIndex(0);
    ready = true;
    ClassWindow::CurrentCharacter("", nullptr);
}

bool ClassWindow::Event_CancelClose(bool appQuitting) {
    Hide();
    return !appQuitting;
}

CharacterWdw* ClassWindow::BoundSheet() const {
    return charWdw && !charWdw->IsClosed() ? charWdw : nullptr;
}

void ClassWindow::CurrentCharacter(const QString& name, CharacterWdw* w) {
    if (!ready) return;
    currentCharacter = name;
    charWdw = name.isEmpty() ? nullptr : w;
    const CharacterWdw* sheet = BoundSheet();
    if (!sheet) {
        for (fw::Control* c :
             std::initializer_list<fw::Control*>{ClassPopup, LevelEdit, AddBtn, RemoveBtn}) {
            c->SetEnabled(false);
        }
        return;
    }
    ClassPopup->SetEnabled(true);
    LevelEdit->SetEnabled(true);
    RemoveBtn->SetEnabled(sheet->HasClass(ClassPopup->Text()));
    AddBtn->SetEnabled(ClassPopup->ListIndex() >= 0);
}

void ClassWindow::SheetClosed(const CharacterWdw* w) {
    if (w && charWdw == w) CurrentCharacter("", nullptr);
}

void ClassWindow::ClassPopup_Change() {
    CharClassPtr data = std::make_shared<CharClassData>();
    if (CharClasses::GetClassData(ClassPopup->Text(), data)) {
        EditBtn->SetEnabled(!data->classScript.isEmpty());
    } else {
        EditBtn->SetEnabled(false);
    }
    currentCCD = data;
    if (const CharacterWdw* sheet = BoundSheet()) {
        RemoveBtn->SetEnabled(sheet->HasClass(ClassPopup->Text()));
    }
}

void ClassWindow::AddBtn_Action() {
    CharacterWdw* sheet = BoundSheet();
    const QString cls = ClassPopup->Text();
    if (!sheet || cls.isEmpty()) return;
    std::int32_t level = fw::ToInt32(fw::Val(LevelEdit->Text()));
    if (level < 1) level = 1;
    sheet->AddClass(cls, level);
    RemoveBtn->SetEnabled(sheet->HasClass(cls));
}

void ClassWindow::RemoveBtn_Action() {
    CharacterWdw* sheet = BoundSheet();
    const QString cls = ClassPopup->Text();
    if (!sheet || cls.isEmpty()) return;
    sheet->RemoveClass(cls);
}

void ClassWindow::ClassRemoved(const QString& className) {
    if (fw::Same(className, ClassPopup->Text())) RemoveBtn->SetEnabled(false);
}
