#include "childwindows/skilldrawer.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "fw/control.h"
#include "fwcore/text.h"
#include "rules/skills.h"

SkillDrawer::SkillDrawer(Character& c, const QColor& colour)
    : fw::Window(fw::WindowKind::Floating), character_(c) {
    SetCloseBox(false);
    Resize(350, 559);

    SkillList = Make<fw::Listbox>("SkillList", 3);
    SkillList->SetBounds(25, 19, 301, 421);
    SkillList->SetLocks(fw::LockLeft | fw::LockTop | fw::LockRight | fw::LockBottom);
    SkillList->SetHeadings({"Skill", "Class", "Total"});
    SkillList->SetHeadingVisible(true);
    SkillList->SetColumnWidths("50%, *, *");
    SkillList_Open();
    StaticText1 = Make<fw::StaticText>("StaticText1", "Class");
    StaticText1->SetBounds(20, 456, 38, 20);
    StaticText1->SetLocks(fw::LockLeft | fw::LockBottom);
    StaticText1->SetTextColor(Qt::black);
    ClassPopup = Make<fw::PopupMenu>("ClassPopup");
    ClassPopup->SetBounds(75, 453, 150, 20);
    ClassPopup->SetLocks(fw::LockLeft | fw::LockBottom);
    ClassPopup->SetAccessibleName(StaticText1->Text());
    PointsText = Make<fw::StaticText>("PointsText", "Points = ");
    PointsText->SetBounds(25, 488, 100, 20);
    PointsText->SetLocks(fw::LockBottom);
    PointsText->SetTextColor(Qt::black);
    PointsModifiers = Make<fw::LittleArrows>("PointsModifiers");
    PointsModifiers->SetBounds(137, 485, 13, 23);
    PointsModifiers->SetLocks(fw::LockBottom);
    PointsModifiers->SetEnabled(false);
    PointsModifiers->SetHelpTag("Hold Alt or Shift to change by 5");
    ZeroBtn = Make<fw::PushButton>("ZeroBtn", "Zero");
    ZeroBtn->SetBounds(257, 520, 69, 20);
    ZeroBtn->SetLocks(fw::LockRight | fw::LockBottom);
    SetResizable(245, 250);
    ScaleLayout();

    SkillList->Change = [this] { SkillList_Change(); };
    SkillList->ExpandRow = [this](int row) { SkillList_ExpandRow(row); };
    SkillList->KeyDown = [this](const QString& key) { return SkillList_KeyDown(key); };
    SkillList->CompareRows = [this](int row1, int row2, int column, int& result) {
        return SkillList_CompareRows(row1, row2, column, result);
    };
    ClassPopup->Change = [this] { ClassPopup_Change(); };
    PointsModifiers->Up = [this] { PointsModifiers_Up(); };
    PointsModifiers->Down = [this] { PointsModifiers_Down(); };
    ZeroBtn->Action = [this] { ZeroBtn_Action(); };

    SetTitle("Skills : " + character_.Name());
    SetBackColor(colour);

    LoadAllSkills();
    // Every name the list can show, the sub-skills' rows too, whole.
    QStringList names;
    QStringList subSkills;
    for (const auto& [key, skill] : masterSkillList_) {
        names << skill->name;
        if (!skill->subskill) continue;
        for (const QString& sub : fw::Split(skill->subskills, ";"))
            subSkills << skill->name + "(" + sub + ")";
    }
    FitNameColumn(names, subSkills);
    // No pool shown yet: nothing to spend.
    SkillList->SetEnabled(false);
    ShowPools();
    watching_ = QObject::connect(&character_, &Character::changed,
                                 [this](Character::Parts parts) { ShowCharacter(parts); });
}

SkillDrawer::~SkillDrawer() {
    QObject::disconnect(watching_);
}

void SkillDrawer::SkillList_Open() {
    SkillList->SetColumnAlignment(1, Qt::AlignHCenter);
    SkillList->SetColumnAlignment(2, Qt::AlignHCenter);
}

void SkillDrawer::LoadAllSkills() {
    std::vector<SkillPtr> skills;
    Skills::GetAllSkills(skills, true);
    for (const SkillPtr& s : skills) {
        masterSkillList_.SetValue(s->name, s);
        if (s->subskill) {
            const int row = SkillList->AddFolder(s->name);
            SkillList->SetCell(row, 1, "-");
            SkillList->SetCell(row, 2, "-");
        } else {
            SkillList->AddRow({s->name, "0", fw::Str(character_.TotalRanksForSkill(s->name))});
        }
    }
}

