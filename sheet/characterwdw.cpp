#include "sheet/characterwdw.h"

#include "childwindows/copywindow.h"
#include "childwindows/domainwindow.h"
#include "childwindows/expertskillswindow.h"
#include "childwindows/featwdw.h"
#include "childwindows/skilldrawer.h"
#include "fw/application.h"
#include "fw/menus.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/races.h"
#include "sheet/classwindow.h"
#include "sheet/sheethost.h"

CharacterWdw::CharacterWdw(std::shared_ptr<OpenDocument> document, const QColor& col)
    : fw::Window(fw::WindowKind::Document, "Untitled"),
      document_(std::move(document)),
      character_(document_->SharedModel()) {
    charCol = col;
    SetBackColor(col);
    Move(3, 55);

    Layout();
    CreateControls();
    ScaleLayout();
    AddMenuHandlers();
    PlaceOnScreen();
    SetTitle(character_->Name());
    // The creature types, once: the rules do not change while the sheet is open.
    TypePopup->AddRows(racesModule::GetRaceTypeNames());
    ShowCharacter(Character::Part::Identity | Character::Part::Scores | Character::Part::Classes |
                  Character::Part::Points);

    watching_ = QObject::connect(character_.get(), &Character::changed,
                                 [this](Character::Parts parts) { ShowCharacter(parts); });
}

CharacterWdw::~CharacterWdw() {
    QObject::disconnect(watching_);
    // A sheet released without a close must not stay bound either.
    if (ClassWindow* palette = Palette()) palette->CharacterClosed(*character_);
}

SkillDrawer& CharacterWdw::Drawer() {
    if (!skillWdwDrawer_) {
        skillWdwDrawer_ = std::make_shared<SkillDrawer>(*character_, charCol);
        // Beside the sheet and as high as it; the top is the sheet's too, which the platform
        // would otherwise choose.
        skillWdwDrawer_->Resize(skillWdwDrawer_->Width(), Height());
        skillWdwDrawer_->StandBeside(*this);
        // A character read from a document shows its race's points first.
        if (!GetDocLocation().IsNull()) skillWdwDrawer_->ClassPopup->SetListIndex(0);
    }
    return *skillWdwDrawer_;
}

featWdw& CharacterWdw::FeatsSheet() {
    if (!featsSheet_) featsSheet_ = std::make_shared<featWdw>(*character_);
    return *featsSheet_;
}

ExpertSkillsWindow& CharacterWdw::ExpertSheet() {
    if (!expertSheet_) expertSheet_ = std::make_shared<ExpertSkillsWindow>(*character_);
    return *expertSheet_;
}

CopyWindow& CharacterWdw::CopySheet() {
    if (!copyWdw_) copyWdw_ = std::make_shared<CopyWindow>();
    return *copyWdw_;
}

DomainWindow& CharacterWdw::DomainsSheet() {
    if (!domainsSheet_) {
        domainsSheet_ = std::make_shared<DomainWindow>(*character_);
        // It shows the class selected in the class list, as it would have all along.
        if (const int row = ClassList->ListIndex(); row >= 0)
            domainsSheet_->SetClass(ClassList->Cell(row, 0));
    }
    return *domainsSheet_;
}

ClassWindow* CharacterWdw::Palette() {
    const SheetHost* host = TheSheetHost();
    return host ? host->ClassesPalette() : nullptr;
}

std::optional<int> CharacterWdw::CharListBottom() {
    const SheetHost* host = TheSheetHost();
    return host ? host->CharListBottom() : std::nullopt;
}

void CharacterWdw::Layout() {
    if (fw::MenuBar* bar = fw::TheMenuBar()) bar->Install(*this);
    Resize(579, 594);
}

