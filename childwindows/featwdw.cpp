#include "childwindows/featwdw.h"

#include <algorithm>
#include <vector>

#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/skills.h"

featWdw::featWdw(Character& c) : fw::Window(fw::WindowKind::Sheet, "Feats"), character_(c) {
    SetCloseBox(false);
    Resize(300, 444);

    featList = Make<fw::Listbox>("featList", 2);
    featList->SetBounds(20, 14, 260, 301);
    featList->SetLocks(fw::LockLeft | fw::LockTop | fw::LockRight);
    featList->SetHeadings({"Feat", " "});
    featList->SetHeadingVisible(true);
    featList->SetColumnWidths("75%, *");
    featList->CellClick = [this](int row, int column, int x, int y) {
        return featList_CellClick(row, column, x, y);
    };
    featList->MouseMove = [this](int row, int x, int y) { featList_MouseMove(row, x, y); };
    featList->KeyDown = [this](const QString& key) { return featList_KeyDown(key); };
    SkillListPop = Make<fw::PopupMenu>("SkillListPop");
    // As high as the Add button beside it: at 17 pixels its text was cut at every size.
    SkillListPop->SetBounds(20, 330, 143, 20);
    SkillListPop->SetHelpTag("Skills for (Epic) Skill Focus");
    SkillListPop->Change = [this] { SkillListPop_Change(); };
    AddBtn = Make<fw::PushButton>("AddBtn", "Add");
    AddBtn->SetBounds(200, 330, 80, 20);
    AddBtn->SetLocks(fw::LockRight | fw::LockTop);
    AddBtn->SetHelpTag("Add (Epic) Skill Focus");
    CloseBtn = Make<fw::PushButton>("CloseBtn", "Close");
    CloseBtn->SetBounds(200, 368, 80, 20);
    // Empty until there is something to say: a placeholder would read as a message.
    MsgText = Make<fw::StaticText>("MsgText", "");
    MsgText->SetBounds(20, 362, 168, 26);
    MsgText->SetMultiline(true);
    MsgText->SetTextColor(QColor(0xFF, 0, 0));
    MsgText->SetLayoutFontSize(10);
    Separator1 = Make<fw::Separator>("Separator1");
    Separator1->SetBounds(20, 407, 260, 3);
    auto* first = Make<fw::CheckBox>("WorldFeats", "World Feats", 0);
    first->SetBounds(20, 420, 130, 13);
    first->SetLayoutFontSize(10);
    first->SetHelpTag("World specific feats");
    first->SetVisible(false);
    first->Action = [this, first] { WorldFeats_Action(first); };
    WorldFeats.Add(first);
    SetResizable(300, 64, 300, 32000);
    ScaleLayout();

    AddBtn->Action = [this] { AddBtn_Action(); };
    CloseBtn->Action = [this] { CloseBtn_Action(); };

    // A failure leaves the sheet partly filled; the character is still built.
    try {
        // The separator and the template lie below the window until a source needs them.
        Resize(Width(), Separator1->Top());
        // The record has entered the sources as shown or hidden; the sheet gives each a box.
        for (const QString& source : character_.Feats().Sources()) AddSource(source);
        ShowFeats();
        UpdateSkillList();
    } catch (const fw::RuntimeException&) {
    }
    // Edits made elsewhere (a sub-skill gone with its Skill Focus rows) show at once.
    watching_ = QObject::connect(&character_, &Character::changed, [this](Character::Parts parts) {
        if (!editing_ && (parts & Character::Part::Feats)) ShowFeats();
    });
}

featWdw::~featWdw() {
    QObject::disconnect(watching_);
}

void featWdw::Edit(const std::function<void()>& edit) {
    editing_ = true;
    edit();
    editing_ = false;
}

void featWdw::ShowFeats() {
    for (fw::CheckBox* box : WorldFeats.Members()) {
        if (box->Index() == 0) continue;  // the template
        const bool shown = character_.Feats().SourceShown(box->Caption());
        if (box->Value() != shown) box->SetValue(shown);
    }
    UpdateFeatList();
}

