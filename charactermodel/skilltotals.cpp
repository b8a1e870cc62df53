#include "charactermodel/skilltotals.h"

#include <QStringList>
#include <cmath>

#include "charactermodel/character.h"
#include "charactermodel/skillpoints.h"
#include "fwcore/text.h"
#include "rules/races.h"
#include "rules/skills.h"

namespace skilltotals {

namespace {

// A receiving skill and the skills whose 5 ranks give it +2, spelled as the game's tables.
struct Synergy {
    QString skill;
    QStringList sources;
};

const std::vector<Synergy>& SynergyTable() {
    static const std::vector<Synergy> table = {
        {"balance", {"Tumble"}},
        {"diplomacy", {"Bluff", "Knowledge(Nobility and Royalty)", "Sense Motive"}},
        {"Gather Information", {"Knowledge(Local)"}},
        {"Intimidate", {"Bluff"}},
        {"Jump", {"Tumble"}},
        {"Knowledge(Nature)", {"Survival"}},
        {"Ride", {"Handle Animal"}},
        {"Sleight of Hand", {"Bluff"}},
        {"Spellcraft", {"Knowledge(Arcana)"}},
        {"Tumble", {"Jump"}},
    };
    return table;
}

}  // namespace

std::int32_t SizeTerm(int sizeRow) {
    if (sizeRow < 0 || sizeRow > 8) return 0;
    return (4 - sizeRow) * 4;
}

double SynergyBonus(const QString& skill, const std::function<double(const QString&)>& ranksOf) {
    std::int32_t bonus = 0;
    for (const Synergy& row : SynergyTable()) {
        // Every skill of the list is asked: most differ from every row in length.
        if (row.skill.size() != skill.size() || !fw::Same(row.skill, skill)) continue;
        for (const QString& source : row.sources) {
            if (ranksOf(source) >= 5.0) bonus += 2;
        }
        break;
    }
    return bonus;
}

namespace {

using FeatModifier = std::function<std::int32_t(const QString&)>;
using SynergyBonusOf = std::function<double(const QString&)>;

// Compute over count skills, which forEach hands to its argument as (name, ranks) in order.
template <typename ForEach>
std::vector<Character::Total> ComputeEach(const Character& c, size_t count, const ForEach& forEach,
                                          const FeatModifier& featModifier,
                                          const SynergyBonusOf& synergyBonus) {
    RaceInfoPtr race;
    racesModule::GetDataForRace(c.Race(), race);
    // Most races modify a few skills or none: none asks for no look-up.
    const fw::Dictionary<double>* racial =
        race && race->RacialSkillModifier && race->RacialSkillModifier->Count() > 0
            ? race->RacialSkillModifier.get()
            : nullptr;
    const double size = SizeTerm(c.Size());

    std::vector<Character::Total> lines;
    lines.reserve(count);
    // The sub-skills of a skill come one after another: one look-up serves them all.
    QStringView base;
    SkillPtr skill;
    forEach([&](const QString& name, double r) {
        const QStringView head = QStringView(name).left(name.indexOf(u'('));
        if (!skill || head != base) {
            base = head;
            skill = Skills::GetSkillData(name);
        }
        if (skill && skill->untrained && !(r > 0)) return;
        Character::Total t;
        t.skill = name;
        t.ranks = r;
        if (skill && skill->ability >= 0)
            t.ability = skillpoints::IntModifier(c.Score(skill->ability));
        if (skill && skill->sizemod) t.size = size;
        if (racial) t.racial = racial->Lookup(name, 0.0);
        t.feat = featModifier ? featModifier(name) : 0;
        t.synergy = synergyBonus ? synergyBonus(name) : 0.0;
        // Half ranks add nothing to a check.
        t.total = std::floor(t.ranks + t.ability + t.size + t.racial + t.feat + t.synergy);
        lines.push_back(t);
    });
    return lines;
}

FeatModifier OwnFeats(const Character& c) {
    return [&c](const QString& skill) { return c.Feats().GetModiferForSkill(skill); };
}

SynergyBonusOf OwnSynergies(const Character& c) {
    return [&c](const QString& skill) { return c.GetSynergyBonusFor(skill); };
}

}  // namespace

std::vector<Character::Total> Compute(const Character& c, const fw::Dictionary<double>& ranks,
                                      const FeatModifier& featModifier,
                                      const SynergyBonusOf& synergyBonus) {
    return ComputeEach(
        c, static_cast<size_t>(ranks.Count()),
        [&](const auto& f) {
            for (const auto& [name, r] : ranks) f(name, r);
        },
        featModifier, synergyBonus);
}

std::vector<Character::Total> Compute(const Character& c, const fw::Dictionary<double>& ranks) {
    return Compute(c, ranks, OwnFeats(c), OwnSynergies(c));
}

std::vector<Character::Total> Compute(const Character& c, const Skills::SkillNameIndex& names,
                                      const std::vector<double>& ranks) {
    return ComputeEach(
        c, ranks.size(),
        [&](const auto& f) {
            size_t i = 0;
            for (const auto& [name, at] : names) f(name, ranks[i++]);
        },
        OwnFeats(c), OwnSynergies(c));
}

QString RanksText(double ranks) {
    static const QString pattern = QStringLiteral("###.0");
    return fw::Format(ranks, pattern);
}

QString TotalText(double total) {
    static const QString pattern = QStringLiteral("+###");
    return fw::Format(total, pattern);
}

}  // namespace skilltotals
