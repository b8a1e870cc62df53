#pragma once

// The skill totals of one character and the synergy bonuses, apart from any window: each
// skill's ranks plus its key ability's modifier, the size term, the race's modifier, the
// feats' modifier and the synergy bonus. The sheet's Update button lists them.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "charactermodel/character.h"
#include "fwcore/dictionary.h"
#include "rules/skills.h"

namespace skilltotals {

// The size term of a size row, 0 ("Fine") to 8 ("Colossal"): smaller creatures add, Small
// +4, Medium 0, Large -4. No size gives 0.
std::int32_t SizeTerm(int sizeRow);

// The synergy bonus of a skill: +2 for each of its source skills in the fixed table whose
// ranks (ranksOf) reach 5; 0 for a skill outside the table, whose sources are not asked.
double SynergyBonus(const QString& skill, const std::function<double(const QString&)>& ranksOf);

// One Character::Total per skill of ranks, in its order, but for a trained-only skill without
// ranks. featModifier and synergyBonus give those terms of a skill, named as ranks names it.
std::vector<Character::Total> Compute(
    const Character& c, const fw::Dictionary<double>& ranks,
    const std::function<std::int32_t(const QString&)>& featModifier,
    const std::function<double(const QString&)>& synergyBonus);
// The character's own feats and synergy bonuses.
std::vector<Character::Total> Compute(const Character& c, const fw::Dictionary<double>& ranks);
// The same for the ranks of every name of names at its place (SkillAllocation::RanksOfAll).
std::vector<Character::Total> Compute(const Character& c, const Skills::SkillNameIndex& names,
                                      const std::vector<double>& ranks);

// The list's cells: ranks as "4.0" or "2.5", totals always signed ("+3", "-1").
QString RanksText(double ranks);
QString TotalText(double total);

}  // namespace skilltotals
