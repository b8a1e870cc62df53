#include "charactermodel/skillallocation.h"

#include <cmath>
#include <limits>

#include "charactermodel/character.h"
#include "fwcore/text.h"
#include "rules/races.h"
#include "rules/skills.h"

SkillAllocation::SkillAllocation(const Character& character) : character_(character) {}

std::int32_t SkillAllocation::Points(const charSkillData& pool, const QString& skill) {
    return fw::ToInt32(pool.pointsForSkill.Lookup(skill, 0));
}

double SkillAllocation::Ranks(std::int32_t points, bool full) {
    return full ? static_cast<double>(points) : points / 2.0;
}

bool SkillAllocation::IsLanguage(const QString& skill) {
    return fw::InStr(skill, "Speak Language") > 0;
}

bool SkillAllocation::CountsFull(const Shown& shown, const QString& skill) const {
    return (shown.race ? racesModule::IsRacialSkill(character_.Race(), skill)
                       : character_.IsClassSkill(shown.name, skill)) ||
           character_.FeatMakesClassSkill(skill);
}

bool SkillAllocation::ClassPoolFull(const Character::ClassSkills& classSkills,
                                    const QString& skill) const {
    return classSkills.Has(skill) || character_.FeatMakesClassSkill(skill);
}

bool SkillAllocation::RacePoolFull(const QString& skill) const {
    return racesModule::IsRacialSkill(character_.Race(), skill) ||
           character_.FeatMakesClassSkill(skill);
}

bool SkillAllocation::IsCharSkill(const QString& skill) const {
    return character_.IsCharSkill(skill);
}

double SkillAllocation::PoolCap(const charSkillData& pool, const QString& skill) const {
    return IsCharSkill(skill) ? static_cast<double>(fw::SatAdd(pool.level, 3)) : pool.level + 1.55;
}

double SkillAllocation::CalcMaxRanks(const QString& skill) const {
    const std::int32_t hd = character_.GetTotalHD();
    return IsCharSkill(skill) ? static_cast<double>(fw::SatAdd(hd, 3)) : hd / 2.0 + 1.5;
}

SkillAllocation::Step SkillAllocation::Up(charSkillData& pool, const Shown& shown,
                                          const QString& skill, std::int32_t step) {
    Step result;
    result.maxRanks = CalcMaxRanks(skill);
    if (pool.totalSkillPointsForClass < fw::SatAdd(pool.pointsSpent, step)) return result;
    // The entry stays even when a cap refuses the step: the document writes it.
    pool.AddSkill(skill);
    const std::int32_t points = Points(pool, skill);
    const double cap = PoolCap(pool, skill);
    const std::int32_t newPoints = fw::SatAdd(points, step);
    result.full = CountsFull(shown, skill);
    const double ranks = Ranks(newPoints, result.full);
    if (ranks > cap || ranks > result.maxRanks) return result;
    if (IsLanguage(skill) && ranks > 1.0) return result;
    pool.pointsForSkill.SetValue(skill, newPoints);
    pool.pointsSpent = fw::SatAdd(pool.pointsSpent, step);
    result.taken = true;
    return result;
}

SkillAllocation::Step SkillAllocation::Down(charSkillData& pool, const Shown& shown,
                                            const QString& skill, std::int32_t step) {
    Step result;
    if (fw::SatAdd(pool.pointsSpent, -step) < 0) return result;
    const std::int32_t newPoints = fw::SatAdd(Points(pool, skill), -step);
    result.full = CountsFull(shown, skill);
    if (Ranks(newPoints, result.full) < 0.0) return result;
    pool.pointsForSkill.SetValue(skill, newPoints);
    pool.pointsSpent = fw::SatAdd(pool.pointsSpent, -step);
    result.taken = true;
    return result;
}

bool SkillAllocation::ZeroAll() {
    bool changed = false;
    auto zero = [&](charSkillData& pool) {
        changed = changed || pool.pointsSpent != 0;
        for (const auto& [skill, points] : pool.pointsForSkill) changed = changed || points != 0;
        pool.ZeroAll();
    };
    for (const auto& [cls, pool] : character_.ClassPools()) zero(*pool);
    zero(*character_.RacePool());
    return changed;
}

double SkillAllocation::TotalRanksForSkill(const QString& skill) const {
    double total = 0.0;
    for (const auto& [cls, pool] : character_.ClassPools()) {
        if (!pool->pointsForSkill.HasKey(skill)) continue;
        total += Ranks(Points(*pool, skill), ClassPoolFull(character_.ClassSkillsOf(cls), skill));
    }
    const charSkillData& race = *character_.RacePool();
    if (race.pointsForSkill.HasKey(skill)) total += Ranks(Points(race, skill), RacePoolFull(skill));
    return total;
}

template <typename Add>
void SkillAllocation::ForEachSpent(const Add& add) const {
    // Only the entries with points count: the rest add nothing, full or half. The pools
    // are visited in the order TotalRanksForSkill adds them, so the sums are the same.
    auto visit = [&](const charSkillData& pool, const auto& full) {
        for (const auto& [skill, value] : pool.pointsForSkill) {
            const std::int32_t points = fw::ToInt32(value);
            if (points != 0) add(skill, points, full);
        }
    };
    for (const auto& [cls, pool] : character_.ClassPools()) {
        // The class found once for all its pool's skills.
        const Character::ClassSkills classSkills = character_.ClassSkillsOf(cls);
        visit(*pool, [&](const QString& skill) { return ClassPoolFull(classSkills, skill); });
    }
    visit(*character_.RacePool(), [&](const QString& skill) { return RacePoolFull(skill); });
}

std::vector<double> SkillAllocation::RanksOfAll(const Skills::SkillNameIndex& names) const {
    std::vector<double> ranks(static_cast<size_t>(names.Count()), 0.0);
    ForEachSpent([&](const QString& skill, std::int32_t points, const auto& full) {
        const std::int32_t at = names.Lookup(skill, -1);
        if (at >= 0) ranks[static_cast<size_t>(at)] += Ranks(points, full(skill));
    });
    return ranks;
}

fw::Dictionary<double> SkillAllocation::RanksOfSpentSkills() const {
    fw::Dictionary<double> ranks;
    ForEachSpent([&](const QString& skill, std::int32_t points, const auto& full) {
        ranks.SetValue(skill, ranks.Lookup(skill, 0.0) + Ranks(points, full(skill)));
    });
    return ranks;
}

std::shared_ptr<fw::Dictionary<double>> SkillAllocation::GetRanksForAllSkill() const {
    const std::shared_ptr<const Skills::SkillNameIndex> names = Skills::AllSkillNames();
    const std::vector<double> ranks = RanksOfAll(*names);
    auto all = std::make_shared<fw::Dictionary<double>>();
    all->Reserve(names->Count());
    size_t i = 0;
    for (const auto& [name, at] : *names) all->SetValue(name, ranks[i++]);
    return all;
}

void SkillAllocation::SubSkillsChanged(const QStringList& added, const QStringList& removed) {
    auto change = [&](charSkillData& pool) {
        for (const QString& name : removed) pool.RemoveSkill(name);
        for (const QString& name : added) pool.AddSkill(name);
    };
    for (const auto& [cls, pool] : character_.ClassPools()) change(*pool);
    change(*character_.RacePool());
}
