#pragma once

// The skill-point arithmetic of one character, apart from any window: who receives the
// first-level bonus, the points of the race and of each class, the total and the total hit
// dice. Every sum and product saturates at the Int32 range instead of wrapping.

#include <QString>
#include <cstdint>
#include <vector>

class Character;

namespace skillpoints {

// The ability modifier of an Intelligence score: Floor(score / 2 - 5).
std::int32_t IntModifier(std::int32_t intScore);

// Who receives the first-level bonus: "race" when the race's hit dice are variable or at
// least 2, else the class in the first row of the class list, else "" (nobody).
QString FirstClass(bool variableHD, std::int32_t hitDice, const QString& firstListedClass);

// A class's points: its level (three more for the first class) times its points per level,
// which with the race's bonus point and the Intelligence modifier are at least 1.
std::int32_t ClassPoints(std::int32_t level, bool isFirstClass, std::int32_t pointsPerLevel,
                         bool raceBonus, std::int32_t intMod);

// The race's points: the modifier alone unless the race is the first class, then
// (hit dice + 3) times its points per hit die (at least 1) plus the modifier.
std::int32_t RacePoints(bool raceIsFirstClass, std::int32_t hitDice, std::int32_t pointsPerHD,
                        bool raceBonus, std::int32_t intMod, double modifier);

// Racial hit dice count from 2 on; every class level adds one.
std::int32_t TotalHD(std::int32_t hitDice, const std::vector<std::int32_t>& levels);

// One character as the arithmetic sees it.
struct Input {
    bool variableHD = false;
    bool pointBonus = false;
    std::int32_t pointsPerHD = 0;  // of the race's creature type
    std::int32_t hitDice = 0;
    std::int32_t intScore = 10;
    double modifier = 0;  // the racial skill-point modifier
    struct Class {
        QString name;
        std::int32_t level = 0;
        std::int32_t pointsPerLevel = 0;
    };
    std::vector<Class> classes;  // in the class list's order
};

struct Points {
    std::int32_t race = 0;
    std::vector<std::int32_t> classes;  // one per class, in order
    std::int32_t total = 0;
};

// The points of the race and every class, with firstClass receiving the first-level bonus.
Points Compute(const Input& c, const QString& firstClass);
// The points of a character, its classes in the order added, on the rules' races and classes;
// its FirstClass receives the first-level bonus.
Points Compute(const ::Character& c);

}  // namespace skillpoints
