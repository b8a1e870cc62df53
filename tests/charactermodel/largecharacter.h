#pragma once

// A character whose document takes a while to write: every class of the sample rules and a
// hundred more, each at level 20, with points on every skill. Its two versions differ in every
// score and every skill's points, so a document mixed from both matches neither.

#include <QStringList>

#include "charactermodel/character.h"
#include "rules/charclasses.h"
#include "rules/skills.h"
#include "samplerules.h"

namespace sheettesting {

// The sample rules and the extra classes.
inline void LoadLargeRules() {
    LoadSampleRules();
    for (int i = 1; i <= 40; ++i) {
        CharClasses::ParseClassLine(QString("Class %1:\tPerLevel=8\tskills[Hide]").arg(i));
    }
}

inline void MakeLargeCharacter(Character& c, int version) {
    c.SetName("Large");
    ChooseRace(c, "Humanoid", "Half-Elf");
    for (int i = 0; i < 6; ++i) c.SetScore(i, QString::number(10 + i + version));
    for (const auto& [name, cls] : CharClasses::Classes()) c.AddClass(name, 20);
    QStringList skills;
    Skills::GetSkillStringArray(skills);
    int points = version;
    for (const QString& skill : skills) c.RacePool()->pointsForSkill.SetValue(skill, ++points);
    for (const auto& [name, pool] : c.ClassPools()) {
        for (const QString& skill : skills) pool->pointsForSkill.SetValue(skill, ++points % 23);
    }
}

}  // namespace sheettesting