void CharacterWdw::CreateControls() {
    auto place = [](fw::Control* c, int left, int top, int width, int height) {
        c->SetBounds(left, top, width, height);
    };
    auto label = [&](const QString& ctlName, const QString& text, int left, int top, int width,
                     int height, int index = -1) {
        auto* t = Make<fw::StaticText>(ctlName, text, index);
        place(t, left, top, width, height);
        t->SetTextColor(Qt::black);
        return t;
    };
    auto field = [&](const QString& ctlName, const QString& text, int left, int top, int width,
                     int height, int index = -1) {
        auto* e = Make<fw::EditField>(ctlName, text, index);
        place(e, left, top, width, height);
        return e;
    };

    SkillList = Make<fw::Listbox>("SkillList", 3);
    place(SkillList, 20, 14, 342, 526);
    SkillList->SetHeadings({"Skill", "Ranks", "Total"});
    SkillList->SetColumnWidths("50%, *");
    SkillList->SetHeadingVisible(true);

    TypePopup = Make<fw::PopupMenu>("TypePopup");
    place(TypePopup, 424, 14, 133, 20);
    StaticText1 = label("StaticText1", "Type", 374, 14, 38, 20);
    StaticText2 = label("StaticText2", "Race", 374, 46, 38, 20);
    RacePopup = Make<fw::PopupMenu>("RacePopup");
    place(RacePopup, 424, 46, 133, 20);
    StaticText3 = label("StaticText3", "HD", 374, 143, 21, 20);
    HDEdit = field("HDEdit", "", 407, 142, 40, 21);
    StaticText4 = label("StaticText4", "Size", 374, 78, 38, 20);
    SizePopup = Make<fw::PopupMenu>("SizePopup");
    place(SizePopup, 424, 78, 133, 20);
    for (const QString& size : Character::SizeNames()) SizePopup->AddRow(size);
    TemplateBtn = Make<fw::PushButton>("TemplateBtn", "Templates");
    place(TemplateBtn, 374, 110, 69, 20);
    TemplateBtn->SetLayoutFontSize(10);
    TemplateBtn->SetVisible(false);
    TemplateBtn->SetEnabled(false);

    // Dex, Con, Wis and Cha are wider than designed, which clipped them.
    struct Ability {
        int index;
        const char* caption;  // null: IntBtn stands in for the label
        int labelLeft, labelTop, labelWidth;
        int fieldLeft, fieldTop;
    };
    static const Ability abilities[] = {
        {0, "Str", 374, 192, 21, 407, 191}, {1, "Dex", 374, 225, 26, 407, 224},
        {2, "Con", 374, 258, 26, 407, 257}, {3, nullptr, 0, 0, 0, 505, 191},
        {4, "Wis", 459, 225, 30, 505, 224}, {5, "Cha", 459, 258, 30, 505, 257},
    };
    for (const Ability& a : abilities) {
        if (a.caption)
            Stat.Add(label("Stat", a.caption, a.labelLeft, a.labelTop, a.labelWidth, 20, a.index));
        StatEdit.Add(field("StatEdit", "", a.fieldLeft, a.fieldTop, 40, 21, a.index));
    }
    IntBtn = Make<fw::PushButton>("IntBtn", "Int");
    place(IntBtn, 454, 192, 32, 20);
    IntBtn->SetLayoutFontSize(10);

    Separator1 = Make<fw::Separator>("Separator1");
    place(Separator1, 374, 175, 183, 4);
    Separator2 = Make<fw::Separator>("Separator2");
    place(Separator2, 374, 290, 189, 4);

    ClassList = Make<fw::Listbox>("ClassList", 3);
    place(ClassList, 374, 407, 183, 133);
    ClassList->SetHeadings({"Class", "Lvl", "Pts"});
    ClassList->SetColumnWidths("60%,*");
    ClassList->SetHeadingVisible(true);
    ClassList->SetLayoutFontSize(10);
    // The first row gets the first-level points and is saved first: a heading click must
    // not reorder the classes.
    ClassList->SetHeadingSortEnabled(false);

    // Wider than designed: the bold heading is clipped at 86 pixels here.
    StaticText5 = label("StaticText5", "Skill Points", 374, 306, 183, 20);
    StaticText5->SetLayoutFontSize(14);
    StaticText5->SetBold(true);
    SkillPointMod = field("SkillPointMod", "", 454, 338, 103, 22);
    SkillPointMod->SetHelpTag("Modifies racial skill points");
    StaticText6 = label("StaticText6", "Modified by", 374, 338, 73, 20);
    TotalPtText = label("TotalPtText", "Total Points", 374, 370, 183, 20);

    ZeroBtn = Make<fw::PushButton>("ZeroBtn", "Zero");
    place(ZeroBtn, 293, 554, 69, 20);
    ZeroBtn->SetVisible(false);
    ZeroBtn->SetEnabled(false);
    UpdateBtn = Make<fw::PushButton>("UpdateBtn", "Update");
    place(UpdateBtn, 212, 554, 69, 20);
    SkillDisclosure = Make<fw::DisclosureTriangle>("SkillDisclosure");
    place(SkillDisclosure, 547, 113, 12, 12);
    SkillDisclosure->SetValue(true);
    StaticText7 = label("StaticText7", "Skills", 513, 110, 32, 20);
    FeatBtn = Make<fw::PushButton>("FeatBtn", "Feats");
    place(FeatBtn, 20, 554, 80, 20);
    CopyBtn = Make<fw::PushButton>("CopyBtn", "Copy...");
    place(CopyBtn, 112, 554, 80, 20);
    DomainBtn = Make<fw::PushButton>("DomainBtn", "Domains");
    place(DomainBtn, 477, 553, 80, 20);
    DomainBtn->SetEnabled(false);

    SkillList->CompareRows = [this](int row1, int row2, int column, int& result) {
        return SkillList_CompareRows(row1, row2, column, result);
    };
    TypePopup->Change = [this] { TypePopup_Change(); };
    RacePopup->Change = [this] { RacePopup_Change(); };
    HDEdit->TextChange = [this] { HDEdit_TextChange(); };
    HDEdit->KeyDown = [this](const QString& key) { return HDEdit_KeyDown(key); };
    for (fw::EditField* e : StatEdit.Members()) {
        const int index = e->Index();
        e->TextChange = [this, index] { StatEdit_TextChange(index); };
        e->KeyDown = [this, index](const QString& key) { return StatEdit_KeyDown(index, key); };
    }
    ClassList->KeyDown = [this](const QString& key) { return ClassList_KeyDown(key); };
    ClassList->Change = [this] { ClassList_Change(); };
    ClassList->DoubleClick = [this] { ClassList_DoubleClick(); };
    SkillPointMod->KeyDown = [this](const QString& key) { return SkillPointMod_KeyDown(key); };
    SkillPointMod->TextChange = [this] { SkillPointMod_TextChange(); };
    SizePopup->Change = [this] { SizePopup_Change(); };
    BindFieldFilters();
    NameFieldsByLabels();
    UpdateBtn->Action = [this] { UpdateBtn_Action(); };
    SkillDisclosure->Action = [this] { SkillDisclosure_Action(); };
    FeatBtn->Action = [this] { FeatBtn_Action(); };
    CopyBtn->Action = [this] { CopyBtn_Action(); };
    DomainBtn->Action = [this] { DomainBtn_Action(); };
}

