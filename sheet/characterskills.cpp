// The sheet's skill list: the totals its Update button lists, and the synergy bonus. The
// arithmetic is skilltotals'; the drawer gives the ranks and the feats sheet the modifiers.

#include "fw/dialogs.h"
#include "fw/listbox.h"
#include "optionsheets/featwdw.h"
#include "sheet/characterwdw.h"
#include "sheet/skilltotals.h"
#include "skills/skilldrawer.h"

void CharacterWdw::UpdateBtn_Action() {
    const std::shared_ptr<fw::Dictionary<double>> ranks = skillWdwDrawer->GetRanksForAllSkill();
    if (!ranks) {
        fw::Dialogs().MsgBox("Error updating skill list");
        return;
    }
    SkillList->DeleteAllRows();
    const std::vector<skilltotals::Line> lines = skilltotals::Compute(
        model_, *ranks, [this](const QString& skill) { return fw->GetModiferForSkill(skill); },
        [this](const QString& skill) { return GetSynergyBonusFor(skill); });
    for (const skilltotals::Line& line : lines) {
        SkillList->AddRow(
            {line.skill, skilltotals::RanksText(line.ranks), skilltotals::TotalText(line.total)});
    }
    SkillList->Sort();
}

double CharacterWdw::GetSynergyBonusFor(const QString& skill) const {
    try {
        return skilltotals::SynergyBonus(skill, [this](const QString& source) {
            return skillWdwDrawer->TotalRanksForSkill(source);
        });
    } catch (const std::exception&) {
        return 0.0;
    }
}