void featWdw::AddSource(const QString& name) {
    if (name.isEmpty()) return;
    try {
        const fw::CheckBox* tpl = WorldFeats(0);
        // Two columns of the template's size, row by row, left column first.
        const int n = static_cast<int>(WorldFeats.Members().size()) - 1;
        auto* box = Make<fw::CheckBox>("WorldFeats", name, n + 1);
        box->SetBounds(tpl->Left() + (n % 2) * tpl->Width(),
                       tpl->Top() + (tpl->Height() + fw::Scaled(6)) * (n / 2), tpl->Width(),
                       tpl->Height());
        box->SetLayoutFontSize(10);
        box->SetHelpTag("World specific feats");
        box->Action = [this, box] { WorldFeats_Action(box); };
        WorldFeats.Add(box);
        Resize(Width(), box->Top() + box->Height() + fw::Scaled(20));
    } catch (const fw::RuntimeException&) {
    }
}

void featWdw::WorldFeats_Action(fw::CheckBox* box) {
    Edit([&] { character_.SetFeatSourceShown(box->Caption(), box->Value()); });
    UpdateFeatList();
}

void featWdw::UpdateFeatList() {
    std::vector<CharacterFeats::Row> rows = character_.Feats().ListRows();
    // Added in the order the list sorts its names in, in one go with their check boxes, the
    // rows are where Sort puts them and it need only check.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
    });
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    for (const CharacterFeats::Row& r : rows) cells.push_back({r.text});
    featList->DeleteAllRows();
    featList->AddRows(cells, {fw::Listbox::CellType::Normal, fw::Listbox::CellType::CheckBox});
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].ticked) featList->SetCellCheck(static_cast<int>(row), 1, true);
    }
    featList->SetSortedColumn(0, true);
    featList->Sort();
}

void featWdw::UpdateSkillList() {
    QStringList names;
    Skills::GetSkillStringArray(names);
    SkillListPop->DeleteAllRows();
    SkillListPop->AddRows(names);
    if (SkillListPop->ListCount() > 0) SkillListPop->SetListIndex(0);
}

void featWdw::AddFocusSkill(const QString& skill) {
    bool added = false;
    Edit([&] { added = character_.AddFocusSkill(skill); });
    if (!added) return;
    // At the end, unsorted, until the list is next rebuilt.
    for (const QString& text :
         {CharacterFeats::FocusRow(skill), CharacterFeats::EpicFocusRow(skill)}) {
        featList->SetCellCheck(featList->AddRow(text), 1, false);
    }
}

// ---------------------------------------------------------------------------------------------
// Handlers

bool featWdw::featList_CellClick(int row, int column, int x, int y) {
    (void)x;
    (void)y;
    const QString text = featList->Cell(row, 0);
    const bool ticking = column == 1 && !featList->CellCheck(row, 1);
    if (ticking && fw::Same(text, "Artist")) {
        if (!SetForArtistFeat()) return true;
    } else if (ticking && fw::Same(text, "Education")) {
        if (!SetForEducationFeat()) return true;
    }
    // Every click counts as a change, in either column; the drawer shows at once the Knowledge
    // skills that Education makes class skills.
    Edit([&] {
        if (column == 1) {
            character_.SetFeatTicked(text, ticking);
        } else {
            character_.MarkAsChanged();
        }
    });
    return false;
}

bool featWdw::featList_KeyDown(const QString& key) {
    const int row = featList->ListIndex();
    if (key != " " || row < 0) return false;
    // As a click on the row's tick box, so that a choice the feat needs is asked for too.
    featList->ClickCell(row, 1);
    return true;
}

void featWdw::featList_MouseMove(int row, int x, int y) {
    (void)x;
    (void)y;
    if (row < 0) return;
    const QString text = featList->Cell(row, 0);
    if (fw::Same(text, "Artist")) {
        MsgText->SetText(character_.Feats().ArtistSkill());
    } else if (fw::Same(text, "Mercantile Background")) {
        MsgText->SetText(character_.Feats().MercantileSkill());
    }
}

