#include "childwindows/skilldrawer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include "fw/control.h"
#include "fwcore/text.h"
#include "rules/races.h"
#include "rules/skills.h"

SkillDrawer::SkillDrawer(Character& c, const QColor& colour)
    : fw::Window(fw::WindowKind::Floating), character(c) {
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

    SetTitle("Skills : " + character.Name());
    SetBackColor(colour);

    LoadAllSkills();
    // Every name the list can show, the sub-skills' rows too, whole.
    QStringList names;
    QStringList subSkills;
    for (const auto& [key, skill] : masterSkillList) {
        names << skill->name;
        if (!skill->subskill) continue;
        for (const QString& sub : fw::Split(skill->subskills, ";"))
            subSkills << skill->name + "(" + sub + ")";
    }
    FitNameColumn(names, subSkills);
    // No pool shown yet: nothing to spend.
    SkillList->SetEnabled(false);
    ShowPools();
    CalcMaxRanks();
    watching_ = QObject::connect(&character, &Character::changed,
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
    FolderNames = "";
    std::vector<SkillPtr> skills;
    Skills::GetAllSkills(skills, true);
    const SkillAllocation allocation(character);
    for (const SkillPtr& s : skills) {
        masterSkillList.SetValue(s->name, s);
        if (s->subskill) {
            FolderNames += s->name + ";";
            const int row = SkillList->AddFolder(s->name);
            SkillList->SetCell(row, 1, "-");
            SkillList->SetCell(row, 2, "-");
        } else {
            SkillList->AddRow({s->name, "0", fw::Str(allocation.TotalRanksForSkill(s->name))});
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
    QStringList rows = {character.Race()};
    rows += character.Classes();
    QStringList shown;
    for (int row = 0; row < ClassPopup->ListCount(); ++row) shown << ClassPopup->List(row);
    if (shown == rows) return;
    // The race's row shows the race chosen; a class shown stays shown, and one removed gives
    // way to the race's row.
    const int index = ClassPopup->ListIndex();
    int select = index;
    if (index > 0) {
        const int row = character.IndexOfClass(ClassPopup->Text());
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
    if (!stepping_) CalcMaxRanks();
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

CharSkillDataPtr SkillDrawer::ShownRecord() const {
    const int index = ClassPopup->ListIndex();
    if (index < 0) return nullptr;
    return index == 0 ? character.RacePool() : character.Pool(ClassPopup->Text());
}

SkillAllocation::Shown SkillDrawer::ShownPool() const {
    return {ClassPopup->Text(), ClassPopup->ListIndex() == 0};
}

void SkillDrawer::EnableArrows() {
    const int row = SkillList->ListIndex();
    // A folder holds no points: its sub-skills do.
    PointsModifiers->SetEnabled(SkillList->Enabled() && row >= 0 && !SkillList->RowIsFolder(row));
}

void SkillDrawer::SkillList_Change() {
    EnableArrows();
    CalcMaxRanks();
}

void SkillDrawer::SkillList_ExpandRow(int row) {
    try {
        const SkillAllocation::Shown pool = ShownPool();
        if (!ShownRecord()) return;
        const SkillPtr skill = masterSkillList.Value(SkillList->List(row));
        const SkillAllocation allocation(character);
        const QStringList subs = fw::Split(skill->subskills, ";");
        for (int i = 1; i <= subs.size(); ++i) {
            const QString name = skill->name + "(" + subs[i - 1] + ")";
            SkillList->AddRow(name);
            const bool bold = pool.race ? racesModule::IsRacialSkill(character.Race(), name)
                                        : character.IsClassSkill(pool.name, name);
            SkillList->SetCellBold(row + i, 0, bold);
            DisplayRanksForClass(row + i, name, allocation.CountsFull(pool, name));
            DisplayRanksForChar(row + i, name);
        }
    } catch (const fw::RuntimeException&) {
        // The folder keeps the rows added so far.
    }
}

bool SkillDrawer::SkillList_CompareRows(int row1, int row2, int column, int& result) {
    // Names sort as text; the ranks by value ("-" reads as 0).
    if (column == 0) return false;
    const double a = fw::Val(SkillList->Cell(row1, column));
    const double b = fw::Val(SkillList->Cell(row2, column));
    result = (a > b) - (a < b);
    return true;
}

void SkillDrawer::ClassPopup_Change() {
    if (showingPools_) return;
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
    if (!ShownRecord() || !SkillList->Enabled() || row < 0 || SkillList->RowIsFolder(row)) return;
    const QString skill = SkillList->List(row);
    const SkillAllocation::Shown pool = ShownPool();
    stepping_ = true;
    const Character::Step result = character.SpendPoints(pool.name, pool.race, skill, up, step);
    stepping_ = false;
    if (up) maxRanks = result.maxRanks;
    if (!result.taken) return;
    DisplayRanksForClass(row, skill, result.full);
    ShowPointsLeft();
    DisplayRanksForChar(row, skill);
}

void SkillDrawer::ZeroBtn_Action() {
    character.ZeroAllPoints();
}

// ---------------------------------------------------------------------------------------------
// Ranks

void SkillDrawer::CalcMaxRanks() {
    try {
        const int row = SkillList->ListIndex();
        maxRanks = character.CalcMaxRanks(row >= 0 ? SkillList->List(row) : QString());
    } catch (const fw::RuntimeException&) {
        maxRanks = 0.0;
    }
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
    const CharSkillDataPtr pool = ShownRecord();
    if (!pool) {
        // A row naming a class without a pool: show none, which plains and disables the list.
        ClassPopup->SetListIndex(-1);
        return;
    }
    SkillList->SetEnabled(true);
    ShowPointsLeft();
    const SkillAllocation allocation(character);
    const fw::Dictionary<double> spent =
        ranks ? allocation.RanksOfSpentSkills() : fw::Dictionary<double>();
    const SkillAllocation::Shown shownPool = ShownPool();
    const Character::ClassSkills classSkills = character.ClassSkillsOf(shownPool.name);
    // IsRacialSkill, the race's list readied for every row.
    RaceInfoPtr raceData;
    if (shownPool.race) racesModule::GetDataForRace(character.Race(), raceData);
    std::optional<Skills::SkillListTest> racial;
    if (raceData) racial.emplace(raceData->racialSkillsAsString);
    // One pass over the rows, each row read and set at once: a long list costs most in the
    // reaching of its rows.
    const int count = SkillList->ListCount();
    for (int row = 0; row < count; ++row) {
        const QString skill = SkillList->List(row);
        const bool bold = shownPool.race ? (racial && racial->Names(skill)) ||
                                               character.FeatMakesClassSkill(skill)
                                         : classSkills.Has(skill);
        SkillList->SetCellBold(row, 0, bold);
        if (ranks && !SkillList->RowIsFolder(row))
            SkillList->SetCell(row, 2, fw::Str(spent.Lookup(skill, 0.0)));
        DisplayRowRanksForClass(row, skill, shownPool, *pool);
    }
    ranksShown_ = true;
    SkillList->Sort();
    EnableArrows();
}

void SkillDrawer::ShowPointsLeft() {
    const CharSkillDataPtr pool = ShownRecord();
    if (!pool) return;
    // Negative when the sheet has lowered the pool below what it spent.
    const std::int64_t left =
        static_cast<std::int64_t>(pool->totalSkillPointsForClass) - pool->pointsSpent;
    PointsText->SetText("Points left = " + fw::Str(left));
    // A long figure widens the line, the arrows moving along, rather than being cut.
    if (const int needed = PointsText->TextWidth(); needed > PointsText->Width()) {
        const int gap = PointsModifiers->Left() - (PointsText->Left() + PointsText->Width());
        PointsText->SetBounds(PointsText->Left(), PointsText->Top(), needed, PointsText->Height());
        PointsModifiers->SetBounds(PointsText->Left() + needed + gap, PointsModifiers->Top(),
                                   PointsModifiers->Width(), PointsModifiers->Height());
    }
}

double SkillDrawer::ShownPoints(const QString& skill) const {
    const CharSkillDataPtr pool = ShownRecord();
    return pool ? pool->pointsForSkill.Lookup(skill, kNoEntry) : kNoEntry;
}

void SkillDrawer::ShowRanksForClass(int row, double points, bool full) {
    if (std::isnan(points)) {
        SkillList->SetCell(row, 1, "0");
        return;
    }
    const std::int32_t whole = fw::ToInt32(points);
    SkillList->SetCell(row, 1, full ? fw::Str(whole) : fw::Str(whole / 2.0));
}

void SkillDrawer::DisplayRanksForClass(int row, const QString& skill, bool full) {
    ShowRanksForClass(row, ShownPoints(skill), full);
}

void SkillDrawer::DisplayRowRanksForClass(int row, const QString& skill,
                                          const SkillAllocation::Shown& pool,
                                          const charSkillData& record) {
    const double points = record.pointsForSkill.Lookup(skill, kNoEntry);
    // No points show "0" full or halved: only spent points need the test.
    const bool spent = !std::isnan(points) && fw::ToInt32(points) != 0;
    ShowRanksForClass(row, points, spent && SkillAllocation(character).CountsFull(pool, skill));
}

void SkillDrawer::DisplayRanksForChar(int row, const QString& skill) {
    SkillList->SetCell(row, 2, fw::Str(character.TotalRanksForSkill(skill)));
}
