#pragma once

// One character, apart from any window, and the one owner of its state: what it is (name,
// creature type, race, size, racial hit dice, the six ability scores, the racial skill-point
// modifier), its classes in the order added with their pools of skill points, the domains of
// its domain-using classes, the Expert's chosen skills, its feats, and whether it has unsaved
// changes.
//
// Every edit goes through a setter, which keeps what follows from it current (who receives the
// first-level points, the points of each pool and in all, the points spent from each; class
// skills and rank caps are worked out when asked), records the unsaved change and says what
// changed with `changed`, so that every window showing the character can show it again.
// Readers get values or read-only views: nothing outside changes a pool, a domain or a feat.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "charactermodel/characterfeats.h"
#include "charactermodel/charrecords.h"
#include "fwcore/dictionary.h"
#include "rules/records.h"
#include "rules/skills.h"

class Character : public QObject {
    Q_OBJECT

public:
    // The parts of a character a change touched, for the windows that show them.
    enum class Part {
        Identity = 0x01,     // creature type, race, size, hit dice
        Scores = 0x02,       // ability scores and the racial modifier
        Classes = 0x04,      // classes added or removed, levels
        Points = 0x08,       // the points of the pools, as computed
        ClassSkills = 0x10,  // which skills are class skills (domains, Expert, feats, race)
        Ranks = 0x20,        // points spent on skills
        Feats = 0x40,        // feats taken, their choices, the sources shown
        Unsaved = 0x80,      // the unsaved-changes flag
        SubSkills = 0x100,   // the rules' sub-skills changed
    };
    Q_DECLARE_FLAGS(Parts, Part)

    // The sizes, smallest first: the size pop-up's rows and the document's size names.
    static const QStringList& SizeNames();

    // What a race gives a character when it is chosen.
    struct RaceDefaults {
        // The row of the race's size letter in SizeNames(), -1 for a letter that names none;
        // "Fine" when the user chooses the size.
        int size = -1;
        bool sizeChosen = false;  // the race's size is "V": the user chooses it
        QString hitDice;          // the race's fixed hit dice, or "1" when the user enters them
        bool hitDiceChosen = false;
    };
    // An empty race, or one the rules do not hold, gives no size letter and 0 hit dice.
    static RaceDefaults RaceDefaultsFor(const QString& race);

    Character();
    ~Character() override;
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    // A new character as the sheet first shows one: the rules' first creature type with its
    // first race, nothing else chosen, and no unsaved change.
    void StartNew(const QString& name);

    // --- What it is ------------------------------------------------------------------------
    const QString& Name() const { return name_; }
    // The name the character list knows it by, given before any window shows it.
    void SetName(const QString& name) { name_ = name; }
    // The creature type and race chosen; "" when none.
    const QString& Type() const { return type_; }
    const QString& Race() const { return race_; }
    // Chooses a creature type of the rules (named in any case) and its first race; a type the
    // rules do not hold changes nothing. False then.
    bool ChooseType(const QString& type);
    // Chooses a race (as the rules name it), with the size and hit dice it gives; "" for none.
    void ChooseRace(const QString& race);
    // Whether the chosen race lets the user choose the size, or enter the hit dice.
    bool SizeChoosable() const;
    bool HitDiceChoosable() const;
    // The size as a row of SizeNames(), -1 for none; SizeName is that row's text, or "".
    int Size() const { return size_; }
    void SetSize(int size);
    QString SizeName() const;
    // The racial hit dice as written (kept as written, for the document) and as a number
    // (Val, as Int32).
    const QString& HitDiceText() const { return hitDice_; }
    void SetHitDice(const QString& text);
    std::int32_t HitDice() const;
    // The ability scores by ability index (0 Str, 1 Dex, 2 Con, 3 Int, 4 Wis, 5 Cha), as
    // written ("10" at first) and as numbers. An index outside 0 to 5 reads "" and sets nothing.
    QString ScoreText(int ability) const;
    void SetScore(int ability, const QString& text);
    std::int32_t Score(int ability) const;
    // The racial skill-point modifier as written ("" at first) and as the number it reads as.
    // It is kept as a whole number is typed: a minus sign first or none, then digits.
    const QString& ModifierText() const { return modifier_; }
    void SetModifier(const QString& text);
    // What SetModifier keeps of text: its leading minus sign and the digits after it, so that
    // the text saved reads as the number that counts ("3-4" keeps "3", "--3" keeps "-").
    static QString ModifierTextFor(const QString& text);
    double Modifier() const;