void featWdw::Event_Showing() {
    if (popupUse_ != PopupUse::SkillFocus) return;
    if (character_.Feats().ArtistChoiceWanted()) {
        SetForArtistFeat();
    } else if (character_.Feats().EducationChoiceWanted()) {
        SetForEducationFeat();
    }
}

bool featWdw::SetForArtistFeat() {
    if (!StartChoice(PopupUse::ArtistCraft, CharacterFeats::ArtistCandidates(), 1,
                     "Artist needs one of the crafts Calligraphy, Painting, Sculpture or Weaving; "
                     "add it in the SubSkills window.",
                     "Select one Craft skill for the +2 feat bonus"))
        return false;
    Edit([&] { character_.StartArtistChoice(); });
    return true;
}

bool featWdw::SetForEducationFeat() {
    if (!StartChoice(PopupUse::EducationKnowledge, CharacterFeats::EducationCandidates(), 2,
                     "Education needs two Knowledge sub-skills to choose from; add them in the "
                     "SubSkills window.",
                     "Select two Knowledge skills for the +2 feat bonus"))
        return false;
    Edit([&] { character_.StartEducationChoice(); });
    return true;
}

bool featWdw::StartChoice(PopupUse use, const QStringList& candidates, qsizetype picks,
                          const QString& tooFew, const QString& prompt) {
    // A choice with too little to pick could never end, and the sheet never close. Many
    // desktops play no beep: the message says why.
    if (candidates.size() < picks) {
        fw::Beep();
        fw::MsgBox(tooFew);
        return false;
    }
    artistRefillSeen_ = false;
    popupUse_ = use;
    SkillListPop->DeleteAllRows();
    for (const QString& candidate : candidates) SkillListPop->AddRow(candidate);
    // Its notification is the one an Artist choice lets pass.
    SkillListPop->SetListIndex(-1);
    featList->SetEnabled(false);
    AddBtn->SetEnabled(false);
    CloseBtn->SetEnabled(false);
    fw::Beep();
    MsgText->SetText(prompt);
    return true;
}

void featWdw::SkillListPop_Change() {
    if (popupUse_ == PopupUse::ArtistCraft) {
        if (!artistRefillSeen_) {
            artistRefillSeen_ = true;
            return;
        }
        bool chosen = false;
        Edit([&] { chosen = character_.ChooseArtistSkill(SkillListPop->Text()); });
        if (chosen) EndChoice();
    } else if (popupUse_ == PopupUse::EducationKnowledge) {
        const int picked = SkillListPop->ListIndex();
        if (picked < 0) return;
        const bool first = character_.Feats().EducationSkillOne().isEmpty();
        bool chosen = false;
        Edit([&] { chosen = character_.ChooseEducationSkill(SkillListPop->Text()); });
        if (!chosen) return;
        if (first) {
            // The character takes no second pick of the same skill: it leaves the pop-up.
            SkillListPop->RemoveRow(picked);
            SkillListPop->SetListIndex(-1);
            MsgText->SetText("Select second skill for Education feat");
            return;
        }
        EndChoice();
    }
}

void featWdw::EndChoice() {
    AddBtn->SetEnabled(true);
    CloseBtn->SetEnabled(true);
    popupUse_ = PopupUse::SkillFocus;
    UpdateSkillList();
    featList->SetEnabled(true);
    MsgText->SetText("");
    // Both choices may have been cleared by a sub-skill edit: Education's is asked for next.
    if (character_.Feats().EducationChoiceWanted()) SetForEducationFeat();
}

void featWdw::AddBtn_Action() {
    const QString skill = SkillListPop->Text();
    if (!skill.isEmpty()) AddFocusSkill(skill);
}

void featWdw::CloseBtn_Action() {
    Hide();
}
