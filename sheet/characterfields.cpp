// The creature type, race, size, hit-dice, ability and racial-modifier fields.

#include "fw/text.h"
#include "rules/races.h"
#include "sheet/character.h"
#include "sheet/characterwdw.h"
#include "sheet/numberfields.h"
#include "skills/skilldrawer.h"

using numberfields::ArrowKeys;
using numberfields::Digits;
using numberfields::OnlyOf;
using numberfields::Refuse;
using numberfields::SignedDigits;

void CharacterWdw::BindFieldFilters() {
    HDEdit->AcceptEdit = [](const QString& text) { return OnlyOf(Digits(), text); };
    for (fw::EditField* e : StatEdit.Members()) {
        e->AcceptEdit = [](const QString& text) { return OnlyOf(Digits(), text); };
    }
    SkillPointMod->AcceptEdit = [](const QString& text) { return OnlyOf(SignedDigits(), text); };
}

void CharacterWdw::TypePopup_Change() {
    model_.SetType(TypePopup->Text());
    RacePopup->DeleteAllRows();
    RacePopup->SetListIndex(-1);
    const QStringList races = racesModule::GetRaceNamesForType(model_.Type());
    if (races.isEmpty()) {
        RacePopup->SetEnabled(false);
        UpdateBtn->SetEnabled(false);
    } else {
        RacePopup->AddRows(races);
        RacePopup->SetListIndex(0);
        RacePopup->SetEnabled(true);
        UpdateBtn->SetEnabled(true);
    }
    MarkAsChanged();
}

void CharacterWdw::RacePopup_Change() {
    const QString race = RacePopup->Text();
    model_.SetRace(race);
    const Character::RaceDefaults defaults = Character::RaceDefaultsFor(race);
    MarkAsChanged();

    SizePopup->SetEnabled(defaults.sizeChosen);
    SizePopup->SetListIndex(defaults.size);
    HDEdit->SetEnabled(defaults.hitDiceChosen);
    HDEdit->SetText(defaults.hitDice);

    if (!race.isEmpty()) {
        SelectFirstClass();
        CalcSkillPoints();
    }
    if (skillWdwDrawer) skillWdwDrawer->SetRace(race, model_.raceSkillPoints);
}

void CharacterWdw::SizePopup_Change() {
    model_.SetSize(SizePopup->ListIndex());
    MarkAsChanged();
}

void CharacterWdw::HDEdit_TextChange() {
    MarkAsChanged();
    model_.SetHitDice(HDEdit->Text());
    SelectFirstClass();
    CalcSkillPoints();
    if (ready && skillWdwDrawer) skillWdwDrawer->RaceUpdated();
}

bool CharacterWdw::HDEdit_KeyDown(const QString& key) {
    return Refuse(Digits() + fw::Chr(8) + fw::Chr(9) + fw::Chr(127) + ArrowKeys(), key);
}

void CharacterWdw::StatEdit_TextChange(int index) {
    model_.SetScore(index, StatEdit(index)->Text());
    CalcSkillPoints();
    if (index == 3 && skillWdwDrawer) {
        skillWdwDrawer->RaceUpdated();
        const int row = ClassList->ListIndex();
        skillWdwDrawer->ClassUpdated(row >= 0 ? ClassList->Cell(row, 0) : QString());
    }
    MarkAsChanged();
}

bool CharacterWdw::StatEdit_KeyDown(int index, const QString& key) {
    (void)index;
    return Refuse(Digits() + fw::Chr(8) + fw::Chr(9) + ArrowKeys(), key);
}

bool CharacterWdw::SkillPointMod_KeyDown(const QString& key) {
    return Refuse(SignedDigits() + fw::Chr(9) + fw::Chr(8) + fw::Chr(127), key);
}

void CharacterWdw::SkillPointMod_TextChange() {
    model_.SetModifier(SkillPointMod->Text());
    CalcSkillPoints();
    if (skillWdwDrawer) skillWdwDrawer->RaceUpdated();
}