    // --- Classes ---------------------------------------------------------------------------
    // The classes in the order first added, each named as first written.
    const QStringList& Classes() const { return classes_; }
    bool HasClass(const QString& cls) const;
    // The class's place in Classes(), names compared without regard to case; -1 when absent.
    std::int32_t IndexOfClass(const QString& cls) const;
    // Adds the class at level, or sets the level of a class the character has (its pool, the
    // ranks bought with it and its domains stay). A domain-using class added anew gets an
    // empty domains record. Returns the class's pool; null, with nothing changed, for a level
    // below 1 or a nameless class (a nameless class would make the document unreadable).
    const charSkillData* AddClass(const QString& cls, std::int32_t level);
    // Forgets the class and its pool (its domains record stays, for the document); false,
    // with nothing changed, when the character does not have the class.
    bool RemoveClass(const QString& cls);

    // --- Skill points ----------------------------------------------------------------------
    // A pool as the drawer names it: the race's, or a class's by its name.
    struct PoolName {
        QString name;  // the class's; the race's own name, or "", for the race's pool
        bool race = false;
        static PoolName Race() { return {QString(), true}; }
        static PoolName Class(const QString& cls) { return {cls, false}; }
    };
    // A class's pool, null for a class the character lacks; the race's pool.
    const charSkillData* Pool(const QString& cls) const;
    const charSkillData& RacePool() const { return *racePool_; }
    const charSkillData* Pool(const PoolName& pool) const;
    // The pool a document's group names: a class's, else the race's when the name is the
    // race's; null for neither.
    const charSkillData* PoolNamed(const QString& name) const;
    // The classes' pools in the order the classes came, as (class, pool) pairs.
    class ClassPoolsView {
    public:
        using Entries = fw::Dictionary<std::shared_ptr<charSkillData>>;
        class iterator {
        public:
            using Base = decltype(std::declval<const Entries&>().begin());
            explicit iterator(Base at) : at_(at) {}
            std::pair<const QString&, const charSkillData&> operator*() const {
                return {at_->first, *at_->second};
            }
            iterator& operator++() {
                ++at_;
                return *this;
            }
            bool operator==(const iterator&) const = default;

        private:
            Base at_;
        };
        explicit ClassPoolsView(const Entries& entries) : entries_(entries) {}
        iterator begin() const { return iterator(entries_.begin()); }
        iterator end() const { return iterator(entries_.end()); }
        int Count() const { return entries_.Count(); }

    private:
        const Entries& entries_;
    };
    ClassPoolsView ClassPools() const { return ClassPoolsView(classPools_); }
    // Who receives the first-level bonus: "race", a class's name, or "" for nobody.
    const QString& FirstClass() const { return firstClass_; }
    // The race's and the classes' points together.
    std::int32_t TotalPoints() const { return totalPoints_; }
    // What a pool has left to spend (negative after a lower Int); none for a class the
    // character lacks.
    std::optional<std::int64_t> PointsLeft(const PoolName& pool) const;
    std::int32_t GetIntModForSkillPoints() const;
    std::int32_t GetTotalHD() const;

