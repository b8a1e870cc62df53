#pragma once

// One character, apart from any window: what it is (name, creature type, race, size, racial
// hit dice, the six ability scores, the racial skill-point modifier, its classes in the order
// added) and the tables its sheet shares with the skill drawer and the option sheets. The
// sheet's controls show it and their handlers write it; the document lines are read into it
// and written from it.
//
// Setting a value changes nothing else and marks nothing: the sheet's handlers recompute and
// mark the character changed in the order the sheet's events call for.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "fw/dictionary.h"
#include "rules/charrecords.h"
#include "rules/records.h"
#include "rules/skills.h"
#include "sheet/characterfeats.h"

class Character {
public:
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

    // --- What it is ------------------------------------------------------------------------
    const QString& Name() const { return name_; }
    void SetName(const QString& name) { name_ = name; }
    // The creature type and race chosen; "" when none.
    const QString& Type() const { return type_; }
    void SetType(const QString& type) { type_ = type; }
    const QString& Race() const { return race_; }
    void SetRace(const QString& race) { race_ = race; }
    // The size as a row of SizeNames(), -1 for none; SizeName is that row's text, or "".
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    QString SizeName() const;
    // The racial hit dice as written (kept as written, for the document) and as a number
    // (Val, as Int32). Setting them sets the race record's level too.
    const QString& HitDiceText() const { return hitDice_; }
    void SetHitDice(const QString& text);
    std::int32_t HitDice() const;
    // The ability scores by ability index (0 Str, 1 Dex, 2 Con, 3 Int, 4 Wis, 5 Cha), as
    // written ("10" at first) and as numbers. An index outside 0 to 5 reads "" and sets nothing.
    QString ScoreText(int ability) const;
    void SetScore(int ability, const QString& text);
    std::int32_t Score(int ability) const;
    // The racial skill-point modifier as written ("" at first) and as the number it reads as.
    const QString& ModifierText() const { return modifier_; }
    void SetModifier(const QString& text) { modifier_ = text; }
    double Modifier() const;

    // --- Classes ---------------------------------------------------------------------------
    // The classes in the order first added, each named as first written.
    const QStringList& Classes() const { return classes_; }
    bool HasClass(const QString& cls) const;
    // The class's place in Classes(), names compared without regard to case; -1 when absent.
    std::int32_t IndexOfClass(const QString& cls) const;
    // Adds the class at level, or sets the level of a class the character has (its record,
    // and the ranks bought with it, stay); chooses the first class and recomputes the points;
    // a domain-using class added anew gets a fresh domains record, a new level keeps its
    // domains. Returns the class's
    // record; null, with nothing changed, for a level below 1 or a nameless class (a nameless
    // class would make the document unreadable).
    CharSkillDataPtr AddClass(const QString& cls, std::int32_t level);
    // Forgets the class and chooses the first class again; its domains record stays. The
    // points are not recomputed: the sheet does that once it has told the others. False,
    // with nothing changed, when the character does not have the class.
    bool RemoveClass(const QString& cls);

    // --- Skill points ----------------------------------------------------------------------
    // Chooses who receives the first-level bonus; run before the points are computed.
    void SelectFirstClass();
    // Recomputes the race's and every class's points into their records and the total.
    void CalcSkillPoints();
    // Recomputes one class's points; a record without its place in Classes() gets 0.
    void CalcPointsForClass(const QString& cls);
    void CalcPointsForRace();
    // The race's and the classes' points together, as last computed.
    std::int32_t TotalPoints() const { return totalPoints_; }
    std::int32_t GetIntModForSkillPoints() const;
    std::int32_t GetTotalHD() const;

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
    // Whether a taken feat makes the skill a class skill: the feats sheet's test, which the
    // sheet installs; none without it.
    std::function<bool(const QString& skill, const QString& race, const QString& cls)>
        featClassSkill;
    bool FeatMakesClassSkill(const QString& skill, const QString& race, const QString& cls) const;
    // A racial skill of the race, a class skill of one of the classes, or one a feat grants.
    bool IsCharSkill(const QString& skill) const;

    // --- Unsaved changes -------------------------------------------------------------------
    bool Changed() const { return changed_; }
    // The one way an edit, anywhere, records that the character has unsaved changes.
    void MarkAsChanged() { changed_ = true; }
    // A completed save, or a character just built or read, has none.
    void ClearChanged() { changed_ = false; }

    // --- Tables shared with the skill drawer and the option sheets -------------------------
    // Who receives the first-level bonus: "race", a class's name, or "" for nobody.
    QString FirstClass;
    // Class name to the class's pool; the drawer holds the same records.
    fw::Dictionary<CharSkillDataPtr> charSkillPoints;
    // The race's pool: the racial hit dice in level; the drawer's race record.
    CharSkillDataPtr raceSkillPoints;
    // Class name to the domains chosen for it; the domains sheet's table.
    std::shared_ptr<fw::Dictionary<DomainDataPtr>> CWDomainData;
    // Skill name to whether it is one of the Expert's chosen class skills; the expert-skills
    // sheet's table.
    std::shared_ptr<fw::Dictionary<bool>> ExpertSkills;
    // The feats taken, their chosen skills and Skill Focus bonuses; the feats sheet's record.
    std::shared_ptr<CharacterFeats> Feats;

private:
    QString name_;
    QString type_;
    QString race_;
    int size_ = 0;
    QString hitDice_;
    std::array<QString, 6> scores_;
    QString modifier_;
    QStringList classes_;
    std::int32_t totalPoints_ = 0;
    bool changed_ = false;
};
