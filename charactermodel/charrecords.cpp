#include "charactermodel/charrecords.h"

#include "fwcore/text.h"

bool charSkillData::ZeroAll() {
    bool spent = pointsSpent_ != 0;
    for (auto& [key, points] : pointsForSkill_) {
        spent = spent || points != 0;
        points = 0;
    }
    pointsSpent_ = 0;
    return spent;
}

void charSkillData::AddSkill(const QString& skill) {
    if (!pointsForSkill_.HasKey(skill)) pointsForSkill_.SetValue(skill, 0);
}

std::int32_t charSkillData::RemoveSkill(const QString& skill) {
    if (!pointsForSkill_.HasKey(skill)) return 0;
    const std::int32_t points = pointsForSkill_.Value(skill);
    pointsSpent_ = fw::SatAdd(pointsSpent_, -points);
    pointsForSkill_.Remove(skill);
    return points;
}

void charSkillData::SetPoints(const QString& skill, std::int32_t points) {
    pointsSpent_ = fw::SatAdd(fw::SatAdd(pointsSpent_, -Points(skill)), points);
    pointsForSkill_.SetValue(skill, points);
}
