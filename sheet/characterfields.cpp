// The creature type, race, size, hit-dice, ability and racial-modifier fields.
//
// The controls are bound to these handlers when the sheet is built; their behaviour comes
// with the race and ability rules. Until then they accept every key and change nothing.

#include "sheet/characterwdw.h"

void CharacterWdw::TypePopup_Change() {}

void CharacterWdw::RacePopup_Change() {}

void CharacterWdw::HDEdit_TextChange() {}

bool CharacterWdw::HDEdit_KeyDown(const QString& key) {
    (void)key;
    return false;
}

void CharacterWdw::StatEdit_TextChange(int index) {
    (void)index;
}

bool CharacterWdw::StatEdit_KeyDown(int index, const QString& key) {
    (void)index;
    (void)key;
    return false;
}

bool CharacterWdw::SkillPointMod_KeyDown(const QString& key) {
    (void)key;
    return false;
}

void CharacterWdw::SkillPointMod_TextChange() {}
