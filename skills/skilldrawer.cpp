#include "skills/skilldrawer.h"

#include "fw/text.h"
#include "optionsheets/featwdw.h"
#include "rules/races.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"
#include "skills/skillline.h"

SkillDrawer::SkillDrawer(CharacterWdw& parent)
    : fw::Window(fw::WindowKind::Floating), parentWindow(parent) {
    raceInfo = std::make_shared<charSkillData>();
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
    PointsModifiers->SetHelpTag("Hold option key to modify by 5");
    ZeroBtn = Make<fw::PushButton>("ZeroBtn", "Zero");
    ZeroBtn->SetBounds(257, 520, 69, 20);
    ZeroBtn->SetLocks(fw::LockRight | fw::LockBottom);
    SetResizable(245, 250);

    // Beside the sheet and as high as it; the top is the sheet's too, which the platform
    // would otherwise choose.
    Resize(350, parent.Height());
    Move(parent.Left() + parent.Width() + 2, parent.Top());
    SetTitle("Skills : " + parent.GetName());
    SetBackColor(parent.charCol);

    LoadAllSkills();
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
    std::vector<SkillPtr> skills;
    if (Skills::GetAllSkills(skills, true) == 0) return;
    for (const SkillPtr& s : skills) {
        masterSkillList.SetValue(s->name, s);
        if (s->subskill) {
            const int row = SkillList->AddFolder(s->name);
            FolderNames += s->name + ";";
            SkillList->SetCell(row, 1, "-");
            SkillList->SetCell(row, 2, "-");
        } else {
            const int row = SkillList->AddRow(s->name);
            SkillList->SetCell(row, 1, "0");
            SkillList->SetCell(row, 2, fw::Str(TotalRanksForSkill(s->name)));
        }
    }
}

void SkillDrawer::ShowMyself(bool show) {
    if (show) {
        Show();
    } else {
        Hide();
    }
}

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
    parentWindow.MarkAsChanged();
}

// The drawer shows no pools: the notices only flag the change the sheet relies on them to
// flag.
void SkillDrawer::NewClass(const QString& cls, const CharSkillDataPtr& csd) {
    (void)cls;
    (void)csd;
    parentWindow.MarkAsChanged();
}

void SkillDrawer::RemoveClass(const QString& cls) {
    (void)cls;
    parentWindow.MarkAsChanged();
}

void SkillDrawer::RaceUpdated() {
    parentWindow.MarkAsChanged();
}

void SkillDrawer::ClassUpdated(const QString& cls) {
    // The drawer shows no class's points, so there is nothing to redisplay.
    (void)cls;
}

double SkillDrawer::TotalRanksForSkill(const QString& skill) const {
    const featWdw* feats = parentWindow.fw.get();
    auto points = [&](const charSkillData& pool) {
        return static_cast<double>(fw::ToInt32(pool.pointsForSkill.Lookup(skill, 0)));
    };
    double total = 0;
    for (const auto& [cls, pool] : classSkillPoints) {
        const bool full = parentWindow.IsClassSkill(cls, skill) ||
                          (feats && feats->Feats_IsClassSkill(skill, "", cls));
        total += full ? points(*pool) : points(*pool) / 2.0;
    }
    if (raceInfo) {
        const bool full = racesModule::IsRacialSkill(race, skill) ||
                          (feats && feats->Feats_IsClassSkill(skill, race, ""));
        total += full ? points(*raceInfo) : points(*raceInfo) / 2.0;
    }
    return total;
}

void SkillDrawer::Relist() {
    // The drawer lists no spent points, so there is nothing to relist.
}

void SkillDrawer::SubSkillsChanged(const QStringList& added, const QStringList& removed) {
    // The pools hold no sub-skills here, so there is nothing to change.
    (void)added;
    (void)removed;
}

QString SkillDrawer::GetSkillStringForSave() const {
    return SkillLine::GetSkillStringForSave(parentWindow.Model());
}

void SkillDrawer::SetSkillsFromFile(const QString& value) {
    SkillLine::SetSkillsFromFile(parentWindow.Model(), value);
    ClassPopup->SetListIndex(0);
}
