#include "rules/allrules.h"

#include "rules/charclasses.h"
#include "rules/featmod.h"
#include "rules/races.h"
#include "rules/skills.h"

namespace rules {

void InitAll() {
    racesModule::Init();
    CharClasses::Init();
    Skills::Init();
    FeatMod::Init();
}

std::int32_t LoadAll() {
    for (const auto load : {racesModule::LoadRaces, CharClasses::LoadClasses, Skills::LoadSkills,
                            FeatMod::LoadAllFeats}) {
        if (const std::int32_t status = load(); status != 0) return status;
    }
    return 0;
}

void ReleaseAll() {
    racesModule::Release();
    CharClasses::Release();
    Skills::Release();
    FeatMod::Release();
}

}  // namespace rules