    // --- Spending ---------------------------------------------------------------------------
    // Spends (up) or takes back points of a pool on a skill, as the drawer's arrows do: the
    // pool pays the whole step or none, and the ranks bought from it stay within the pool's
    // and the character's caps and, for a language, at 1. A step up refused by a cap leaves
    // the skill an entry of 0, which the document writes; a step down never takes a skill or a
    // pool below 0.
    struct Step {
        bool taken = false;
        double ranks = 0;  // the ranks the pool's points on the skill buy after a step taken
    };
    Step SpendPoints(const PoolName& pool, const QString& skill, bool up, std::int32_t points);
    // Takes back every point of every pool (the entries stay); true when anything was spent.
    bool ZeroAllPoints();
    // A document's "Skill:" group: the points of the pool it names (PoolNamed), each entry
    // replacing what the pool held on its skill. False, with nothing changed, when the name
    // names no pool; raises InvalidCharFormatException, the entries before it kept, when the
    // points spent would pass the Int32 range.
    struct PointsEntry {
        QString skill;
        std::int32_t points = 0;
    };
    bool ReadPoints(const QString& poolName, const std::vector<PointsEntry>& entries);
    // The rules' sub-skills were edited: points spent on removed sub-skills go back to their
    // pools, added ones get 0 points, and the Skill Focus rows of removed ones go. A renamed
    // sub-skill's Artist, Education and Expert choices follow it to its new name; a removed
    // one's are cleared (the feats sheet asks for Artist's or Education's skill again). The
    // character has an unsaved change when points went back or its document would change.
    void SubSkillsChanged(const Skills::SubSkillChanges& changes);
    // The character's ranks in a skill over every pool.
    double TotalRanksForSkill(const QString& skill) const;
    // The ranks the character may buy of a skill from any one pool: total hit dice + 3 for a
    // skill of the character, else half the hit dice + 1.5.
    double CalcMaxRanks(const QString& skill) const;

    // --- Class skills ----------------------------------------------------------------------
    // From the skills chosen for the Expert, the domains chosen for a domain-using class, or
    // the rules' class table.
    bool IsClassSkill(const QString& cls, const QString& skill) const;
    bool IsDomainSkill(const QString& cls, const QString& skill) const;
    // IsClassSkill of one class, which it finds once, for asking about many skills; valid
    // while the character and the rules stand as they are.
    class ClassSkills {
    public:
        bool Has(const QString& skill) const;

    private:
        friend class Character;
        const Character* character_ = nullptr;
        QString cls_;
        bool expert_ = false;
        CharClassPtr data_;  // null: no such class
        // The class's list readied for many skills, from the second question on.
        mutable int asked_ = 0;
        mutable std::optional<Skills::SkillListTest> list_;
    };
    ClassSkills ClassSkillsOf(const QString& cls) const;
    // Whether a taken feat makes the skill a class skill of every pool (Education: every
    // Knowledge skill).
    bool FeatMakesClassSkill(const QString& skill) const;
    // A racial skill of the race, a class skill of one of the classes, or one a feat grants.
    bool IsCharSkill(const QString& skill) const;

    // --- Full ranks -------------------------------------------------------------------------
    // Whether a pool's points buy full ranks of a skill, one rank a point, rather than half:
    // a class's pool for its class skills (the Expert's choices, the domains' skills, the
    // rules' table), the race's for its racial skills, and every pool for the skills a feat
    // makes class skills. The arrows price a point by it and the drawer shows it in bold.
    bool BuysFullRanks(const PoolName& pool, const QString& skill) const;
    // BuysFullRanks of one pool for many skills; valid while the character and the rules
    // stand as they are.
    class FullRanksTest {
    public:
        bool Has(const QString& skill) const;

    private:
        friend class Character;
        bool race_ = false;
        bool featKnowledge_ = false;  // Education taken
        std::optional<ClassSkills> classSkills_;
        // The race's list, readied for many skills from the second question on; none without
        // a race of the rules.
        std::optional<QString> racialList_;
        mutable int asked_ = 0;
        mutable std::optional<Skills::SkillListTest> racial_;
    };
    FullRanksTest FullRanksOf(const PoolName& pool) const;
    // The ranks of every skill as a pool shows them, for many skills: what the pool bought
    // (full or half) and the character's total over every pool, the totals worked out once,
    // when first asked for. Valid while the character and the rules stand as they are.
    class RanksView {
    public:
        // The ranks the pool's points on the skill bought; 0 without an entry.
        double PoolRanks(const QString& skill) const;
        double TotalRanks(const QString& skill) const;
        bool Full(const QString& skill) const { return full_.Has(skill); }
        // The same ranks as another pool shows them; the totals are not worked out again.
        RanksView ForPool(const PoolName& pool) const;

    private:
        friend class Character;
        const Character* character_ = nullptr;
        const charSkillData* pool_ = nullptr;  // null: a class the character lacks
        FullRanksTest full_;
        mutable std::shared_ptr<const fw::Dictionary<double>> totals_;
    };
    RanksView RanksOf(const PoolName& pool) const;

