// The races-file parser and the race queries on any input: nothing may crash or hang. The
// skills table is loaded so that the racial-skill test takes its sub-skill branches.

#include <cstdint>

#include "fuzzinput.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/races.h"
#include "rules/skills.h"

namespace {

// The names a race's skills are asked by: the first of its own lines (each test reads the
// whole list), and each as a sub-skill of any kind ("Knowledge(...)") and without its
// sub-skill.
QStringList SkillNamesOf(const RaceInfoClass& race) {
    QStringList names = fw::Split(race.racialSkillsAsString, ";").mid(0, 16);
    if (race.RacialSkillModifier) names += race.RacialSkillModifier->Keys().mid(0, 16);
    for (const QString& name : QStringList(names)) {
        const int open = fw::InStr(name, "(");
        if (open > 0) {
            names << fw::Left(name, open - 1) << fw::Left(name, open) + "...)";
        } else {
            names << name + "(...)" << name + "(Local)";
        }
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fw::ScriptedDialogs dialogs;
    dialogs.messages.clear();

    racesModule::Init();
    Skills::Init();
    Skills::ParseSkillsLines({"#skills", "Knowledge: subskill", "Craft: subskill",
                              "Hide:", "Move Silently:", ": subskill"},
                             {"Knowledge:\t'Local'\t'The Planes'", "Craft:\t'Alchemy'\t'...'"});
    racesModule::ParseRacesLines(FuzzLines(data, size));
    const QStringList fixed = {
        "Knowledge(...)", "Knowledge(Local)", "Craft(...)", "Hide", "...", "(...)", "(", ""};
    for (const QString& type : racesModule::GetRaceTypeList().split(';')) {
        for (const QString& name : racesModule::GetRaceListForType(type).split(';')) {
            RaceInfoPtr race;
            racesModule::GetDataForRace(name, race);
            racesModule::GetPointsForRace(name);
            racesModule::RaceHasPointBouns(name);
            racesModule::RaceHasSkills(name);
            const QStringList skills = race ? SkillNamesOf(*race) + fixed : fixed;
            for (const QString& skill : skills) racesModule::IsRacialSkill(name, skill);
        }
    }
    racesModule::Release();
    Skills::Release();
    return 0;
}
