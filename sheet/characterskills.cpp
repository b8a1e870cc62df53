// The sheet's skill list: the totals its Update button lists, and the synergy bonus. The
// arithmetic is skilltotals'; the drawer gives the ranks and the feats sheet the modifiers.

#include <algorithm>
#include <numeric>

#include "fw/dialogs.h"
#include "fw/listbox.h"
#include "fw/text.h"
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
    const std::vector<skilltotals::Line> lines = skilltotals::Compute(
        model_, *ranks, [this](const QString& skill) { return fw->GetModiferForSkill(skill); },
        [this](const QString& skill) { return GetSynergyBonusFor(skill); });
    std::vector<QStringList> rows;
    rows.reserve(lines.size());
    for (const skilltotals::Line& line : lines) {
        rows.push_back(
            {line.skill, skilltotals::RanksText(line.ranks), skilltotals::TotalText(line.total)});
    }
    // Added in the order the list sorts them in, the rows are where Sort would put them: the
    // number columns compare as SkillList_CompareRows reads them, and a stable sort by them is
    // the list's own. The names sort as text, by the list.
    const int column = SkillList->SortedColumn();
    if (column > 0) {
        std::vector<double> keys(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) keys[i] = fw::Val(rows[i][column]);
        std::vector<size_t> order(rows.size());
        std::iota(order.begin(), order.end(), 0);
        const bool ascending = SkillList->SortAscending();
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return ascending ? keys[a] < keys[b] : keys[a] > keys[b];
        });
        std::vector<QStringList> sorted;
        sorted.reserve(rows.size());
        for (const size_t i : order) sorted.push_back(std::move(rows[i]));
        rows = std::move(sorted);
    }
    SkillList->ReplaceAllRows(rows);
    if (column == 0) SkillList->Sort();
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
