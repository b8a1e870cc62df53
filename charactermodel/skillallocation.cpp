#include "charactermodel/skillallocation.h"

#include "charactermodel/character.h"
#include "fwcore/text.h"
#include "rules/skills.h"

SkillAllocation::SkillAllocation(const Character& character) : character_(character) {}

double SkillAllocation::Ranks(std::int32_t points, bool full) {
    return full ? static_cast<double>(points) : points / 2.0;
}

bool SkillAllocation::IsLanguage(const QString& skill) {
    return fw::InStr(skill, "Speak Language") > 0;
}

double SkillAllocation::PoolCap(const charSkillData& pool, const QString& skill) const {
    return character_.IsCharSkill(skill) ? static_cast<double>(fw::SatAdd(pool.Level(), 3))
                                         : pool.Level() + 1.55;
}

double SkillAllocation::CalcMaxRanks(const QString& skill) const {
    const std::int32_t hd = character_.GetTotalHD();
    return character_.IsCharSkill(skill) ? static_cast<double>(fw::SatAdd(hd, 3)) : hd / 2.0 + 1.5;
}

double SkillAllocation::TotalRanksForSkill(const QString& skill) const {
    double total = 0.0;
    for (const auto& [cls, pool] : character_.ClassPools()) {
        if (!pool.PointsForSkill().HasKey(skill)) continue;
        total += Ranks(pool.Points(skill),
                       character_.BuysFullRanks(Character::PoolName::Class(cls), skill));
    }
    const charSkillData& race = character_.RacePool();
    if (race.PointsForSkill().HasKey(skill)) {
        total +=
            Ranks(race.Points(skill), character_.BuysFullRanks(Character::PoolName::Race(), skill));
    }
    return total;
}

template <typename Add>
void SkillAllocation::ForEachSpent(const Add& add) const {
    // Only the entries with points count: the rest add nothing, full or half. The pools
    // are visited in the order TotalRanksForSkill adds them, so the sums are the same.
    auto visit = [&](const charSkillData& pool, const Character::FullRanksTest& full) {
        for (const auto& [skill, points] : pool.PointsForSkill()) {
            if (points != 0) add(skill, points, full);
        }
    };
    // Each class found once for all its pool's skills.
    for (const auto& [cls, pool] : character_.ClassPools())
        visit(pool, character_.FullRanksOf(Character::PoolName::Class(cls)));
    visit(character_.RacePool(), character_.FullRanksOf(Character::PoolName::Race()));
}

std::vector<double> SkillAllocation::RanksOfAll(const Skills::SkillNameIndex& names) const {
    std::vector<double> ranks(static_cast<size_t>(names.Count()), 0.0);
    ForEachSpent([&](const QString& skill, std::int32_t points, const auto& full) {
        const std::int32_t at = names.Lookup(skill, -1);
        if (at >= 0) ranks[static_cast<size_t>(at)] += Ranks(points, full.Has(skill));
    });
    return ranks;
}

fw::Dictionary<double> SkillAllocation::RanksOfSpentSkills() const {
    fw::Dictionary<double> ranks;
    ForEachSpent([&](const QString& skill, std::int32_t points, const auto& full) {
        ranks.SetValue(skill, ranks.Lookup(skill, 0.0) + Ranks(points, full.Has(skill)));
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
