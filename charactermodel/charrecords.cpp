#include "charactermodel/charrecords.h"

#include "fwcore/text.h"

void charSkillData::ZeroAll() {
    for (auto& [key, points] : pointsForSkill) points = 0;
    pointsSpent = 0;
}

void charSkillData::AddSkill(const QString& skill) {
    if (!pointsForSkill.HasKey(skill)) pointsForSkill.SetValue(skill, 0);
}

void charSkillData::RemoveSkill(const QString& skill) {
    if (!pointsForSkill.HasKey(skill)) return;
    const std::int32_t points = fw::ToInt32(pointsForSkill.Value(skill));
    pointsSpent = fw::ToInt32(static_cast<double>(pointsSpent) - points);
    pointsForSkill.Remove(skill);
}
