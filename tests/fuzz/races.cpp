// The races-file parser and the race queries on any input: nothing may crash or hang.

#include <cstdint>

#include "fuzzinput.h"
#include "fw/dialogs.h"
#include "rules/races.h"
#include "rules/skills.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fw::ScriptedDialogs dialogs;
    dialogs.messages.clear();

    racesModule::Init();
    Skills::Init();
    racesModule::ParseRacesLines(FuzzLines(data, size));
    const QStringList types = racesModule::GetRaceTypeList().split(';');
    for (const QString& type : types) {
        for (const QString& race : racesModule::GetRaceListForType(type).split(';')) {
            racesModule::GetPointsForRace(race);
            racesModule::IsRacialSkill(race, "Knowledge(...)");
            racesModule::IsRacialSkill(race, "Hide");
        }
    }
    racesModule::Release();
    return 0;
}