void CharacterWdw::AddMenuHandlers() {
    BindMenuHandler("FileSave", [this](int) { return FileSave_MenuAction(); });
    BindMenuHandler("FileSaveAs", [this](int) { return FileSaveAs_MenuAction(); });
    BindMenuHandler("WindowFeatWindow", [this](int) { return WindowFeatWindow_MenuAction(); });
    BindMenuHandler("FileClose", [this](int) { return FileClose_MenuAction(); });
}

// ---------------------------------------------------------------------------------------------
// Window events

void CharacterWdw::PlaceOnScreen() {
    // Whole edges against whole edges: the sheet's menu bar and frame stay off the list too.
    if (const std::optional<int> bottom = CharListBottom()) SetOuterTop(*bottom + 20);
    // Off the last sheet opened, so that it shows which is which.
    const SheetHost* host = TheSheetHost();
    if (const auto place = host ? host->NewSheetPlace(OuterRect().size()) : std::nullopt)
        MoveOuter(*place);
}

void CharacterWdw::Event_Moved() {
    const std::optional<int> bottom = CharListBottom();
    if (bottom && OuterTop() < *bottom) SetOuterTop(*bottom + 20);
    if (skillWdwDrawer_) skillWdwDrawer_->PlaceBesideSheet();
}

void CharacterWdw::Event_Activate() {
    if (ClassWindow* palette = Palette()) {
        ClassWindow::Binding binding;
        binding.confirmRemoval = [this](const QString& cls) { return ConfirmRemoveClass(cls); };
        palette->CurrentCharacter(character_->Name(), character_, std::move(binding));
    }
    if (!SkillDisclosure->Value()) Drawer().Show();
}

