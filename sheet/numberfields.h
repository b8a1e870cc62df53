#pragma once

// What the number fields of the sheet and the Classes palette take: the keys their KeyDown
// handlers let through, and pasted or dropped text held to the same characters, so that no
// negative score, hit dice or level reaches a document the reader would refuse. (The racial
// modifier's field holds its text to the character's own rule, Character::ModifierTextFor.)

#include <QString>

namespace numberfields {

// "0123456789", and with "-" first for a field that takes a negative number.
const QString& Digits();
const QString& SignedDigits();
// The characters of the four arrow keys, as the host reports them; "" without a host.
QString ArrowKeys();
// A KeyDown answer: true swallows a key that is not in the accepted set.
bool Refuse(const QString& accepted, const QString& key);
// Whether every character of text is in the accepted set.
bool OnlyOf(const QString& accepted, const QString& text);

}  // namespace numberfields