void SkillDrawer::FitNameColumn(const QStringList& names, const QStringList& subSkills) {
    // The rank columns keep their designed width, and the drawer is wide enough for them all.
    const int designedName = fw::Scaled(150), designedRanks = fw::Scaled(151);
    const int margins = Width() - SkillList->Width();
    int name = std::max({nameWidth_, designedName, SkillList->ColumnWidthFor(0, names),
                         SkillList->ColumnWidthFor(0, subSkills, 1)});
    const int chrome = SkillList->ChromeWidth();
    if (const auto area = sheet_ ? sheet_->ScreenArea() : ScreenArea())
        name = std::min(name, area->width() - margins - chrome - designedRanks);
    name = std::max(name, designedName);
    if (name == nameWidth_) return;
    nameWidth_ = name;
    SkillList->SetColumnWidths(fw::Str(name) + ", *, *");
    Resize(std::max(Width(), margins + chrome + name + designedRanks), Height());
    PlaceBesideSheet();
}

void SkillDrawer::SubSkillsAdded(const QStringList& names) {
    // Only the new rows are measured: the rules may hold thousands.
    if (!names.isEmpty()) FitNameColumn({}, names);
}

void SkillDrawer::StandBeside(const fw::Window& sheet) {
    sheet_ = &sheet;
    PlaceBesideSheet();
}

void SkillDrawer::PlaceBesideSheet() {
    if (sheet_ && !IsClosed()) PlaceBeside(*sheet_, 2);
}

void SkillDrawer::ShowMyself(bool show) {
    if (show) {
        Show();
    } else {
        Hide();
    }
}

// ---------------------------------------------------------------------------------------------
// Following the character

void SkillDrawer::ShowPools() {
    QStringList rows = {character_.Race()};
    rows += character_.Classes();
    QStringList shown;
    for (int row = 0; row < ClassPopup->ListCount(); ++row) shown << ClassPopup->List(row);
    if (shown == rows) return;
    // The race's row shows the race chosen; a class shown stays shown, and one removed gives
    // way to the race's row.
    const int index = ClassPopup->ListIndex();
    int select = index;
    if (index > 0) {
        const int row = character_.IndexOfClass(ClassPopup->Text());
        select = row >= 0 ? row + 1 : 0;
    }
    showingPools_ = true;
    ClassPopup->DeleteAllRows();
    ClassPopup->AddRows(rows);
    ClassPopup->SetListIndex(-1);
    showingPools_ = false;
    ClassPopup->SetListIndex(select);
}

void SkillDrawer::ShowCharacter(Character::Parts parts) {
    using Part = Character::Part;
    ranks_.reset();
    if (!stepping_) ranksShown_ = false;
    if (parts & Part::SubSkills) {
        // Closed folders list their sub-skills afresh when opened again.
        for (int row = 0; row < SkillList->ListCount(); ++row) {
            if (SkillList->Expanded(row)) SkillList->SetExpanded(row, false);
        }
    }
    if (parts & (Part::Identity | Part::Classes)) ShowPools();
    const bool relist =
        !stepping_ && (parts & (Part::Identity | Part::Classes | Part::ClassSkills | Part::Ranks));
    if (relist) {
        // Only the active character's drawer is shown: a hidden one lists its rows again when
        // it is shown or used.
        if (Visible()) {
            Relist();
        } else {
            relistPending_ = true;
        }
    }
    if (parts & (Part::Points | Part::Ranks | Part::Classes | Part::Identity)) ShowPointsLeft();
}

void SkillDrawer::Event_Showing() {
    CatchUp();
    PlaceBesideSheet();
}

void SkillDrawer::CatchUp() {
    if (relistPending_) Relist();
}

// ---------------------------------------------------------------------------------------------
// Controls

Character::PoolName SkillDrawer::ShownPool() const {
    return {ClassPopup->Text(), ClassPopup->ListIndex() == 0};
}

const Character::RanksView& SkillDrawer::Ranks() {
    if (!ranks_) ranks_ = character_.RanksOf(ShownPool());
    return *ranks_;
}

void SkillDrawer::EnableArrows() {
    const int row = SkillList->ListIndex();
    // A folder holds no points: its sub-skills do.
    PointsModifiers->SetEnabled(SkillList->Enabled() && row >= 0 && !SkillList->RowIsFolder(row));
}

void SkillDrawer::SkillList_Change() {
    EnableArrows();
}

void SkillDrawer::SkillList_ExpandRow(int row) {
    if (!character_.Pool(ShownPool())) return;
    const SkillPtr skill = masterSkillList_.Lookup(SkillList->List(row));
    if (!skill) return;
    const Character::RanksView& ranks = Ranks();
    const QStringList subs = fw::Split(skill->subskills, ";");
    for (int i = 1; i <= subs.size(); ++i) {
        const QString name = skill->name + "(" + subs[i - 1] + ")";
        SkillList->AddRow(name);
        // Bold as a relist makes it: whatever a point of the shown pool buys in full.
        SkillList->SetCellBold(row + i, 0, ranks.Full(name));
        ShowRanksForClass(row + i, ranks.PoolRanks(name));
        ShowRanksForChar(row + i, ranks.TotalRanks(name));
    }
}

