#pragma once

// The records a character is made of, shared by its sheet and the sheet's own windows, and
// the exceptions the character-document readers raise.

#include <QString>
#include <cstdint>
#include <memory>

#include "fwcore/dictionary.h"
#include "fwcore/exceptions.h"

// The skill points of one class of a character, or of its race: one pool.
class charSkillData {
public:
    charSkillData() = default;

    // Skill name (a sub-skill as "Knowledge(Local)") to the points spent on it. Points read
    // from a document may be halves, so they are kept as Doubles.
    fw::Dictionary<double> pointsForSkill;
    std::int32_t level = 0;  // the class's levels; the racial hit dice for the race's pool
    std::int32_t totalSkillPointsForClass = 0;
    std::int32_t pointsSpent = 0;

    // Every skill back to 0 points and nothing spent; the keys stay.
    void ZeroAll();
    // Adds the skill with 0 points unless it is already there.
    void AddSkill(const QString& skill);
    // Gives the skill's points back (as a whole number) and forgets the skill.
    void RemoveSkill(const QString& skill);
};

// The domains chosen for one domain-using class.
class DomainData {
public:
    bool animal = false;
    bool knowledge = false;
    bool plant = false;
    bool trickery = false;
    bool travel = false;
};

// One row of a character's skill list, handed to the copy sheet.
class SimpleSkillInfo {
public:
    QString skill;
    double ranks = 0;
    double total = 0;
};

// A document names a creature type or race the rules do not hold.
class InvalidRaceException : public fw::RuntimeException {
public:
    InvalidRaceException() : fw::RuntimeException("InvalidRaceException") {}
    // The document's line that named it (from 1), once the reader knows; 0 before.
    qsizetype line = 0;
};

// A line of a character document does not fit its format or the rules.
class InvalidCharFormatException : public fw::RuntimeException {
public:
    InvalidCharFormatException() : fw::RuntimeException("InvalidCharFormatException") {}
    // That line (from 1), once the reader knows; 0 before.
    qsizetype line = 0;
};

using CharSkillDataPtr = std::shared_ptr<charSkillData>;
using DomainDataPtr = std::shared_ptr<DomainData>;
using SimpleSkillInfoPtr = std::shared_ptr<SimpleSkillInfo>;
