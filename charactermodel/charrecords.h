#pragma once

// The records a character is made of, and the exceptions the character-document readers
// raise. Only the character changes its records: everyone else reads them.

#include <QString>
#include <cstdint>
#include <memory>

#include "fwcore/dictionary.h"
#include "fwcore/exceptions.h"

class Character;

// The skill points of one class of a character, or of its race: one pool. The character keeps
// its points spent the sum of its entries and its total what the rules give it.
class charSkillData {
public:
    charSkillData() = default;

    // Skill name (a sub-skill as "Knowledge(Local)") to the whole points spent on it; a skill
    // without an entry has none.
    const fw::Dictionary<std::int32_t>& PointsForSkill() const { return pointsForSkill_; }
    std::int32_t Points(const QString& skill) const { return pointsForSkill_.Lookup(skill, 0); }
    // The class's levels; the racial hit dice for the race's pool.
    std::int32_t Level() const { return level_; }
    // The points the pool holds, and those spent from it.
    std::int32_t TotalPoints() const { return totalPoints_; }
    std::int32_t PointsSpent() const { return pointsSpent_; }
    // Negative when the pool holds fewer points than were spent from it (after a lower Int).
    std::int64_t PointsLeft() const {
        return static_cast<std::int64_t>(totalPoints_) - pointsSpent_;
    }

private:
    friend class Character;

    // Every skill back to 0 points and nothing spent; the keys stay. True when anything was
    // spent.
    bool ZeroAll();
    // Adds the skill with 0 points unless it is already there.
    void AddSkill(const QString& skill);
    // Gives the skill's points back and forgets the skill; the points it held.
    std::int32_t RemoveSkill(const QString& skill);
    // The skill's points, the points spent following them.
    void SetPoints(const QString& skill, std::int32_t points);

    fw::Dictionary<std::int32_t> pointsForSkill_;
    std::int32_t level_ = 0;
    std::int32_t totalPoints_ = 0;
    std::int32_t pointsSpent_ = 0;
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

using SimpleSkillInfoPtr = std::shared_ptr<SimpleSkillInfo>;