bool SkillDrawer::SkillList_CompareRows(int row1, int row2, int column, int& result) {
    // Names sort as text; the ranks by the character's figures (a folder's total as 0).
    if (column == 0) return false;
    const Character::RanksView& ranks = Ranks();
    const auto value = [&](int row) {
        const QString skill = SkillList->List(row);
        if (column == 1) return ranks.PoolRanks(skill);
        return SkillList->RowIsFolder(row) ? 0.0 : ranks.TotalRanks(skill);
    };
    const double a = value(row1);
    const double b = value(row2);
    result = (a > b) - (a < b);
    return true;
}

void SkillDrawer::ClassPopup_Change() {
    if (showingPools_) return;
    // The totals stand as they were: only the pool's own figures are worked out again.
    if (ranks_) ranks_ = ranks_->ForPool(ShownPool());
    if (!Visible()) {
        relistPending_ = true;
        ShowPointsLeft();
        return;
    }
    RelistRows(!ranksShown_);
}

bool SkillDrawer::SkillList_KeyDown(const QString& key) {
    // Keys act where the arrows do; on a folder, Right and Left open and close it.
    if (!PointsModifiers->Enabled()) return false;
    static const QString up = QStringLiteral("+=") + fw::Chr(29);
    static const QString down = QStringLiteral("-_") + fw::Chr(28);
    if (fw::InStr(up, key) > 0) {
        PointsModifiers_Up();
    } else if (fw::InStr(down, key) > 0) {
        PointsModifiers_Down();
    } else {
        return false;
    }
    return true;
}

void SkillDrawer::PointsModifiers_Up() {
    StepPoints(true);
}

void SkillDrawer::PointsModifiers_Down() {
    StepPoints(false);
}

void SkillDrawer::StepPoints(bool up) {
    CatchUp();
    // The keys' state at the click, not an event flag. Window managers take Alt+click for
    // themselves, so Shift does the same.
    const std::int32_t step = fw::OptionKeyDown() || fw::ShiftKeyDown() ? 5 : 1;
    const int row = SkillList->ListIndex();
    const Character::PoolName pool = ShownPool();
    if (!character_.Pool(pool) || !SkillList->Enabled() || row < 0 || SkillList->RowIsFolder(row))
        return;
    const QString skill = SkillList->List(row);
    stepping_ = true;
    const Character::Step result = character_.SpendPoints(pool, skill, up, step);
    stepping_ = false;
    if (!result.taken) return;
    ShowRanksForClass(row, result.ranks);
    ShowPointsLeft();
    ShowRanksForChar(row, character_.TotalRanksForSkill(skill));
}

void SkillDrawer::ZeroBtn_Action() {
    character_.ZeroAllPoints();
}

// ---------------------------------------------------------------------------------------------
// Display

void SkillDrawer::Relist() {
    RelistRows(true);
}

void SkillDrawer::RelistRows(bool ranks) {
    relistPending_ = false;
    if (ClassPopup->ListIndex() < 0) {
        for (int row = 0; row < SkillList->ListCount(); ++row) {
            SkillList->SetCellBold(row, 0, false);
        }
        SkillList->SetEnabled(false);
        EnableArrows();
        return;
    }
    if (!character_.Pool(ShownPool())) {
        // A row naming a class without a pool: show none, which plains and disables the list.
        ClassPopup->SetListIndex(-1);
        return;
    }
    SkillList->SetEnabled(true);
    ShowPointsLeft();
    const Character::RanksView& shown = Ranks();
    // One pass over the rows, each row read and set at once: a long list costs most in the
    // reaching of its rows.
    const int count = SkillList->ListCount();
    for (int row = 0; row < count; ++row) {
        const QString skill = SkillList->List(row);
        SkillList->SetCellBold(row, 0, shown.Full(skill));
        if (ranks && !SkillList->RowIsFolder(row)) ShowRanksForChar(row, shown.TotalRanks(skill));
        ShowRanksForClass(row, shown.PoolRanks(skill));
    }
    ranksShown_ = true;
    SkillList->Sort();
    EnableArrows();
}

void SkillDrawer::ShowPointsLeft() {
    const std::optional<std::int64_t> left = character_.PointsLeft(ShownPool());
    if (ClassPopup->ListIndex() < 0 || !left) return;
    PointsText->SetText("Points left = " + fw::Str(*left));
    // A long figure widens the line, the arrows moving along, rather than being cut.
    if (const int needed = PointsText->TextWidth(); needed > PointsText->Width()) {
        const int gap = PointsModifiers->Left() - (PointsText->Left() + PointsText->Width());
        PointsText->SetBounds(PointsText->Left(), PointsText->Top(), needed, PointsText->Height());
        PointsModifiers->SetBounds(PointsText->Left() + needed + gap, PointsModifiers->Top(),
                                   PointsModifiers->Width(), PointsModifiers->Height());
    }
}

void SkillDrawer::ShowRanksForClass(int row, double ranks) {
    SkillList->SetCell(row, 1, fw::Str(ranks));
}

void SkillDrawer::ShowRanksForChar(int row, double ranks) {
    SkillList->SetCell(row, 2, fw::Str(ranks));
}
