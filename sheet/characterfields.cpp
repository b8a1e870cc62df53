// The creature type, race, size, hit-dice, ability and racial-modifier fields.

#include "fw/text.h"
#include "rules/races.h"
#include "sheet/characterwdw.h"
#include "sheet/sheethost.h"
#include "skills/skilldrawer.h"

namespace {

const QString kDigits = QStringLiteral("0123456789");
const QString kSignedDigits = QStringLiteral("-0123456789");

QString ArrowKeys() {
    const SheetHost* host = TheSheetHost();
    return host ? host->ArrowKeyCharacters() : QString();
}

// A KeyDown answer: true swallows a key that is not in the accepted set.
bool Refuse(const QString& accepted, const QString& key) {
    return fw::InStr(accepted, key) == 0;
}

// Pasted or dropped text is held to the characters the keys may type, so that no negative
// score or hit dice reach a document the reader would refuse.
bool OnlyOf(const QString& accepted, const QString& text) {
    for (const QChar c : text) {
        if (!accepted.contains(c)) return false;
    }
    return true;
}

}  // namespace

void CharacterWdw::BindFieldFilters() {
    HDEdit->AcceptEdit = [](const QString& text) { return OnlyOf(kDigits, text); };
    for (fw::EditField* e : StatEdit.Members()) {
        e->AcceptEdit = [](const QString& text) { return OnlyOf(kDigits, text); };
    }
    SkillPointMod->AcceptEdit = [](const QString& text) { return OnlyOf(kSignedDigits, text); };
}

void CharacterWdw::TypePopup_Change() {
    RacePopup->DeleteAllRows();
    RacePopup->SetListIndex(-1);
    const QString list = racesModule::GetRaceListForType(TypePopup->Text());
    if (list.isEmpty()) {
        RacePopup->SetEnabled(false);
        UpdateBtn->SetEnabled(false);
    } else {
        for (int i = 1; i <= fw::CountFields(list, ";"); ++i) {
            RacePopup->AddRow(fw::NthField(list, ";", i));
        }
        RacePopup->SetListIndex(0);
        RacePopup->SetEnabled(true);
        UpdateBtn->SetEnabled(true);
    }
    charChanged = true;
}

void CharacterWdw::RacePopup_Change() {
    const QString race = RacePopup->Text();
    auto rec = std::make_shared<RaceInfoClass>();
    racesModule::GetDataForRace(race, rec);
    charChanged = true;

    if (fw::Same(rec->size, "V")) {
        SizePopup->SetEnabled(true);
        SizePopup->SetListIndex(0);
    } else {
        SizePopup->SetEnabled(false);
        SizePopup->SetListIndex(fw::InStr("FDTSMLHGC", rec->size) - 1);
    }

    if (rec->HDVariable) {
        HDEdit->SetEnabled(true);
        HDEdit->SetText("1");
    } else {
        HDEdit->SetEnabled(false);
        HDEdit->SetText(fw::Str(rec->HD));
    }

    if (!race.isEmpty()) {
        raceSkillPoints->level = HitDice();
        SelectFirstClass();
        CalcSkillPoints();
    }
    if (skillWdwDrawer) skillWdwDrawer->SetRace(race, raceSkillPoints);
}

void CharacterWdw::SizePopup_Change() {
    charChanged = true;
}

void CharacterWdw::HDEdit_TextChange() {
    charChanged = true;
    raceSkillPoints->level = HitDice();
    SelectFirstClass();
    CalcSkillPoints();
    if (ready && skillWdwDrawer) skillWdwDrawer->RaceUpdated();
}

bool CharacterWdw::HDEdit_KeyDown(const QString& key) {
    return Refuse(kDigits + fw::Chr(8) + fw::Chr(9) + fw::Chr(127) + ArrowKeys(), key);
}

void CharacterWdw::StatEdit_TextChange(int index) {
    CalcSkillPoints();
    if (index == 3 && skillWdwDrawer) {
        skillWdwDrawer->RaceUpdated();
        const int row = ClassList->ListIndex();
        skillWdwDrawer->ClassUpdated(row >= 0 ? ClassList->Cell(row, 0) : QString());
    }
    charChanged = true;
}

bool CharacterWdw::StatEdit_KeyDown(int index, const QString& key) {
    (void)index;
    return Refuse(kDigits + fw::Chr(8) + fw::Chr(9) + ArrowKeys(), key);
}

bool CharacterWdw::SkillPointMod_KeyDown(const QString& key) {
    return Refuse(kSignedDigits + fw::Chr(9) + fw::Chr(8) + fw::Chr(127), key);
}

void CharacterWdw::SkillPointMod_TextChange() {
    CalcSkillPoints();
    if (skillWdwDrawer) skillWdwDrawer->RaceUpdated();
}