void CharacterWdw::Event_Deactivate() {
    if (skillWdwDrawer_) skillWdwDrawer_->Hide();
}

void CharacterWdw::Event_EnableMenuItems() {
    fw::MenuBar* bar = fw::TheMenuBar();
    if (!bar) return;
    // A character that was never saved can always be saved.
    if (fw::MenuItem* item = bar->Item("FileSave")) {
        item->SetEnabled(character_->Changed() || GetDocLocation().IsNull());
    }
}

bool CharacterWdw::Event_CancelClose(bool appQuitting) {
    (void)appQuitting;
    // A save the user chose that did not complete keeps the window, and stops a quit.
    return AskToSave() == SaveAnswer::Kept;
}

CharacterWdw::SaveAnswer CharacterWdw::AskToSave() {
    if (!character_->Changed()) return SaveAnswer::Saved;

    fw::MessageDialogSpec spec;
    spec.title = "Save Character";
    spec.message = "Do you wish to save changes to this character?";
    const fw::FolderItem file = GetDocLocation();
    const bool hasFile = !file.IsNull();
    spec.actionCaption = hasFile ? "Save" : "Save As...";
    if (hasFile) {
        spec.alternateCaption = "Save As...";
        spec.alternateVisible = true;
    }
    spec.discardCaption = "Don't Save";
    spec.discardVisible = true;
    // Cancel, Escape and the close box keep the character open and stop a quit.
    spec.cancelVisible = true;

    // The prompt is about this character: it must stand over it, not over another sheet.
    Show();
    bool saved = false;
    switch (fw::Dialogs().ShowMessageDialog(spec, this)) {
        case fw::DialogButton::Action:
            saved = hasFile ? SaveChar(file) : SaveCharAs();
            break;
        case fw::DialogButton::Alternate:
            saved = SaveCharAs();
            break;
        case fw::DialogButton::Discard:
            return SaveAnswer::LetGo;
        case fw::DialogButton::Cancel:
            break;
    }
    return saved ? SaveAnswer::Saved : SaveAnswer::Kept;
}

void CharacterWdw::Event_Close() {
    // The expert-skills sheet goes too: nothing could ever show it again.
    for (const std::shared_ptr<fw::Window>& w : std::initializer_list<std::shared_ptr<fw::Window>>{
             skillWdwDrawer_, copyWdw_, featsSheet_, domainsSheet_, expertSheet_}) {
        if (w) w->Close();
    }
    // The palette must never act on a closed sheet, even while others stay open.
    if (ClassWindow* palette = Palette()) palette->CharacterClosed(*character_);
    // Its file is free for the other characters.
    document_->Close();
    if (SheetHost* host = TheSheetHost()) host->SheetClosed(character_->Name());
}

// ---------------------------------------------------------------------------------------------
// Menu handlers

bool CharacterWdw::FileSave_MenuAction() {
    const fw::FolderItem file = GetDocLocation();
    if (file.IsNull()) {
        SaveCharAs();
    } else {
        SaveChar(file);
    }
    return true;
}

bool CharacterWdw::FileSaveAs_MenuAction() {
    SaveCharAs();
    return true;
}

bool CharacterWdw::WindowFeatWindow_MenuAction() {
    ShowSheet(FeatsSheet());
    return false;
}

