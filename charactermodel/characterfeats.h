#pragma once

// A character's feats, apart from any window: which feats are taken, the Skill Focus and Epic
// Skill Focus bonuses per skill, the skills chosen for Artist, Education and Mercantile
// Background, and which feat sources are shown. The feats sheet shows it and writes it; the
// skill totals ask it for each skill's feat modifier; the "Feat:" line is written from it and
// read into it.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "fwcore/dictionary.h"

class CharacterFeats {
public:
    // The feats sheet's rows of a skill's Skill Focus and Epic Skill Focus.
    static QString FocusRow(const QString& skill);
    static QString EpicFocusRow(const QString& skill);

    // "SRD" shown, every other source of the rules hidden; nothing taken.
    CharacterFeats();

    // --- State -------------------------------------------------------------------------------
    // Skill to its Skill Focus bonus: 0 (neither row ticked), 3 (Skill Focus), 10 (Epic Skill
    // Focus) or 13 (both). A skill in it has its two rows on the sheet.
    fw::Dictionary<std::int32_t> FocusSkills;
    // Row text (a feat, or a Skill Focus row) to whether it is taken, in the order first
    // recorded; a feat never ticked has no entry. Entries stay when a source is hidden.
    fw::Dictionary<bool> featValue;
    QString mercantileFeatSkill;
    QString artistFeatSkill;
    QString EducationFeatSkillOne;
    QString EducationFeatSkillTwo;
    // The sources as the rules list them, "" first; empty when no feat names one.
    QStringList sources;
    // Source to whether its feats are listed and count.
    fw::Dictionary<bool> sourcesBool;

    // --- Queries -----------------------------------------------------------------------------
    // Whether the sheet lists the feat: the rules hold it, it is no Skill Focus feat, and its
    // source is shown (a source without a check box of its own counts as shown).
    bool IsListed(const QString& feat) const;
    // The bonuses the taken, listed feats give the skill ("Knowledge(Arcana)"), circumstantial
    // ones left out, plus its Skill Focus bonus.
    std::int32_t GetModiferForSkill(const QString& skill) const;
    // Education taken makes every Knowledge skill a class skill, whatever its source shows.
    bool Feats_IsClassSkill(const QString& skill) const;
    // Every taken entry, hidden sources included, in the order first recorded.
    QStringList GetSelectedFeats() const;

    // --- The sheet's rows --------------------------------------------------------------------
    struct Row {
        QString text;
        bool ticked = false;
    };
    // The listed feats in the rules' order, then the two Skill Focus rows of each skill, not
    // sorted.
    std::vector<Row> ListRows() const;

    // --- Edits -------------------------------------------------------------------------------
    // A row's box was ticked or cleared: its entry, and for a Skill Focus row the skill's bonus.
    void SetRowTicked(const QString& row, bool ticked);
    // Gives a skill its two Skill Focus rows, neither taken. False, with nothing changed, for
    // an empty name or a skill that has them.
    bool AddFocusSkill(const QString& skill);
    void SetSourceShown(const QString& source, bool shown);
    // Drops the Skill Focus rows of sub-skills the rules no longer hold ("Perform(Sing)"), as
    // the points spent on them go back. True when one of them was taken.
    bool ForgetSkills(const QStringList& removed);

    // --- The "Feat:" line --------------------------------------------------------------------
    // The line's body: each taken entry in the sheet's order (case ignored), followed by a
    // TAB. Artist and Mercantile Background carry their skill in brackets, Education its two
    // skills joined by ";". Blanks stay blanks; the document writes them as "_".
    QString FeatLineBody() const;
    // Applies a "Feat:" line's value (the whole line is accepted too) on top of what is
    // recorded, and shows the source of every feat it takes. Empty items, bare Skill Focus
    // names and Skill Focus items of skills the rules do not hold record nothing; an item
    // read twice counts once.
    void ReadFeatLine(const QString& value);

private:
    // Turns the Skill Focus (3) or Epic Skill Focus (10) part of a skill's bonus on or off.
    void SetFocusBonus(const QString& skill, std::int32_t part, bool on);
};
