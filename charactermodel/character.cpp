#include "charactermodel/character.h"

#include <limits>

#include "charactermodel/skillallocation.h"
#include "charactermodel/skillpoints.h"
#include "charactermodel/skilltotals.h"
#include "fwcore/text.h"
#include "rules/charclasses.h"
#include "rules/races.h"
#include "rules/records.h"
#include "rules/skills.h"
#include "rules/stringstuff.h"

namespace {

std::int32_t IntValue(const QString& text) {
    return fw::ToInt32(fw::Val(text));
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
    const QString row = StringStuff::RowOf(racesModule::GetRaceTypeList(), type);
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
    racePool_->level_ = HitDice();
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
    racePool_->level_ = HitDice();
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

const charSkillData* Character::AddClass(const QString& cls, std::int32_t level) {
    if (level < 1 || cls.isEmpty()) return nullptr;
    std::shared_ptr<charSkillData> rec = classPools_.Lookup(cls);
    const bool isNew = !rec;
    if (isNew) {
        rec = std::make_shared<charSkillData>();
        classPools_.SetValue(cls, rec);
        classes_ << cls;
    }
    rec->level_ = level;
    // A class added anew starts without domains; a new level keeps those chosen.
    CharClassPtr data;
    if (isNew && CharClasses::GetClassData(cls, data) && data->usesDomains) {
        domains_.SetValue(cls, DomainData());
    }
    Recompute();
    Edited(Part::Classes | Part::Points | Part::ClassSkills);
    return rec.get();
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
    racePool_->totalPoints_ = p.race;
    for (int i = 0; i < classes_.size(); ++i) {
        if (const std::shared_ptr<charSkillData> rec = classPools_.Lookup(classes_[i])) {
            rec->totalPoints_ = p.classes[i];
        }
    }
    totalPoints_ = p.total;
}

const charSkillData* Character::Pool(const QString& cls) const {
    return classPools_.Lookup(cls).get();
}

const charSkillData* Character::Pool(const PoolName& pool) const {
    return pool.race ? racePool_.get() : Pool(pool.name);
}

const charSkillData* Character::PoolNamed(const QString& name) const {
    if (const charSkillData* pool = Pool(name)) return pool;
    return fw::Same(name, race_) ? racePool_.get() : nullptr;
}

charSkillData* Character::EditPool(const PoolName& pool) {
    if (pool.race) return racePool_.get();
    return classPools_.Lookup(pool.name).get();
}

std::optional<std::int64_t> Character::PointsLeft(const PoolName& pool) const {
    const charSkillData* p = Pool(pool);
    if (!p) return std::nullopt;
    return p->PointsLeft();
}

std::int32_t Character::GetIntModForSkillPoints() const {
    return skillpoints::IntModifier(Score(3));
}

std::int32_t Character::GetTotalHD() const {
    std::vector<std::int32_t> levels;
    for (const auto& entry : classPools_) levels.push_back(entry.second->Level());
    return skillpoints::TotalHD(HitDice(), levels);
}

// ---------------------------------------------------------------------------------------------
// Spending

Character::Step Character::SpendPoints(const PoolName& poolName, const QString& skill, bool up,
                                       std::int32_t points) {
    charSkillData* pool = EditPool(poolName);
    if (!pool) return Step();
    Step step;
    std::int32_t newPoints = 0;
    if (up) {
        if (pool->TotalPoints() < fw::SatAdd(pool->PointsSpent(), points)) return step;
        // The entry stays even when a cap refuses the step: the document writes it.
        pool->AddSkill(skill);
        newPoints = fw::SatAdd(pool->Points(skill), points);
        step.ranks = SkillAllocation::Ranks(newPoints, BuysFullRanks(poolName, skill));
        const SkillAllocation allocation(*this);
        if (step.ranks > allocation.PoolCap(*pool, skill) || step.ranks > CalcMaxRanks(skill))
            return Step();
        if (SkillAllocation::IsLanguage(skill) && step.ranks > 1.0) return Step();
    } else {
        if (fw::SatAdd(pool->PointsSpent(), -points) < 0) return step;
        newPoints = fw::SatAdd(pool->Points(skill), -points);
        step.ranks = SkillAllocation::Ranks(newPoints, BuysFullRanks(poolName, skill));
        if (step.ranks < 0.0) return Step();
    }
    pool->SetPoints(skill, newPoints);
    step.taken = true;
    Edited(Part::Ranks);
    return step;
}

bool Character::ZeroAllPoints() {
    bool spent = false;
    for (const auto& [cls, pool] : classPools_) spent = pool->ZeroAll() || spent;
    spent = racePool_->ZeroAll() || spent;
    // Nothing was spent, nothing to save: the windows show the pools again all the same.
    if (spent) {
        Edited(Part::Ranks);
    } else {
        emit changed(Part::Ranks);
    }
    return spent;
}

bool Character::ReadPoints(const QString& poolName, const std::vector<PointsEntry>& entries) {
    const charSkillData* found = PoolNamed(poolName);
    if (!found) return false;
    charSkillData& pool =
        *EditPool(found == racePool_.get() ? PoolName::Race() : PoolName::Class(poolName));
    // Room for every entry at once: the table does not grow step by step.
    pool.pointsForSkill_.Reserve(pool.pointsForSkill_.Count() + static_cast<int>(entries.size()));
    for (const PointsEntry& entry : entries) {
        const std::int64_t spent =
            static_cast<std::int64_t>(pool.PointsSpent()) - pool.Points(entry.skill) + entry.points;
        if (spent > std::numeric_limits<std::int32_t>::max()) {
            Edited(Part::Ranks);
            throw InvalidCharFormatException();
        }
        pool.SetPoints(entry.skill, entry.points);
    }
    Edited(Part::Ranks);
    return true;
}

namespace {

// The names the Expert has chosen, in one order whatever order they were chosen in: what the
// document's "Expert:" line says.
QStringList ChosenSkills(const fw::Dictionary<bool>& table) {
    QStringList chosen;
    for (const auto& [skill, on] : table) {
        if (on) chosen << skill;
    }
    chosen.sort();
    return chosen;
}

}  // namespace

void Character::SubSkillsChanged(const Skills::SubSkillChanges& changes) {
    bool unsaved = false;
    auto change = [&](charSkillData& pool) {
        for (const QString& name : changes.removed)
            unsaved = pool.RemoveSkill(name) != 0 || unsaved;
        for (const QString& name : changes.added) pool.AddSkill(name);
    };
    for (const auto& [cls, pool] : classPools_) change(*pool);
    change(*racePool_);

    // In one step, so that names swapped, or a removed name passed on to another row, land
    // right: a renamed sub-skill's choice goes to its new name, a removed one's goes.
    const QStringList expertBefore = ChosenSkills(expertSkills_);
    std::vector<std::pair<QString, bool>> carried;
    for (const auto& [from, to] : changes.renamed) {
        if (expertSkills_.HasKey(from)) carried.emplace_back(to, expertSkills_.Value(from));
    }
    const auto drop = [&](const QString& name) {
        if (expertSkills_.HasKey(name)) expertSkills_.Remove(name);
    };
    for (const QString& name : changes.removed) drop(name);
    for (const auto& [from, to] : changes.renamed) drop(from);
    for (const auto& [to, chosen] : carried) expertSkills_.SetValue(to, chosen);
    unsaved = ChosenSkills(expertSkills_) != expertBefore || unsaved;
    unsaved = feats_.SubSkillsChanged(changes.renamed, changes.removed) || unsaved;

    const Parts parts = Part::SubSkills | Part::Ranks | Part::ClassSkills | Part::Feats;
    if (unsaved) {
        Edited(parts);
    } else {
        emit changed(parts);
    }
}

double Character::TotalRanksForSkill(const QString& skill) const {
    return SkillAllocation(*this).TotalRanksForSkill(skill);
}

double Character::CalcMaxRanks(const QString& skill) const {
    return SkillAllocation(*this).CalcMaxRanks(skill);
}

// ---------------------------------------------------------------------------------------------
// Full ranks

bool Character::BuysFullRanks(const PoolName& pool, const QString& skill) const {
    return FullRanksOf(pool).Has(skill);
}

Character::FullRanksTest Character::FullRanksOf(const PoolName& pool) const {
    FullRanksTest test;
    test.race_ = pool.race;
    test.featKnowledge_ = feats_.Taken(QStringLiteral("Education"));
    if (pool.race) {
        RaceInfoPtr race;
        racesModule::GetDataForRace(race_, race);
        if (race) test.racialList_ = race->racialSkillsAsString;
    } else {
        test.classSkills_.emplace(ClassSkillsOf(pool.name));
    }
    return test;
}

bool Character::FullRanksTest::Has(const QString& skill) const {
    // CharacterFeats::Feats_IsClassSkill, its feat looked up once.
    if (featKnowledge_ && fw::InStr(skill, QStringLiteral("Knowledge")) == 1) return true;
    if (!race_) return classSkills_ && classSkills_->Has(skill);
    if (!racialList_) return false;
    // racesModule::IsRacialSkill, without finding the race again.
    if (++asked_ < 2) return Skills::ListNamesSkill(*racialList_, skill);
    if (!racial_) racial_.emplace(*racialList_);
    return racial_->Names(skill);
}

Character::RanksView Character::RanksOf(const PoolName& pool) const {
    RanksView view;
    view.character_ = this;
    view.pool_ = Pool(pool);
    view.full_ = FullRanksOf(pool);
    return view;
}

double Character::RanksView::TotalRanks(const QString& skill) const {
    if (!totals_) {
        // Shared with the views ForPool makes from this one from now on.
        totals_ = std::make_shared<const fw::Dictionary<double>>(
            SkillAllocation(*character_).RanksOfSpentSkills());
    }
    return totals_->Lookup(skill, 0.0);
}

Character::RanksView Character::RanksView::ForPool(const PoolName& pool) const {
    RanksView view = *this;
    view.pool_ = character_->Pool(pool);
    view.full_ = character_->FullRanksOf(pool);
    return view;
}

double Character::RanksView::PoolRanks(const QString& skill) const {
    const std::int32_t points = pool_ ? pool_->Points(skill) : 0;
    // No points are no ranks, full or half: only spent points need the test.
    return points == 0 ? 0.0 : SkillAllocation::Ranks(points, Full(skill));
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
    if (!domains_.HasKey(cls)) return false;
    const DomainData& d = domains_.Value(cls);
    if (d.animal && fw::Same(skill, "Knowledge(Nature)")) return true;
    if (d.knowledge && fw::InStr(skill, "Knowledge(") > 0) return true;
    if (d.plant && fw::Same(skill, "Knowledge(Nature)")) return true;
    if (d.travel && fw::Same(skill, "Survival")) return true;
    if (d.trickery && fw::InStr("Bluff;Hide;Disguise", skill) > 0) return true;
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
// Domains and the Expert's skills

void Character::SetDomain(const QString& cls, bool DomainData::*domain, bool chosen) {
    if (!domains_.HasKey(cls)) return;
    DomainData& d = domains_.Value(cls);
    if (d.*domain == chosen) return;
    d.*domain = chosen;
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
    const std::shared_ptr<const Skills::SkillNameIndex> listed = Skills::AllSkillNames();
    std::int32_t n = 0;
    for (const auto& [skill, chosen] : expertSkills_) n += chosen && listed->HasKey(skill) ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Feats

void Character::FeatsEdited() {
    // Education makes class skills, and every feat may change a total.
    Edited(Part::Feats | Part::ClassSkills);
}

void Character::SetFeatTicked(const QString& row, bool ticked) {
    feats_.SetRowTicked(row, ticked);
    FeatsEdited();
}

bool Character::AddFocusSkill(const QString& skill) {
    if (!feats_.AddFocusSkill(skill)) return false;
    FeatsEdited();
    return true;
}

void Character::StartArtistChoice() {
    feats_.StartArtistChoice();
    FeatsEdited();
}

bool Character::ChooseArtistSkill(const QString& skill) {
    if (!feats_.ChooseArtistSkill(skill)) return false;
    FeatsEdited();
    return true;
}

void Character::StartEducationChoice() {
    feats_.StartEducationChoice();
    FeatsEdited();
}

bool Character::ChooseEducationSkill(const QString& skill) {
    if (!feats_.ChooseEducationSkill(skill)) return false;
    FeatsEdited();
    return true;
}

void Character::SetFeatSourceShown(const QString& source, bool shown) {
    if (feats_.SourceShown(source) == shown) return;
    feats_.SetSourceShown(source, shown);
    // Which sources are shown is not saved.
    emit changed(Part::Feats | Part::ClassSkills);
}

QStringList Character::ReadFeatLine(const QString& value) {
    const QStringList leftOut = feats_.ReadFeatLine(value);
    FeatsEdited();
    return leftOut;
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
