// The creature type, race, size, hit-dice, ability and racial-modifier fields.

#include "charactermodel/character.h"
#include "childwindows/skilldrawer.h"
#include "fwcore/text.h"
#include "rules/races.h"
#include "sheet/characterwdw.h"
#include "sheet/numberfields.h"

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
    // One minus sign, first, then digits: typed or pasted, the text is the number that counts.
    SkillPointMod->AcceptEdit = [](const QString& text) {
        return Character::ModifierTextFor(text) == text;
    };
}

void CharacterWdw::NameFieldsByLabels() {
    const std::pair<fw::Control*, QString> named[] = {
        {TypePopup, StaticText1->Text()},     {RacePopup, StaticText2->Text()},
        {SizePopup, StaticText4->Text()},     {HDEdit, StaticText3->Text()},
        {SkillPointMod, StaticText6->Text()}, {StatEdit(3), IntBtn->Caption()},
    };
    for (const auto& [control, name] : named) control->SetAccessibleName(name);
    for (fw::StaticText* label : Stat.Members()) {
        StatEdit(label->Index())->SetAccessibleName(label->Text());
    }
}

// ---------------------------------------------------------------------------------------------
// The user's edits, handed to the character

void CharacterWdw::TypePopup_Change() {
    if (showing_) return;
    character_->ChooseType(TypePopup->Text());
}

void CharacterWdw::RacePopup_Change() {
    if (showing_) return;
    character_->ChooseRace(RacePopup->Text());
}

void CharacterWdw::SizePopup_Change() {
    if (showing_) return;
    character_->SetSize(SizePopup->ListIndex());
}

void CharacterWdw::HDEdit_TextChange() {
    if (showing_) return;
    character_->SetHitDice(HDEdit->Text());
}

bool CharacterWdw::HDEdit_KeyDown(const QString& key) {
    return Refuse(Digits() + fw::Chr(8) + fw::Chr(9) + fw::Chr(127) + ArrowKeys(), key);
}

void CharacterWdw::StatEdit_TextChange(int index) {
    if (showing_) return;
    character_->SetScore(index, StatEdit(index)->Text());
}

bool CharacterWdw::StatEdit_KeyDown(int index, const QString& key) {
    (void)index;
    return Refuse(Digits() + fw::Chr(8) + fw::Chr(9) + ArrowKeys(), key);
}

bool CharacterWdw::SkillPointMod_KeyDown(const QString& key) {
    return Refuse(SignedDigits() + fw::Chr(9) + fw::Chr(8) + fw::Chr(127), key);
}

void CharacterWdw::SkillPointMod_TextChange() {
    if (showing_) return;
    character_->SetModifier(SkillPointMod->Text());
}

// ---------------------------------------------------------------------------------------------
// Showing the character

void CharacterWdw::ShowCharacter(Character::Parts parts) {
    using Part = Character::Part;
    if (showing_) return;
    showing_ = true;
    if (parts & Part::Identity) ShowIdentity();
    if (parts & Part::Scores) ShowScores();
    if (parts & Part::Classes) ShowClasses();
    if (parts & (Part::Points | Part::Classes)) ShowPoints();
    showing_ = false;
}

namespace {

// Selects the row that reads text, or none.
void SelectText(fw::PopupMenu& popup, const QString& text) {
    int row = -1;
    for (int r = 0; r < popup.ListCount() && row < 0; ++r) {
        if (popup.List(r) == text) row = r;
    }
    if (popup.ListIndex() != row) popup.SetListIndex(row);
}

void ShowText(fw::EditField& field, const QString& text) {
    if (field.Text() != text) field.SetText(text);
}

}  // namespace

void CharacterWdw::ShowIdentity() {
    const Character& c = *character_;
    SelectText(*TypePopup, c.Type());
    const QStringList races = racesModule::GetRaceNamesForType(c.Type());
    QStringList shown;
    for (int r = 0; r < RacePopup->ListCount(); ++r) shown << RacePopup->List(r);
    if (shown != races) {
        RacePopup->DeleteAllRows();
        RacePopup->AddRows(races);
    }
    SelectText(*RacePopup, c.Race());
    // A type without races leaves nothing to total.
    RacePopup->SetEnabled(!races.isEmpty());
    UpdateBtn->SetEnabled(!races.isEmpty());
    if (SizePopup->ListIndex() != c.Size()) SizePopup->SetListIndex(c.Size());
    SizePopup->SetEnabled(c.SizeChoosable());
    ShowText(*HDEdit, c.HitDiceText());
    HDEdit->SetEnabled(c.HitDiceChoosable());
}

void CharacterWdw::ShowScores() {
    for (int i = 0; i < 6; ++i) ShowText(*StatEdit(i), character_->ScoreText(i));
    ShowText(*SkillPointMod, character_->ModifierText());
}
