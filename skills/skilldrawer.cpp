#include "skills/skilldrawer.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

#include "fw/control.h"
#include "fw/text.h"
#include "rules/races.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"
#include "skills/skillline.h"

SkillDrawer::SkillDrawer(CharacterWdw& parent)
    : fw::Window(fw::WindowKind::Floating), parentWindow(parent), allocation(parent.Model()) {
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

    SkillList->Change = [this] { SkillList_Change(); };
    SkillList->ExpandRow = [this](int row) { SkillList_ExpandRow(row); };
    SkillList->CompareRows = [this](int row1, int row2, int column, int& result) {
        return SkillList_CompareRows(row1, row2, column, result);
    };
    ClassPopup->Change = [this] { ClassPopup_Change(); };
    PointsModifiers->Up = [this] { PointsModifiers_Up(); };
    PointsModifiers->Down = [this] { PointsModifiers_Down(); };
    ZeroBtn->Action = [this] { ZeroBtn_Action(); };

    // Beside the sheet and as high as it; the top is the sheet's too, which the platform
    // would otherwise choose.
    Resize(350, parent.Height());
    Move(parent.Left() + parent.Width() + 2, parent.Top());
    SetTitle("Skills : " + parent.GetName());
    SetBackColor(parent.charCol);

    LoadAllSkills();
    FitNameColumn();
    race = parent.GetRace(*raceInfo);
    SetRace(race, raceInfo);
}

SkillDrawer::~SkillDrawer() = default;

void SkillDrawer::SkillList_Open() {
    SkillList->SetColumnAlignment(1, Qt::AlignHCenter);
    SkillList->SetColumnAlignment(2, Qt::AlignHCenter);
}

void SkillDrawer::LoadAllSkills() {
    FolderNames = "";
    for (const SkillPtr& s : allocation.LoadSkills()) {
        if (s->subskill) {
            FolderNames += s->name + ";";
            const int row = SkillList->AddFolder(s->name);
            SkillList->SetCell(row, 1, "-");
            SkillList->SetCell(row, 2, "-");
        } else {
            SkillList->AddRow({s->name, "0", fw::Str(TotalRanksForSkill(s->name))});
        }
    }
}

void SkillDrawer::FitNameColumn() {
    // Every name the list can show, the sub-skills' rows too, whole, within the screen: the
    // rank columns keep their designed width, and the drawer opens wide enough for them all.
    QStringList names;
    QStringList subSkills;
    for (const auto& [key, skill] : masterSkillList) {
        names << skill->name;
        if (!skill->subskill) continue;
        for (const QString& sub : fw::Split(skill->subskills, ";"))
            subSkills << skill->name + "(" + sub + ")";
    }
    const int designedName = 150, designedRanks = 151, margins = 350 - 301;
    int name = std::max({designedName, SkillList->ColumnWidthFor(0, names),
                         SkillList->ColumnWidthFor(0, subSkills, 1)});
    const int chrome = SkillList->ChromeWidth();
    if (const auto area = fw::MainScreenArea())
        name = std::min(name, area->width() - margins - chrome - designedRanks);
    name = std::max(name, designedName);
    SkillList->SetColumnWidths(fw::Str(name) + ", *, *");
    Resize(std::max(Width(), margins + chrome + name + designedRanks), Height());
}

void SkillDrawer::ShowMyself(bool show) {
    if (show) {
        Show();
    } else {
        Hide();
    }
}

// ---------------------------------------------------------------------------------------------
// Controls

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
        const QString shown = ClassPopup->Text();
        const bool raceShown = fw::Same(shown, race);
        if (!raceShown && !classSkillPoints.HasKey(shown)) return;
        const SkillPtr skill = masterSkillList.Value(SkillList->List(row));
        const SkillAllocation::Shown pool = ShownPool();
        const QStringList subs = fw::Split(skill->subskills, ";");
        for (int i = 1; i <= subs.size(); ++i) {
            const QString name = skill->name + "(" + subs[i - 1] + ")";
            SkillList->AddRow(name);
            const bool bold = raceShown ? racesModule::IsRacialSkill(shown, name)
                                        : parentWindow.IsClassSkill(shown, name);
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
    try {
        Relist();
    } catch (const fw::RuntimeException&) {
        ClassPopup->SetListIndex(-1);
    }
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
    if (!currentCSD || ClassPopup->ListIndex() < 0 || !SkillList->Enabled() || row < 0 ||
        SkillList->RowIsFolder(row)) {
        return;
    }
    const QString skill = SkillList->List(row);
    const SkillAllocation::Step result =
        up ? allocation.Up(*currentCSD, ShownPool(), skill, step)
           : allocation.Down(*currentCSD, ShownPool(), skill, step);
    if (up) maxRanks = result.maxRanks;
    if (!result.taken) return;
    DisplayRanksForClass(row, skill, result.full);
    DisplayPoints(*currentCSD);
    DisplayRanksForChar(row, skill);
    parentWindow.MarkAsChanged();
}

