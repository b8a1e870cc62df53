#include "sheet/skilltotals.h"

#include <QStringList>

#include "fw/text.h"
#include "rules/races.h"
#include "rules/skills.h"
#include "sheet/character.h"
#include "sheet/skillpoints.h"

namespace skilltotals {

namespace {

// Receiving skill to the skills whose 5 ranks give it +2, spelled as the game's tables.
const fw::Dictionary<QStringList>& SynergyTable() {
    static const fw::Dictionary<QStringList> table = [] {
        fw::Dictionary<QStringList> t;
        t.SetValue("balance", {"Tumble"});
        t.SetValue("diplomacy", {"Bluff", "Knowledge(Nobility and Royalty)", "Sense Motive"});
        t.SetValue("Gather Information", {"Knowledge(Local)"});
        t.SetValue("Intimidate", {"Bluff"});
        t.SetValue("Jump", {"Tumble"});
        t.SetValue("Knowledge(Nature)", {"Survival"});
        t.SetValue("Ride", {"Handle Animal"});
        t.SetValue("Sleight of Hand", {"Bluff"});
        t.SetValue("Spellcraft", {"Knowledge(Arcana)"});
        t.SetValue("Tumble", {"Jump"});
        return t;
    }();
    return table;
}

}  // namespace

std::int32_t SizeTerm(int sizeRow) {
    if (sizeRow < 0 || sizeRow > 8) return 0;
    return (4 - sizeRow) * 4;
}

double SynergyBonus(const QString& skill, const std::function<double(const QString&)>& ranksOf) {
    std::int32_t bonus = 0;
    for (const QString& source : SynergyTable().Lookup(skill)) {
        if (ranksOf(source) >= 5.0) bonus += 2;
    }
    return bonus;
}

std::vector<Line> Compute(const Character& c, const fw::Dictionary<double>& ranks,
                          const std::function<std::int32_t(const QString&)>& featModifier,
                          const std::function<double(const QString&)>& synergyBonus) {
    RaceInfoPtr race;
    racesModule::GetDataForRace(c.Race(), race);
    const fw::Dictionary<double>* racial =
        race && race->RacialSkillModifier ? race->RacialSkillModifier.get() : nullptr;
    const double size = SizeTerm(c.Size());

    std::vector<Line> lines;
    lines.reserve(static_cast<size_t>(ranks.Count()));
    for (const auto& [name, r] : ranks) {
        const SkillPtr skill = Skills::GetSkillData(name);
        if (skill && skill->untrained && !(r > 0)) continue;
        double total = r;
        if (skill && skill->ability >= 0)
            total += skillpoints::IntModifier(c.Score(skill->ability));
        if (skill && skill->sizemod) total += size;
        if (racial) total += racial->Lookup(name, 0.0);
        total += featModifier ? featModifier(name) : 0;
        total += synergyBonus ? synergyBonus(name) : 0.0;
        lines.push_back({name, r, total});
    }
    return lines;
}

QString RanksText(double ranks) {
    return fw::Format(ranks, "###.0");
}

QString TotalText(double total) {
    return fw::Format(total, "+###");
}

}  // namespace skilltotals
