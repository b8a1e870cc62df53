#pragma once

// Counting what a character tells its windows.

#include <QObject>

#include "charactermodel/character.h"

namespace optionsheetstesting {

// Counts the changes of a character that touch its class skills: each makes the drawer show
// them again.
class ClassSkillChanges {
public:
    explicit ClassSkillChanges(Character& character) {
        connection_ =
            QObject::connect(&character, &Character::changed, [this](Character::Parts parts) {
                if (parts & Character::Part::ClassSkills) ++count;
            });
    }
    ~ClassSkillChanges() { QObject::disconnect(connection_); }
    ClassSkillChanges(const ClassSkillChanges&) = delete;
    ClassSkillChanges& operator=(const ClassSkillChanges&) = delete;

    int count = 0;

private:
    QMetaObject::Connection connection_;
};

}  // namespace optionsheetstesting