void SkillDrawer::ZeroBtn_Action() {
    const bool changed = allocation.ZeroAll();
    Relist();
    // Unsaved either way, so closing must ask.
    if (changed) parentWindow.MarkAsChanged();
}

// ---------------------------------------------------------------------------------------------
// The sheet's notices

void SkillDrawer::SetRace(const QString& name, const CharSkillDataPtr& csd) {
    const int shown = ClassPopup->ListIndex();
    bool raceWasShown = false;
    for (int row = 0; row < ClassPopup->ListCount(); ++row) {
        if (fw::Same(ClassPopup->List(row), race)) {
            raceWasShown = row == shown;
            ClassPopup->RemoveRow(row);
            break;
        }
    }
    race = name;
    raceInfo = csd;
    ClassPopup->InsertRow(0, race);
    // Removing and inserting rows moved the selection; put back what was shown.
    ClassPopup->SetListIndex(raceWasShown ? 0 : shown);
    CalcMaxRanks();
    parentWindow.MarkAsChanged();
}

void SkillDrawer::NewClass(const QString& cls, const CharSkillDataPtr& csd) {
    const bool known = classSkillPoints.HasKey(cls);
    classSkillPoints.SetValue(cls, csd);
    if (known) {
        ClassUpdated(cls);
    } else {
        ClassPopup->AddRow(cls);
    }
    CalcMaxRanks();
    parentWindow.MarkAsChanged();
}

void SkillDrawer::RemoveClass(const QString& cls) {
    if (classSkillPoints.HasKey(cls)) {
        for (int row = 0; row < ClassPopup->ListCount(); ++row) {
            if (!fw::Same(ClassPopup->List(row), cls)) continue;
            const bool wasShown = row == ClassPopup->ListIndex();
            ClassPopup->RemoveRow(row);
            if (wasShown) ClassPopup->SetListIndex(0);
            break;
        }
        classSkillPoints.Remove(cls);
    }
    CalcMaxRanks();
    Relist();
    parentWindow.MarkAsChanged();
}

void SkillDrawer::RaceUpdated() {
    if (ClassPopup->ListIndex() >= 0 && fw::Same(ClassPopup->Text(), race) && raceInfo) {
        DisplayPoints(*raceInfo);
    }
    parentWindow.MarkAsChanged();
}

void SkillDrawer::ClassUpdated(const QString& cls) {
    if (!fw::Same(cls, ClassPopup->Text())) return;
    if (const CharSkillDataPtr pool = classSkillPoints.Lookup(cls)) DisplayPoints(*pool);
}

void SkillDrawer::SubSkillsChanged(const QStringList& added, const QStringList& removed) {
    // Closed folders list their sub-skills afresh when opened again.
    for (int row = 0; row < SkillList->ListCount(); ++row) {
        if (SkillList->Expanded(row)) SkillList->SetExpanded(row, false);
    }
    allocation.SubSkillsChanged(added, removed);
    if (Visible()) {
        Relist();
        return;
    }
    // Every open character hears of the change, and only the active one's drawer is shown:
    // a hidden one lists its rows again when it is shown or used. The points given back
    // show at once.
    relistPending_ = true;
    if (currentCSD && ClassPopup->ListIndex() >= 0) DisplayPoints(*currentCSD);
}

void SkillDrawer::Event_Showing() {
    CatchUp();
}

void SkillDrawer::CatchUp() {
    if (relistPending_) Relist();
}

// ---------------------------------------------------------------------------------------------
// Ranks

void SkillDrawer::CalcMaxRanks() {
    try {
        const int row = SkillList->ListIndex();
        maxRanks = allocation.CalcMaxRanks(row >= 0 ? SkillList->List(row) : QString());
    } catch (const fw::RuntimeException&) {
        maxRanks = 0.0;
    }
}

double SkillDrawer::TotalRanksForSkill(const QString& skill) const {
    return allocation.TotalRanksForSkill(skill);
}

