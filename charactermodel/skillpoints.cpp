#include "charactermodel/skillpoints.h"

#include <algorithm>

#include "charactermodel/character.h"
#include "fwcore/text.h"
#include "rules/charclasses.h"
#include "rules/races.h"

namespace skillpoints {

std::int32_t IntModifier(std::int32_t intScore) {
    return fw::ToInt32(fw::Floor(intScore / 2.0 - 5));
}

QString FirstClass(bool variableHD, std::int32_t hitDice, const QString& firstListedClass) {
    if (variableHD || hitDice >= 2) return "race";
    return firstListedClass;
}

std::int32_t ClassPoints(std::int32_t level, bool isFirstClass, std::int32_t pointsPerLevel,
                         bool raceBonus, std::int32_t intMod) {
    const std::int32_t lv = isFirstClass ? fw::SatAdd(level, 3) : level;
    const std::int32_t perLevel = std::max<std::int32_t>(
        1, fw::SatAdd(fw::SatAdd(pointsPerLevel, raceBonus ? 1 : 0), intMod));
    return fw::SatMul(lv, perLevel);
}

std::int32_t RacePoints(bool raceIsFirstClass, std::int32_t hitDice, std::int32_t pointsPerHD,
                        bool raceBonus, std::int32_t intMod, double modifier) {
    if (!raceIsFirstClass) return fw::ToInt32(modifier);
    const std::int32_t hd = fw::SatAdd(hitDice, 3);
    const std::int32_t perHD =
        std::max<std::int32_t>(1, fw::SatAdd(fw::SatAdd(pointsPerHD, raceBonus ? 1 : 0), intMod));
    return fw::ToInt32(static_cast<double>(fw::SatMul(hd, perHD)) + modifier);
}

std::int32_t TotalHD(std::int32_t hitDice, const std::vector<std::int32_t>& levels) {
    std::int32_t total = hitDice >= 2 ? hitDice : 0;
    for (const std::int32_t level : levels) total = fw::SatAdd(total, level);
    return total;
}

Points Compute(const Input& c, const QString& firstClass) {
    const std::int32_t intMod = IntModifier(c.intScore);
    Points p;
    p.race = RacePoints(fw::Same(firstClass, "race"), c.hitDice, c.pointsPerHD, c.pointBonus,
                        intMod, c.modifier);
    p.total = p.race;
    for (const Input::Class& cls : c.classes) {
        const std::int32_t points = ClassPoints(cls.level, fw::Same(firstClass, cls.name),
                                                cls.pointsPerLevel, c.pointBonus, intMod);
        p.classes.push_back(points);
        p.total = fw::SatAdd(p.total, points);
    }
    return p;
}

Points Compute(const ::Character& c) {
    Input in;
    in.variableHD = racesModule::RaceHasSkills(c.Race());
    in.pointBonus = racesModule::RaceHasPointBouns(c.Race());
    in.pointsPerHD = racesModule::GetPointsForRace(c.Race());
    in.hitDice = c.HitDice();
    in.intScore = c.Score(3);
    in.modifier = c.Modifier();
    for (const QString& cls : c.Classes()) {
        const CharSkillDataPtr rec = c.Pool(cls);
        in.classes.push_back({cls, rec ? rec->level : 0, CharClasses::GetPointsPerLevel(cls)});
    }
    return Compute(in, c.FirstClass());
}

}  // namespace skillpoints
