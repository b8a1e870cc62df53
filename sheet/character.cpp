#include "sheet/character.h"

#include "fw/text.h"
#include "rules/charclasses.h"
#include "rules/races.h"
#include "rules/records.h"
#include "rules/skills.h"
#include "sheet/skillpoints.h"

namespace {

std::int32_t IntValue(const QString& text) {
    return fw::ToInt32(fw::Val(text));
}

}  // namespace

const QStringList& Character::SizeNames() {
    static const QStringList names = {"Fine",  "Diminuitive", "Tiny",       "Small",   "Medium",
                                      "Large", "Huge",        "Gargantuan", "Colossal"};
    return names;
}

Character::RaceDefaults Character::RaceDefaultsFor(const QString& race) {
    auto rec = std::make_shared<RaceInfoClass>();
    racesModule::GetDataForRace(race, rec);
    RaceDefaults d;
    if (fw::Same(rec->size, "V")) {
        d.sizeChosen = true;
        d.size = 0;
    } else {
        d.size = fw::InStr("FDTSMLHGC", rec->size) - 1;
    }
    d.hitDiceChosen = rec->HDVariable;
    d.hitDice = rec->HDVariable ? QString("1") : fw::Str(rec->HD);
    return d;
}

Character::Character()
    : raceSkillPoints(std::make_shared<charSkillData>()),
      CWDomainData(std::make_shared<fw::Dictionary<DomainDataPtr>>()),
      ExpertSkills(std::make_shared<fw::Dictionary<bool>>()),
      Feats(std::make_shared<CharacterFeats>()) {
    scores_.fill("10");
}

QString Character::SizeName() const {
    return size_ >= 0 && size_ < SizeNames().size() ? SizeNames()[size_] : QString();
}

void Character::SetHitDice(const QString& text) {
    hitDice_ = text;
    raceSkillPoints->level = HitDice();
}

std::int32_t Character::HitDice() const {
    return IntValue(hitDice_);
}

QString Character::ScoreText(int ability) const {
    return ability >= 0 && ability < 6 ? scores_[ability] : QString();
}

void Character::SetScore(int ability, const QString& text) {
    if (ability >= 0 && ability < 6) scores_[ability] = text;
}

std::int32_t Character::Score(int ability) const {
    return IntValue(ScoreText(ability));
}

double Character::Modifier() const {
    return fw::Val(modifier_);
}

bool Character::HasClass(const QString& cls) const {
    return charSkillPoints.HasKey(cls);
}

std::int32_t Character::IndexOfClass(const QString& cls) const {
    for (int i = 0; i < classes_.size(); ++i) {
        if (fw::Same(classes_[i], cls)) return i;
    }
    return -1;
}

CharSkillDataPtr Character::AddClass(const QString& cls, std::int32_t level) {
    if (level < 1 || cls.isEmpty()) return nullptr;
    CharSkillDataPtr rec = charSkillPoints.Lookup(cls);
    const bool isNew = !rec;
    if (isNew) {
        rec = std::make_shared<charSkillData>();
        charSkillPoints.SetValue(cls, rec);
        classes_ << cls;
    }
    rec->level = level;
    SelectFirstClass();
    CalcSkillPoints();

    // A class added anew starts without domains; a new level keeps those chosen.
    CharClassPtr data;
    if (isNew && CharClasses::GetClassData(cls, data) && data->usesDomains) {
        CWDomainData->SetValue(cls, std::make_shared<DomainData>());
    }
    return rec;
}

bool Character::RemoveClass(const QString& cls) {
    const int index = IndexOfClass(cls);
    if (index < 0 || !charSkillPoints.HasKey(cls)) return false;
    charSkillPoints.Remove(cls);
    classes_.removeAt(index);
    SelectFirstClass();
    return true;
}

void Character::SelectFirstClass() {
    FirstClass = skillpoints::FirstClass(racesModule::RaceHasSkills(race_), HitDice(),
                                         classes_.isEmpty() ? QString() : classes_.first());
}

void Character::CalcSkillPoints() {
    const skillpoints::Points p = skillpoints::Compute(*this);
    raceSkillPoints->totalSkillPointsForClass = p.race;
    for (int i = 0; i < classes_.size(); ++i) {
        if (const CharSkillDataPtr rec = charSkillPoints.Lookup(classes_[i])) {
            rec->totalSkillPointsForClass = p.classes[i];
        }
    }
    totalPoints_ = p.total;
}

void Character::CalcPointsForClass(const QString& cls) {
    const CharSkillDataPtr rec = charSkillPoints.Lookup(cls);
    if (!rec) return;
    const int index = IndexOfClass(cls);
    rec->totalSkillPointsForClass = index < 0 ? 0 : skillpoints::Compute(*this).classes[index];
}

void Character::CalcPointsForRace() {
    raceSkillPoints->totalSkillPointsForClass = skillpoints::Compute(*this).race;
}

std::int32_t Character::GetIntModForSkillPoints() const {
    return skillpoints::IntModifier(Score(3));
}

std::int32_t Character::GetTotalHD() const {
    std::vector<std::int32_t> levels;
    for (const auto& entry : charSkillPoints) levels.push_back(entry.second->level);
    return skillpoints::TotalHD(HitDice(), levels);
}

bool Character::IsClassSkill(const QString& cls, const QString& skill) const {
    return ClassSkillsOf(cls).Has(skill);
}

Character::ClassSkills Character::ClassSkillsOf(const QString& cls) const {
    ClassSkills skills;
    skills.character_ = this;
    skills.cls_ = cls;
    // The Expert's class skills are the character's own choice, and nothing else counts.
    skills.expert_ = fw::Same(cls, QStringLiteral("Expert"));
    if (!skills.expert_) CharClasses::GetClassData(cls, skills.data_);
    return skills;
}

bool Character::ClassSkills::Has(const QString& skill) const {
    if (expert_) return character_->ExpertSkills->Lookup(skill, false);
    if (!data_) return false;
    if (data_->usesDomains && character_->IsDomainSkill(cls_, skill)) return true;
    // CharClasses::IsClassSkill, without finding the class again.
    if (++asked_ < 2) return Skills::ListNamesSkill(data_->classSkillsAsString, skill);
    if (!list_) list_.emplace(data_->classSkillsAsString);
    return list_->Names(skill);
}

bool Character::IsDomainSkill(const QString& cls, const QString& skill) const {
    const DomainDataPtr d = CWDomainData->Lookup(cls);
    if (!d) return false;
    if (d->animal && fw::Same(skill, "Knowledge(Nature)")) return true;
    if (d->knowledge && fw::InStr(skill, "Knowledge(") > 0) return true;
    if (d->plant && fw::Same(skill, "Knowledge(Nature)")) return true;
    if (d->travel && fw::Same(skill, "Survival")) return true;
    if (d->trickery && fw::InStr("Bluff;Hide;Disguise", skill) > 0) return true;
    return false;
}

bool Character::FeatMakesClassSkill(const QString& skill, const QString& race,
                                    const QString& cls) const {
    return featClassSkill && featClassSkill(skill, race, cls);
}

bool Character::IsCharSkill(const QString& skill) const {
    if (racesModule::IsRacialSkill(race_, skill)) return true;
    for (const QString& cls : classes_) {
        if (IsClassSkill(cls, skill)) return true;
    }
    return FeatMakesClassSkill(skill, race_, "");
}