std::shared_ptr<fw::Dictionary<double>> SkillDrawer::GetRanksForAllSkill() const {
    try {
        return allocation.GetRanksForAllSkill();
    } catch (const fw::RuntimeException&) {
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Display

SkillDrawer::HeldRelists::HeldRelists(SkillDrawer& drawer)
    : drawer_(drawer), exceptions_(std::uncaught_exceptions()) {
    ++drawer_.held_;
}

SkillDrawer::HeldRelists::~HeldRelists() {
    if (--drawer_.held_ == 0 && drawer_.relistPending_ &&
        std::uncaught_exceptions() == exceptions_) {
        drawer_.Relist();
    }
}

void SkillDrawer::Relist() {
    relistPending_ = held_ > 0;
    if (relistPending_) return;
    try {
        if (ClassPopup->ListIndex() < 0) {
            for (int row = 0; row < SkillList->ListCount(); ++row) {
                SkillList->SetCellBold(row, 0, false);
            }
            SkillList->SetEnabled(false);
            EnableArrows();
            return;
        }
        SkillList->SetEnabled(true);
        const QString shown = ClassPopup->Text();
        const bool raceShown = fw::Same(shown, race);
        const CharSkillDataPtr pool = raceShown ? raceInfo : classSkillPoints.Value(shown);
        if (!pool) throw fw::NilObjectException();
        currentCSD = pool;
        DisplayPoints(*pool);
        // One pass over the rows, each read once: a long list costs most in its reading.
        const int count = SkillList->ListCount();
        QStringList names;
        names.reserve(count);
        std::vector<bool> folders(static_cast<size_t>(count));
        QStringList skills;
        for (int row = 0; row < count; ++row) {
            names << SkillList->List(row);
            folders[static_cast<size_t>(row)] = SkillList->RowIsFolder(row);
            if (!folders[static_cast<size_t>(row)]) skills << names.back();
        }
        const fw::Dictionary<double> totals = allocation.RanksOf(skills);
        const Character::ClassSkills classSkills = parentWindow.Model().ClassSkillsOf(shown);
        // IsRacialSkill, the race's list readied for every row.
        RaceInfoPtr raceData;
        if (raceShown) racesModule::GetDataForRace(race, raceData);
        std::optional<Skills::SkillListTest> racial;
        if (raceData) racial.emplace(raceData->racialSkillsAsString);
        const SkillAllocation::Shown shownPool = ShownPool();
        for (int row = 0; row < count; ++row) {
            const QString& skill = names[row];
            const bool bold = raceShown
                                  ? (racial && racial->Names(skill)) ||
                                        parentWindow.Model().FeatMakesClassSkill(skill, race, "")
                                  : classSkills.Has(skill);
            SkillList->SetCellBold(row, 0, bold);
            if (!folders[static_cast<size_t>(row)])
                SkillList->SetCell(row, 2, fw::Str(totals.Lookup(skill, 0.0)));
            DisplayRowRanksForClass(row, skill, shownPool);
        }
        SkillList->Sort();
        EnableArrows();
    } catch (const fw::RuntimeException&) {
        // A row naming a class without a pool: show none, which plains and disables the list.
        ClassPopup->SetListIndex(-1);
    }
}

void SkillDrawer::DisplayPoints(const charSkillData& csd) {
    // Negative when the sheet has lowered the pool below what it spent.
    const std::int64_t left =
        static_cast<std::int64_t>(csd.totalSkillPointsForClass) - csd.pointsSpent;
    PointsText->SetText("Points left = " + fw::Str(left));
}

void SkillDrawer::ShowPointsLeft() {
    if (ClassPopup->ListIndex() < 0) return;
    const CharSkillDataPtr pool =
        ClassPopup->ListIndex() == 0 ? raceInfo : classSkillPoints.Lookup(ClassPopup->Text());
    if (pool) DisplayPoints(*pool);
}

double SkillDrawer::ShownPoints(const QString& skill) const {
    return currentCSD ? currentCSD->pointsForSkill.Lookup(skill, kNoEntry) : kNoEntry;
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
                                          const SkillAllocation::Shown& pool) {
    const double points = ShownPoints(skill);
    // No points show "0" full or halved: only spent points need the test.
    const bool spent = !std::isnan(points) && fw::ToInt32(points) != 0;
    ShowRanksForClass(row, points, spent && allocation.CountsFull(pool, skill));
}

void SkillDrawer::DisplayAllRanksForClass() {
    const SkillAllocation::Shown pool = ShownPool();
    for (int row = 0; row < SkillList->ListCount(); ++row) {
        DisplayRowRanksForClass(row, SkillList->List(row), pool);
    }
}

void SkillDrawer::DisplayRanksForChar(int row, const QString& skill) {
    SkillList->SetCell(row, 2, fw::Str(TotalRanksForSkill(skill)));
}

QString SkillDrawer::GetSkillStringForSave() const {
    return SkillLine::GetSkillStringForSave(parentWindow.Model());
}

void SkillDrawer::SetSkillsFromFile(const QString& value) {
    SkillLine::SetSkillsFromFile(parentWindow.Model(), value);
    ClassPopup->SetListIndex(0);
}
