#include "skills/skillallocation.h"

#include <cmath>
#include <limits>

#include "fw/text.h"
#include "rules/races.h"
#include "rules/skills.h"
#include "sheet/character.h"

SkillAllocation::SkillAllocation(const Character& character)
    : raceInfo(std::make_shared<charSkillData>()), character_(character) {}

std::vector<SkillPtr> SkillAllocation::LoadSkills() {
    std::vector<SkillPtr> skills;
    Skills::GetAllSkills(skills, true);
    for (const SkillPtr& s : skills) masterSkillList.SetValue(s->name, s);
    return skills;
}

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
    return character_.IsClassSkill(shown.name, skill) ||
           character_.FeatMakesClassSkill(skill, "", shown.name) ||
           (shown.race && racesModule::IsRacialSkill(race, skill));
}

bool SkillAllocation::ClassPoolFull(const Character::ClassSkills& classSkills, const QString& cls,
                                    const QString& skill) const {
    return classSkills.Has(skill) || character_.FeatMakesClassSkill(skill, QString(), cls);
}

bool SkillAllocation::RacePoolFull(const QString& skill) const {
    return racesModule::IsRacialSkill(race, skill) ||
           character_.FeatMakesClassSkill(skill, race, "");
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
    for (const auto& [cls, pool] : classSkillPoints) zero(*pool);
    if (raceInfo) zero(*raceInfo);
    return changed;
}

double SkillAllocation::TotalRanksForSkill(const QString& skill) const {
    double total = 0.0;
    for (const auto& [cls, pool] : classSkillPoints) {
        if (!pool->pointsForSkill.HasKey(skill)) continue;
        total +=
            Ranks(Points(*pool, skill), ClassPoolFull(character_.ClassSkillsOf(cls), cls, skill));
    }
    if (raceInfo && raceInfo->pointsForSkill.HasKey(skill)) {
        total += Ranks(Points(*raceInfo, skill), RacePoolFull(skill));
    }
    return total;
}

void SkillAllocation::AddSpentRanks(fw::Dictionary<double>& ranks, bool onlyKnown,
                                    bool knownHaveSubSkills) const {
    // Only the entries with points count: the rest add nothing, full or half. The pools
    // are visited in the order TotalRanksForSkill adds them, so the sums are the same.
    // NaN marks a skill ranks does not have: no sum of ranks is NaN.
    constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
    auto add = [&](const charSkillData& pool, const auto& full) {
        for (const auto& [skill, value] : pool.pointsForSkill) {
            const std::int32_t points = fw::ToInt32(value);
            if (points == 0) continue;
            // A name with "(" is never one without.
            if (onlyKnown && !knownHaveSubSkills && skill.contains(u'(')) continue;
            const double before = ranks.Lookup(skill, kAbsent);
            if (onlyKnown && std::isnan(before)) continue;
            ranks.SetValue(skill, (std::isnan(before) ? 0.0 : before) + Ranks(points, full(skill)));
        }
    };
    for (const auto& entry : classSkillPoints) {
        const QString& cls = entry.first;
        // The class found once for all its pool's skills.
        const Character::ClassSkills classSkills = character_.ClassSkillsOf(cls);
        add(*entry.second,
            [&](const QString& skill) { return ClassPoolFull(classSkills, cls, skill); });
    }
    if (raceInfo) add(*raceInfo, [&](const QString& skill) { return RacePoolFull(skill); });
}

fw::Dictionary<double> SkillAllocation::RanksOfSpentSkills() const {
    fw::Dictionary<double> ranks;
    AddSpentRanks(ranks, false);
    return ranks;
}

fw::Dictionary<double> SkillAllocation::RanksOf(const QStringList& skills) const {
    fw::Dictionary<double> ranks;
    ranks.Reserve(static_cast<int>(skills.size()));
    bool subSkills = false;
    for (const QString& skill : skills) {
        ranks.SetValue(skill, 0.0);
        subSkills = subSkills || skill.contains(u'(');
    }
    AddSpentRanks(ranks, true, subSkills);
    return ranks;
}

std::shared_ptr<fw::Dictionary<double>> SkillAllocation::GetRanksForAllSkill() const {
    auto ranks = std::make_shared<fw::Dictionary<double>>();
    int names = 0;
    for (const auto& [name, skill] : masterSkillList) {
        names += skill && skill->subskill ? static_cast<int>(skill->subskills.count(u';')) + 1 : 1;
    }
    ranks->Reserve(names);
    for (const auto& [name, listed] : masterSkillList) {
        // The sub-skills as the rules hold them now, not as the drawer last listed them.
        const SkillPtr skill = Skills::GetSkillData(name);
        if (!skill) return nullptr;
        if (!skill->IsSubSkill()) {
            ranks->SetValue(name, 0.0);
            continue;
        }
        if (skill->name == name) {
            // The names the rules made once for this list.
            for (const QString& composed : skill->SubSkillNames()) ranks->SetValue(composed, 0.0);
            continue;
        }
        for (const QString& sub : fw::Split(skill->subskills, ";")) {
            QString composed;  // built in one piece: there may be thousands
            composed.reserve(name.size() + sub.size() + 2);
            composed.append(name).append(u'(').append(sub).append(u')');
            ranks->SetValue(composed, 0.0);
        }
    }
    AddSpentRanks(*ranks, true);
    return ranks;
}

void SkillAllocation::SubSkillsChanged(const QStringList& added, const QStringList& removed) {
    auto change = [&](charSkillData& pool) {
        for (const QString& name : removed) pool.RemoveSkill(name);
        for (const QString& name : added) pool.AddSkill(name);
    };
    for (const auto& [cls, pool] : classSkillPoints) change(*pool);
    if (raceInfo) change(*raceInfo);
}
