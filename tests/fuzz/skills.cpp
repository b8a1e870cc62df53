// The skills-file parser and the skill queries on any input: nothing may crash or hang.

#include <cstdint>
#include <vector>

#include "fuzzinput.h"
#include "rules/skills.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Skills::Init();
    Skills::ParseSkillsLines(FuzzLines(data, size),
                             {"#Predefined sub skills", "Craft:\t'Alchemy'\t'Bows'", "Lore:\t"});
    QStringList names;
    Skills::GetSkillStringArray(names);
    for (const QString& name : names) {
        Skills::SkillExists(name);
        Skills::IsASubSkill(name);
        Skills::GetSkillData(name);
    }
    for (const QString& skill : Skills::GetSubSkillList("")) Skills::GetSubSkillList(skill);
    std::vector<SkillPtr> all;
    Skills::GetAllSkills(all, false);
    Skills::Release();
    return 0;
}
