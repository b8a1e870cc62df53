#pragma once

// A character's feats, apart from any window: which feats are taken, the Skill Focus and Epic
// Skill Focus bonuses per skill, the skills chosen for Artist, Education and Mercantile
// Background, and which feat sources are shown. Its state changes only through its actions,
// which keep its rules: Artist holds one craft, Education two different Knowledge skills, and
// a skill's Skill Focus bonus follows its two rows. The character owns one and hands it out
// read-only; the feats sheet shows it, the skill totals ask it for each skill's feat modifier,
// and the "Feat:" line is written from it and read into it.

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
    const fw::Dictionary<std::int32_t>& FocusSkills() const { return focusSkills_; }
    // Whether a row (a feat, or a Skill Focus row) is taken.
    bool Taken(const QString& row) const { return featValue_.Lookup(row, false); }
    const QString& MercantileSkill() const { return mercantileFeatSkill_; }
    const QString& ArtistSkill() const { return artistFeatSkill_; }
    const QString& EducationSkillOne() const { return educationFeatSkillOne_; }
    const QString& EducationSkillTwo() const { return educationFeatSkillTwo_; }
    // The sources as the rules list them, "" first; empty when no feat names one.
    const QStringList& Sources() const { return sources_; }
    // Whether a source's feats are listed and count; a source without a check box of its own
    // counts as shown.
    bool SourceShown(const QString& source) const { return sourcesBool_.Lookup(source, true); }

    // --- Queries -----------------------------------------------------------------------------
    // Whether the sheet lists the feat: the rules hold it, it is no Skill Focus feat, and its
    // source is shown.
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

    // --- Artist's and Education's choices ----------------------------------------------------
    // What a choice may pick: the crafts Artist offers that the rules hold, in their order; every
    // Knowledge sub-skill of the rules.
    static QStringList ArtistCandidates();
    static QStringList EducationCandidates();
    // Ticking the feat starts its choice afresh: the chosen skills are cleared.
    void StartArtistChoice();
    void StartEducationChoice();
    // A pick: Artist's one craft; Education's first skill, then a second that differs from it.
    // False, with nothing changed, for a skill the choice does not offer, a second Education
    // skill equal to the first, and a choice already made.
    bool ChooseArtistSkill(const QString& skill);
    bool ChooseEducationSkill(const QString& skill);
    // Whether the feat is taken and its choice was cleared by a sub-skill the rules dropped:
    // the sheet asks for a skill again, as when the feat is ticked.
    bool ArtistChoiceWanted() const;
    bool EducationChoiceWanted() const;

    // --- Sub-skill edits ---------------------------------------------------------------------
    // The rules' sub-skills were edited: removed holds every name they no longer hold, renamed
    // those of them that were renamed (old name to new). A rename carries Artist's and
    // Education's choices to the new name; any other removal clears a choice that named it.
    // The Skill Focus rows of every removed name go. True when something the document holds
    // changed: a taken row dropped, a choice moved or cleared.
    bool SubSkillsChanged(const std::vector<std::pair<QString, QString>>& renamed,
                          const QStringList& removed);

    // --- The "Feat:" line --------------------------------------------------------------------
    // The line's body: each taken entry in the sheet's order (case ignored), followed by a
    // TAB. Artist and Mercantile Background carry their skill in brackets, Education its two
    // skills joined by ";". Blanks stay blanks; the document writes them as "_".
    QString FeatLineBody() const;
    // Applies a "Feat:" line's value (the whole line is accepted too) on top of what is
    // recorded, and shows the source of every feat it takes. Empty items, bare Skill Focus
    // names and Skill Focus items of skills the rules do not hold record nothing; an item
    // read twice counts once. Returns the Skill Focus items left out for their skill
    // ("Skill Focus[Craft(Painting)]").
    QStringList ReadFeatLine(const QString& value);

private:
    // Turns the Skill Focus (3) or Epic Skill Focus (10) part of a skill's bonus on or off.
    void SetFocusBonus(const QString& skill, std::int32_t part, bool on);

    fw::Dictionary<std::int32_t> focusSkills_;
    // Row text to whether it is taken, in the order first recorded; a feat never ticked has no
    // entry. Entries stay when a source is hidden.
    fw::Dictionary<bool> featValue_;
    QString mercantileFeatSkill_;
    QString artistFeatSkill_;
    QString educationFeatSkillOne_;
    QString educationFeatSkillTwo_;
    QStringList sources_;
    fw::Dictionary<bool> sourcesBool_;
    // A sub-skill edit cleared the choice: the sheet asks again.
    bool artistChoiceWanted_ = false;
    bool educationChoiceWanted_ = false;
};
