#pragma once

// The arithmetic of a character's skill points and ranks, apart from any window: the caps, the
// ranks a pool's points buy, and the ranks of every skill over every pool. It only reads the
// character: the character spends the points (Character::SpendPoints), with these caps.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "charactermodel/character.h"
#include "charactermodel/charrecords.h"
#include "fwcore/dictionary.h"
#include "rules/skills.h"

class SkillAllocation {
public:
    explicit SkillAllocation(const Character& character);

    // The ranks one pool may hold in the skill: its level + 3 for a skill of the character
    // (Character::IsCharSkill), else its level + 1.55.
    double PoolCap(const charSkillData& pool, const QString& skill) const;
    // The ranks the character may buy from one pool: total hit dice + 3 for a skill of the
    // character, else half the hit dice + 1.5.
    double CalcMaxRanks(const QString& skill) const;

    // The character's ranks in the skill over every pool.
    double TotalRanksForSkill(const QString& skill) const;
    // The ranks of every skill any pool has spent points on, summed over the pools.
    fw::Dictionary<double> RanksOfSpentSkills() const;
    // Every skill of the rules to its ranks, a skill with sub-skills once per sub-skill as
    // "Skill(sub)".
    std::shared_ptr<fw::Dictionary<double>> GetRanksForAllSkill() const;
    // The same ranks by place: the ranks of the skill names holds at each of their places.
    std::vector<double> RanksOfAll(const Skills::SkillNameIndex& names) const;

    // The ranks points buy, full (one a point) or half.
    static double Ranks(std::int32_t points, bool full);
    // Whether a skill is one of the languages, which hold one rank per pool at most.
    static bool IsLanguage(const QString& skill);

private:
    // Calls add(skill, points, full) for every entry with points of every pool, in the order
    // TotalRanksForSkill adds them; full(skill) says whether the pool's points buy full ranks.
    template <typename Add>
    void ForEachSpent(const Add& add) const;

    const Character& character_;
};
