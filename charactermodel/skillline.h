#pragma once

// The body of the character document's "Skill:" line: the points spent in each of the
// character's pools, the race's first, then one per class.

#include <QString>

class Character;

namespace SkillLine {

// One group per pool, each "name[skill=points,...]" followed by a TAB, the race's first and
// then the classes' in the order they were added; names keep their blanks. Raises
// fw::RuntimeException when a class has no pool.
QString GetSkillStringForSave(const Character& character);

// Reads a body (or a whole line, key included) into the pools. Each group must name a class
// of the character or its race; an entry of a skill the rules do not hold is skipped. A
// skill's points are replaced by a later entry, and a pool's points spent stay the sum of its
// entries. Raises InvalidCharFormatException for a group of another name or a value that is
// negative or beyond the whole numbers a pool holds.
void SetSkillsFromFile(Character& character, const QString& value);

}  // namespace SkillLine