    // --- Domains and the Expert's skills -----------------------------------------------------
    // Class name to the domains chosen for it.
    const fw::Dictionary<DomainData>& Domains() const { return domains_; }
    // Sets one domain of a class that has a domains record; nothing for one without.
    void SetDomain(const QString& cls, bool DomainData::*domain, bool chosen);
    // Skill name to whether it is one of the Expert's chosen class skills.
    const fw::Dictionary<bool>& ExpertSkills() const { return expertSkills_; }
    void SetExpertSkill(const QString& skill, bool chosen);
    // Replaces every choice, as a document's Expert line does.
    void SetExpertSkills(const QStringList& chosen);
    // The most skills the Expert may choose.
    static constexpr std::int32_t kExpertSkillLimit = 10;
    // How many skills of the rules are chosen (a choice of a name the rules do not list
    // counts for the class skills, not here), and whether that keeps within the limit.
    std::int32_t ExpertSkillCount() const;
    bool ExpertSkillsWithinLimit() const { return ExpertSkillCount() <= kExpertSkillLimit; }

    // --- Feats -----------------------------------------------------------------------------
    const CharacterFeats& Feats() const { return feats_; }
    // The feats sheet's acts: a row ticked or cleared, a skill's Skill Focus rows added, the
    // choices of Artist and Education (CharacterFeats says what each refuses). Each is a
    // change to save, and tells the windows of the feats and the class skills.
    void SetFeatTicked(const QString& row, bool ticked);
    bool AddFocusSkill(const QString& skill);
    void StartArtistChoice();
    bool ChooseArtistSkill(const QString& skill);
    void StartEducationChoice();
    bool ChooseEducationSkill(const QString& skill);
    // Which sources the sheet lists: shown to the windows, not saved.
    void SetFeatSourceShown(const QString& source, bool shown);
    // A document's "Feat:" line, on top of what is recorded; the Skill Focus items it left
    // out for a skill the rules do not hold.
    QStringList ReadFeatLine(const QString& value);

    // --- Skill totals ----------------------------------------------------------------------
    // One line per skill the character can use (a skill with sub-skills once per sub-skill,
    // a trained-only one once it has ranks), with the terms of its total.
    struct Total {
        QString skill;
        double ranks = 0;
        double ability = 0;
        double size = 0;
        double racial = 0;
        double feat = 0;
        double synergy = 0;
        double total = 0;  // the terms' sum rounded down: half ranks add nothing to a check
    };
    std::vector<Total> Totals() const;
    // Every skill of the rules to the character's ranks in it, a skill with sub-skills once per
    // sub-skill as "Skill(sub)".
    std::shared_ptr<fw::Dictionary<double>> RanksForAllSkills() const;
    // +2 for each of the skill's synergy sources with 5 ranks or more.
    double GetSynergyBonusFor(const QString& skill) const;

    // --- Unsaved changes -------------------------------------------------------------------
    bool Changed() const { return changed_; }
    // Records an unsaved change the setters do not see (a new selection in the sheet's class
    // list counts as one).
    void MarkAsChanged();
    // A completed save, or a character just built or read, has none.
    void ClearChanged();

signals:
    // Parts of the character changed; the windows showing them show them again.
    void changed(Character::Parts parts);

private:
    charSkillData* EditPool(const PoolName& pool);
    // Recomputes who receives the first-level points and every pool's points.
    void Recompute();
    // Records an unsaved change and tells the windows what changed.
    void Edited(Parts parts);
    // A feats sheet's act, told as such.
    void FeatsEdited();

    QString name_;
    QString type_;
    QString race_;
    int size_ = 0;
    QString hitDice_;
    std::array<QString, 6> scores_;
    QString modifier_;
    QStringList classes_;
    fw::Dictionary<std::shared_ptr<charSkillData>> classPools_;
    std::shared_ptr<charSkillData> racePool_;
    QString firstClass_;
    std::int32_t totalPoints_ = 0;
    fw::Dictionary<DomainData> domains_;
    fw::Dictionary<bool> expertSkills_;
    CharacterFeats feats_;
    bool changed_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Character::Parts)