bool CharacterWdw::FileClose_MenuAction() {
    Close();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Sheet controls

bool CharacterWdw::SkillList_CompareRows(int row1, int row2, int column, int& result) {
    // Names sort as text; ranks and totals by the numbers listed.
    if (column == 0) return false;
    const auto value = [&](int row) {
        const Character::Total* t = ShownLine(row);
        if (!t) return 0.0;
        return column == 1 ? t->ranks : t->total;
    };
    const double a = value(row1);
    const double b = value(row2);
    result = a > b ? 1 : (a < b ? -1 : 0);
    return true;
}

bool CharacterWdw::ClassList_KeyDown(const QString& key) {
    if (key == fw::Chr(8)) {
        const int row = ClassList->ListIndex();
        const QString cls = row >= 0 ? ClassList->Cell(row, 0) : QString();
        if (character_->HasClass(cls) && ConfirmRemoveClass(cls)) character_->RemoveClass(cls);
        return false;
    }
    // Digit k selects row k, counting from 0.
    const int p = key.size() == 1 ? fw::InStr("0123456789", key) : 0;
    if (p > 0 && p - 1 < ClassList->ListCount()) ClassList->SetListIndex(p - 1);
    return false;
}

void CharacterWdw::ClassList_Change() {
    if (showing_) return;
    MarkAsChanged();
    const int row = ClassList->ListIndex();
    if (row < 0) {
        DomainBtn->SetEnabled(false);
        return;
    }
    const QString cls = ClassList->Cell(row, 0);
    DomainBtn->SetEnabled(character_->Domains().HasKey(cls));
    if (domainsSheet_) domainsSheet_->SetClass(cls);
}

void CharacterWdw::ClassList_DoubleClick() {
    const int row = ClassList->ListIndex();
    if (row < 0 || !fw::Same(ClassList->Cell(row, 0), "Expert")) return;
    ExpertSheet().UpdateSkillList();
    ShowSheet(ExpertSheet());
}

void CharacterWdw::SkillDisclosure_Action() {
    Drawer().ShowMyself(!SkillDisclosure->Value());
}

void CharacterWdw::FeatBtn_Action() {
    ShowSheet(FeatsSheet());
}

void CharacterWdw::CopyBtn_Action() {
    // What the list shows now, in its order, without recomputing it.
    std::vector<SimpleSkillInfoPtr> lines;
    for (int row = 0; row < SkillList->ListCount(); ++row) {
        const Character::Total* t = ShownLine(row);
        if (!t) continue;
        auto info = std::make_shared<SimpleSkillInfo>();
        info->skill = t->skill;
        info->ranks = t->ranks;
        info->total = t->total;
        lines.push_back(info);
    }
    CopySheet().Lists(lines, character_->Feats().GetSelectedFeats());
    ShowSheet(CopySheet());
}

void CharacterWdw::DomainBtn_Action() {
    // The class's record may be a new one since the row was chosen (removed and added again).
    const int row = ClassList->ListIndex();
    if (row >= 0) DomainsSheet().SetClass(ClassList->Cell(row, 0));
    ShowSheet(DomainsSheet());
}

void CharacterWdw::ShowSheet(fw::Window& sheet) {
    const bool drawerShown = skillWdwDrawer_ && skillWdwDrawer_->Visible();
    if (skillWdwDrawer_) skillWdwDrawer_->Hide();
    sheet.ShowModalWithin(*this);
    // Another sheet may have become the active one meanwhile: its drawer is the one shown.
    const fw::Application* app = fw::Application::Current();
    const bool active = !app || app->ActiveDocument() == this;
    if (drawerShown && active) skillWdwDrawer_->Show();
}

// ---------------------------------------------------------------------------------------------
// Sub-skill changes

void CharacterWdw::SubSkillsChanged(const Skills::SubSkillChanges& changes) {
    character_->SubSkillsChanged(changes);
    if (skillWdwDrawer_) skillWdwDrawer_->SubSkillsAdded(changes.added);
}
