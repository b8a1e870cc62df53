#include "charactermodel/character.h"

#include "charactermodel/skillallocation.h"
#include "charactermodel/skillpoints.h"
#include "charactermodel/skilltotals.h"
#include "fwcore/text.h"
#include "rules/charclasses.h"
#include "rules/races.h"
#include "rules/records.h"
#include "rules/skills.h"

namespace {

std::int32_t IntValue(const QString& text) {
    return fw::ToInt32(fw::Val(text));
}

// The entry of a ";"-joined list that equals name, case ignored; "" when none does.
QString RowOf(const QString& list, const QString& name) {
    for (const QString& row : fw::Split(list, ";")) {
        if (fw::Same(row, name)) return row;
    }
    return QString();
}

using Part = Character::Part;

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

Character::Character() : racePool_(std::make_shared<charSkillData>()) {
    scores_.fill("10");
}

Character::~Character() = default;

void Character::StartNew(const QString& name) {
    name_ = name;
    const QStringList types = fw::Split(racesModule::GetRaceTypeList(), ";");
    if (!types.isEmpty()) ChooseType(types.first());
    ClearChanged();
}

// ---------------------------------------------------------------------------------------------
// What it is

bool Character::ChooseType(const QString& type) {
    const QString row = RowOf(racesModule::GetRaceTypeList(), type);
    if (row.isEmpty()) return false;
    type_ = row;
    const QString races = racesModule::GetRaceListForType(row);
    ChooseRace(races.isEmpty() ? QString() : fw::NthField(races, ";", 1));
    return true;
}

void Character::ChooseRace(const QString& race) {
    race_ = race;
    const RaceDefaults defaults = RaceDefaultsFor(race);
    size_ = defaults.size;
    hitDice_ = defaults.hitDice;
    racePool_->level = HitDice();
    Recompute();
    // The race's own skills are class skills of its pool.
    Edited(Part::Identity | Part::Points | Part::ClassSkills);
}

bool Character::SizeChoosable() const {
    return RaceDefaultsFor(race_).sizeChosen;
}

bool Character::HitDiceChoosable() const {
    return RaceDefaultsFor(race_).hitDiceChosen;
}

void Character::SetSize(int size) {
    if (size == size_) return;
    size_ = size;
    Edited(Part::Identity);
}

QString Character::SizeName() const {
    return size_ >= 0 && size_ < SizeNames().size() ? SizeNames()[size_] : QString();
}

void Character::SetHitDice(const QString& text) {
    if (text == hitDice_) return;
    hitDice_ = text;
    racePool_->level = HitDice();
    Recompute();
    Edited(Part::Identity | Part::Points);
}

std::int32_t Character::HitDice() const {
    return IntValue(hitDice_);
}

QString Character::ScoreText(int ability) const {
    return ability >= 0 && ability < 6 ? scores_[ability] : QString();
}

void Character::SetScore(int ability, const QString& text) {
    if (ability < 0 || ability >= 6 || scores_[ability] == text) return;
    scores_[ability] = text;
    Recompute();
    Edited(Part::Scores | Part::Points);
}

std::int32_t Character::Score(int ability) const {
    return IntValue(ScoreText(ability));
}

QString Character::ModifierTextFor(const QString& text) {
    qsizetype end = text.startsWith(u'-') ? 1 : 0;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    return text.left(end);
}

void Character::SetModifier(const QString& given) {
    const QString text = ModifierTextFor(given);
    if (text == modifier_) return;
    modifier_ = text;
    Recompute();
    Edited(Part::Scores | Part::Points);
}

double Character::Modifier() const {
    return fw::Val(modifier_);
}

// ---------------------------------------------------------------------------------------------
// Classes and points

bool Character::HasClass(const QString& cls) const {
    return classPools_.HasKey(cls);
}

std::int32_t Character::IndexOfClass(const QString& cls) const {
    for (int i = 0; i < classes_.size(); ++i) {
        if (fw::Same(classes_[i], cls)) return i;
    }
    return -1;
}

CharSkillDataPtr Character::AddClass(const QString& cls, std::int32_t level) {
    if (level < 1 || cls.isEmpty()) return nullptr;
    CharSkillDataPtr rec = classPools_.Lookup(cls);
    const bool isNew = !rec;
    if (isNew) {
        rec = std::make_shared<charSkillData>();
        classPools_.SetValue(cls, rec);
        classes_ << cls;
    }
    rec->level = level;
    // A class added anew starts without domains; a new level keeps those chosen.
    CharClassPtr data;
    if (isNew && CharClasses::GetClassData(cls, data) && data->usesDomains) {
        domains_.SetValue(cls, std::make_shared<DomainData>());
    }
    Recompute();
    Edited(Part::Classes | Part::Points | Part::ClassSkills);
    return rec;
}

bool Character::RemoveClass(const QString& cls) {
    const int index = IndexOfClass(cls);
    if (index < 0 || !classPools_.HasKey(cls)) return false;
    classPools_.Remove(cls);
    classes_.removeAt(index);
    Recompute();
    Edited(Part::Classes | Part::Points | Part::ClassSkills | Part::Ranks);
    return true;
}

void Character::Recompute() {
    firstClass_ = skillpoints::FirstClass(racesModule::RaceHasSkills(race_), HitDice(),
                                          classes_.isEmpty() ? QString() : classes_.first());
    const skillpoints::Points p = skillpoints::Compute(*this);
    racePool_->totalSkillPointsForClass = p.race;
    for (int i = 0; i < classes_.size(); ++i) {
        if (const CharSkillDataPtr rec = classPools_.Lookup(classes_[i])) {
            rec->totalSkillPointsForClass = p.classes[i];
        }
    }
    totalPoints_ = p.total;
}

std::int32_t Character::GetIntModForSkillPoints() const {
    return skillpoints::IntModifier(Score(3));
}

std::int32_t Character::GetTotalHD() const {
    std::vector<std::int32_t> levels;
    for (const auto& entry : classPools_) levels.push_back(entry.second->level);
    return skillpoints::TotalHD(HitDice(), levels);
}

// ---------------------------------------------------------------------------------------------
// Spending

Character::Step Character::SpendPoints(const QString& poolName, bool race, const QString& skill,
                                       bool up, std::int32_t points) {
    const CharSkillDataPtr pool = race ? racePool_ : classPools_.Lookup(poolName);
    if (!pool) return Step();
    SkillAllocation allocation(*this);
    const SkillAllocation::Shown shown{poolName, race};
    const Step step = up ? allocation.Up(*pool, shown, skill, points)
                         : allocation.Down(*pool, shown, skill, points);
    if (step.taken) Edited(Part::Ranks);
    return step;
}

bool Character::ZeroAllPoints() {
    const bool spent = SkillAllocation(*this).ZeroAll();
    // Unsaved either way, so closing must ask.
    if (spent) {
        Edited(Part::Ranks);
    } else {
        emit changed(Part::Ranks);
    }
    return spent;
}

void Character::SubSkillsChanged(const QStringList& added, const QStringList& removed) {
    SkillAllocation(*this).SubSkillsChanged(added, removed);
    const bool focusTaken = feats_.ForgetSkills(removed);
    if (focusTaken) changed_ = true;
    emit changed(Part::SubSkills | Part::Ranks | Part::ClassSkills | Part::Feats |
                 (focusTaken ? Part::Unsaved : Parts()));
}

double Character::TotalRanksForSkill(const QString& skill) const {
    return SkillAllocation(*this).TotalRanksForSkill(skill);
}

double Character::CalcMaxRanks(const QString& skill) const {
    return SkillAllocation(*this).CalcMaxRanks(skill);
}

// ---------------------------------------------------------------------------------------------
// Class skills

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
    if (expert_) return character_->expertSkills_.Lookup(skill, false);
    if (!data_) return false;
    if (data_->usesDomains && character_->IsDomainSkill(cls_, skill)) return true;
    // CharClasses::IsClassSkill, without finding the class again.
    if (++asked_ < 2) return Skills::ListNamesSkill(data_->classSkillsAsString, skill);
    if (!list_) list_.emplace(data_->classSkillsAsString);
    return list_->Names(skill);
}

