#include "rules/skills.h"

#include "rules/stringstuff.h"

namespace Skills {

namespace {
fw::Dictionary<SkillPtr> skillData;
}

void Init() {
    skillData = fw::Dictionary<SkillPtr>();
}

void Release() {
    skillData.Clear();
}

bool IsASubSkill(const QString& name) {
    const SkillPtr s = skillData.Lookup(StringStuff::FindUntil(name, "("));
    return s && s->subskill;
}

fw::Dictionary<SkillPtr>& SkillTable() {
    return skillData;
}

}  // namespace Skills
