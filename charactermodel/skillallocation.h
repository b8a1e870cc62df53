#pragma once

// The spending of a character's skill points, apart from any window. The points come in
// pools, one for the race and one per class, which the character holds: this class only works
// on them. A point buys a full rank where the skill counts as a class skill of its pool and
// half a rank otherwise, within two caps.

#include <QString>
#include <QStringList>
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

    // The pool a step spends: the race's (named as the race) or a class's.
    struct Shown {
        QString name;
        bool race = false;
    };

    // Whether the shown pool's points buy full ranks of the skill: a class skill of the shown
    // name, one a feat makes so, or, on the race's pool, a racial skill.
    bool CountsFull(const Shown& shown, const QString& skill) const;
    // A racial skill, a class skill of any of the character's classes, or one a feat grants.
    bool IsCharSkill(const QString& skill) const;
    // The ranks one pool may hold in the skill: its level + 3 for a skill of the character,
    // else its level + 1.55.
    double PoolCap(const charSkillData& pool, const QString& skill) const;
    // The ranks the character may buy from one pool: total hit dice + 3 for a skill of the
    // character, else half the hit dice + 1.5.
    double CalcMaxRanks(const QString& skill) const;

    using Step = Character::Step;
    // Spends step points (1, or 5) of pool on the skill: the pool pays the whole step or none,
    // and the ranks bought from this pool stay within both caps and, for a language, at 1. A
    // refused step changes nothing but leaves the skill an entry.
    Step Up(charSkillData& pool, const Shown& shown, const QString& skill, std::int32_t step);
    // Takes step points back; never below 0 for the skill or the pool.
    Step Down(charSkillData& pool, const Shown& shown, const QString& skill, std::int32_t step);
    // Every pool's entries to 0 and nothing spent; true when that changed anything.
    bool ZeroAll();

    // The character's ranks in the skill over every pool.
    double TotalRanksForSkill(const QString& skill) const;
    // The ranks of every skill any pool has spent points on, summed over the pools.
    fw::Dictionary<double> RanksOfSpentSkills() const;
    // Every skill of the rules to its ranks, a skill with sub-skills once per sub-skill as
    // "Skill(sub)".
    std::shared_ptr<fw::Dictionary<double>> GetRanksForAllSkill() const;
    // The same ranks by place: the ranks of the skill names holds at each of their places.
    std::vector<double> RanksOfAll(const Skills::SkillNameIndex& names) const;

    // Points spent on removed sub-skills go back to their pools; added ones get 0 points.
    void SubSkillsChanged(const QStringList& added, const QStringList& removed);

    // The pool's points on the skill as a whole number; 0 without an entry.
    static std::int32_t Points(const charSkillData& pool, const QString& skill);
    static double Ranks(std::int32_t points, bool full);
    // Whether a skill is one of the languages, which hold one rank per pool at most.
    static bool IsLanguage(const QString& skill);

private:
    // Whether a class's (its class skills found by ClassSkillsOf), respectively the race's,
    // points buy full ranks of the skill.
    bool ClassPoolFull(const Character::ClassSkills& classSkills, const QString& skill) const;
    bool RacePoolFull(const QString& skill) const;
    // Calls add(skill, points, full) for every entry with points of every pool, in the order
    // TotalRanksForSkill adds them; full(skill) says whether the pool's points buy full ranks.
    template <typename Add>
    void ForEachSpent(const Add& add) const;

    const Character& character_;
};