bool Character::IsDomainSkill(const QString& cls, const QString& skill) const {
    const DomainDataPtr d = domains_.Lookup(cls);
    if (!d) return false;
    if (d->animal && fw::Same(skill, "Knowledge(Nature)")) return true;
    if (d->knowledge && fw::InStr(skill, "Knowledge(") > 0) return true;
    if (d->plant && fw::Same(skill, "Knowledge(Nature)")) return true;
    if (d->travel && fw::Same(skill, "Survival")) return true;
    if (d->trickery && fw::InStr("Bluff;Hide;Disguise", skill) > 0) return true;
    return false;
}

bool Character::FeatMakesClassSkill(const QString& skill) const {
    return feats_.Feats_IsClassSkill(skill);
}

bool Character::IsCharSkill(const QString& skill) const {
    if (racesModule::IsRacialSkill(race_, skill)) return true;
    for (const QString& cls : classes_) {
        if (IsClassSkill(cls, skill)) return true;
    }
    return FeatMakesClassSkill(skill);
}

// ---------------------------------------------------------------------------------------------
// Domains, the Expert's skills, feats

void Character::SetDomain(const QString& cls, bool DomainData::*domain, bool chosen) {
    const DomainDataPtr d = domains_.Lookup(cls);
    if (!d || (*d).*domain == chosen) return;
    (*d).*domain = chosen;
    Edited(Part::ClassSkills);
}

