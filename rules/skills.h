#pragma once

// The skills of the rules, read from "Skills-3.5.txt" with their sub-skills.

#include <QString>

#include "rules/records.h"

namespace Skills {

void Init();
void Release();

// Whether the text of name before its first "(" names a skill that takes sub-skills.
bool IsASubSkill(const QString& name);

// The skills table itself, for the loader, tests and benchmarks.
fw::Dictionary<SkillPtr>& SkillTable();

}  // namespace Skills
