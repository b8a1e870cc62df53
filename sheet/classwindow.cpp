#include "sheet/classwindow.h"

#include <optional>

#include "charactermodel/character.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/charclasses.h"
#include "sheet/numberfields.h"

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
    ClassPopup->SetAccessibleName(StaticText1->Text());
    LevelEdit->SetAccessibleName(StaticText2->Text());
    AddBtn = Make<fw::PushButton>("AddBtn", "Add");
    AddBtn->SetBounds(20, 78, 60, 16);
    RemoveBtn = Make<fw::PushButton>("RemoveBtn", "Remove");
    RemoveBtn->SetBounds(97, 78, 60, 16);
    // Enabled for a class that has a script.
    EditBtn = Make<fw::PushButton>("EditBtn", "Edit");
    EditBtn->SetBounds(169, 78, 60, 16);
    EditBtn->SetEnabled(false);
    for (fw::PushButton* b : {AddBtn, RemoveBtn, EditBtn}) b->SetLayoutFontSize(10);
    ScaleLayout();

    ClassPopup->Change = [this] { ClassPopup_Change(); };
    // A level is a whole number, typed or pasted, as the sheet's hit dice are.
    LevelEdit->KeyDown = [](const QString& key) {
        return numberfields::Refuse(numberfields::Digits() + fw::Chr(8) + fw::Chr(9) +
                                        fw::Chr(127) + numberfields::ArrowKeys(),
                                    key);
    };
    LevelEdit->AcceptEdit = [](const QString& text) {
        return numberfields::OnlyOf(numberfields::Digits(), text);
    };
    AddBtn->Action = [this] { AddBtn_Action(); };
    RemoveBtn->Action = [this] { RemoveBtn_Action(); };
    EditBtn->Action = [this] { EditBtn_Action(); };
    CCDScript.Print = [this](const QString& text) { CCDScript_Print(text); };
    CCDScript.CompilerError = [this](int line, const QString& message) {
        CCDScript_CompilerError(line, message);
    };
    CCDScript.RuntimeError = [this](int line, const QString& message) {
        CCDScript_RuntimeError(line, message);
    };
    CCDScript.Input = [this](const QString& prompt) { return CCDScript_Input(prompt); };

    Event_Open();
}

ClassWindow::~ClassWindow() {
    QObject::disconnect(watching_);
}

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
    CCDScript.SetContext(this);
}

bool ClassWindow::Event_CancelClose(bool appQuitting) {
    if (appQuitting) EndScript();
    Hide();
    return !appQuitting;
}

void ClassWindow::CurrentCharacter(const QString& name, const std::shared_ptr<Character>& character,
                                   Binding binding) {
    if (!ready) return;
    QObject::disconnect(watching_);
    currentCharacter = name;
    const bool bound = !name.isEmpty() && character;
    character_ = bound ? character : nullptr;
    binding_ = bound ? std::move(binding) : Binding{};
    if (!bound) {
        for (fw::Control* c :
             std::initializer_list<fw::Control*>{ClassPopup, LevelEdit, AddBtn, RemoveBtn}) {
            c->SetEnabled(false);
        }
        return;
    }
    // Classes come and go from the sheet's class list too.
    watching_ =
        QObject::connect(character.get(), &Character::changed, [this](Character::Parts parts) {
            if (parts & Character::Part::Classes) ShowRemovable();
        });
    ClassPopup->SetEnabled(true);
    LevelEdit->SetEnabled(true);
    ShowRemovable();
    AddBtn->SetEnabled(ClassPopup->ListIndex() >= 0);
}

void ClassWindow::CharacterClosed(const Character& character) {
    if (BoundCharacter().get() == &character) CurrentCharacter("", nullptr);
}

void ClassWindow::ShowRemovable() {
    if (const std::shared_ptr<Character> c = BoundCharacter())
        RemoveBtn->SetEnabled(c->HasClass(ClassPopup->Text()));
}

void ClassWindow::ClassPopup_Change() {
    CharClassPtr data = std::make_shared<CharClassData>();
    if (CharClasses::GetClassData(ClassPopup->Text(), data)) {
        EditBtn->SetEnabled(!data->classScript.IsNull());
    } else {
        EditBtn->SetEnabled(false);
    }
    currentCCD = data;
    ShowRemovable();
}

void ClassWindow::AddBtn_Action() {
    const std::shared_ptr<Character> c = BoundCharacter();
    const QString cls = ClassPopup->Text();
    if (!c || cls.isEmpty()) return;
    const std::int32_t level = fw::ToInt32(fw::Val(LevelEdit->Text()));
    if (level < 1) {
        fw::Beep();
        return;
    }
    c->AddClass(cls, level);
}

void ClassWindow::RemoveBtn_Action() {
    const std::shared_ptr<Character> c = BoundCharacter();
    const QString cls = ClassPopup->Text();
    if (!c || cls.isEmpty() || !c->HasClass(cls)) return;
    // A copy: the question runs the event loop, in which the palette may be bound anew.
    const std::function<bool(const QString&)> confirm = binding_.confirmRemoval;
    if (confirm && !confirm(cls)) return;
    c->RemoveClass(cls);
}

void ClassWindow::EditBtn_Action() {
    if (CCDScript.Running() || !currentCCD || currentCCD->classScript.IsNull()) return;
    // Read afresh for each run and let go of after it: no script is held between runs.
    QString error;
    const std::optional<QString> source = CharClasses::LoadScript(currentCCD->classScript, &error);
    if (!source) {
        fw::MsgBox(error);
        return;
    }
    struct LetGo {
        fw::VextScript& script;
        ~LetGo() { script.SetSource(QString()); }
    } letGo{CCDScript};
    // A failing script ends in its error events, not here; a quit from its boxes passes on.
    CCDScript.SetSource(*source);
    CCDScript.Run();
}

void ClassWindow::EndScript() {
    CCDScript.Abandon();
    fw::CloseScriptMsgBoxes();
}

void ClassWindow::ScriptBox(const QString& text) {
    if (fw::ScriptMsgBox(text)) CCDScript.Stop();
}

void ClassWindow::CCDScript_Print(const QString& text) {
    ScriptBox(text);
}

void ClassWindow::CCDScript_CompilerError(int line, const QString& message) {
    (void)line;
    (void)message;
    fw::MsgBox("Compile error");
}

void ClassWindow::CCDScript_RuntimeError(int line, const QString& message) {
    (void)line;
    (void)message;
    fw::MsgBox("RT error");
}

QString ClassWindow::CCDScript_Input(const QString& prompt) {
    const std::optional<QString> answer = fw::ScriptInputBox(prompt);
    if (!answer) CCDScript.Stop();
    return answer.value_or(QString());
}

void ClassWindow::TestBeep(const QString& text) {
    (void)text;
    fw::Beep();
    ScriptBox("test for script");
}

std::map<QString, fw::ScriptContext::Method> ClassWindow::ScriptMethods() {
    return {{"TestBeep", [this](const QStringList& arguments) {
                 TestBeep(arguments.value(0));
                 return QString();
             }}};
}