void Character::SetExpertSkill(const QString& skill, bool chosen) {
    if (expertSkills_.HasKey(skill) && expertSkills_.Value(skill) == chosen) return;
    expertSkills_.SetValue(skill, chosen);
    Edited(Part::ClassSkills);
}

void Character::SetExpertSkills(const QStringList& chosen) {
    expertSkills_.Clear();
    for (const QString& skill : chosen) expertSkills_.SetValue(skill, true);
    Edited(Part::ClassSkills);
}

std::int32_t Character::ExpertSkillCount() const {
    std::int32_t n = 0;
    for (const auto& [skill, chosen] : expertSkills_) n += chosen ? 1 : 0;
    return n;
}

void Character::EditFeats(const std::function<void(CharacterFeats&)>& edit, bool unsaved) {
    edit(feats_);
    // Education makes class skills, and every feat may change a total.
    const Parts parts = Part::Feats | Part::ClassSkills;
    if (unsaved) {
        Edited(parts);
    } else {
        emit changed(parts);
    }
}

// ---------------------------------------------------------------------------------------------
// Totals

std::shared_ptr<fw::Dictionary<double>> Character::RanksForAllSkills() const {
    return SkillAllocation(*this).GetRanksForAllSkill();
}

double Character::GetSynergyBonusFor(const QString& skill) const {
    return skilltotals::SynergyBonus(
        skill, [this](const QString& source) { return TotalRanksForSkill(source); });
}

std::vector<Character::Total> Character::Totals() const {
    const std::shared_ptr<const Skills::SkillNameIndex> names = Skills::AllSkillNames();
    return skilltotals::Compute(*this, *names, SkillAllocation(*this).RanksOfAll(*names));
}

// ---------------------------------------------------------------------------------------------
// Unsaved changes

void Character::MarkAsChanged() {
    Edited(Parts());
}

void Character::ClearChanged() {
    if (!changed_) return;
    changed_ = false;
    emit changed(Part::Unsaved);
}

void Character::Edited(Parts parts) {
    const bool was = changed_;
    changed_ = true;
    if (!was) parts |= Part::Unsaved;
    if (parts) emit changed(parts);
}
