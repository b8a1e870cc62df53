#pragma once

// The feats sheet: shows the character's record of feats (CharacterFeats) modal on its sheet
// and writes the user's ticks, Skill Focus rows and skill choices into it.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "fw/buttons.h"
#include "fw/decor.h"
#include "fw/dictionary.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fw/window.h"
#include "sheet/characterfeats.h"

class CharacterWdw;

class featWdw : public fw::Window {
public:
    // Built hidden, listing the feats of the shown sources (only "SRD" at first).
    explicit featWdw(CharacterWdw& parent);
    ~featWdw() override;

    // The record the sheet shows: the character's own.
    CharacterFeats& Model() { return *feats_; }
    const CharacterFeats& Model() const { return *feats_; }

private:
    std::shared_ptr<CharacterFeats> feats_;

public:
    // The record's members under the sheet's own names.
    fw::Dictionary<std::int32_t>& FocusSkills;
    fw::Dictionary<bool>& featValue;
    QString& mercantileFeatSkill;
    QString& artistFeatSkill;
    QString& EducationFeatSkillOne;
    QString& EducationFeatSkillTwo;
    fw::Dictionary<bool>& sourcesBool;

    // What the skill pop-up offers: 0 every skill (for Add), 2 the Artist crafts, 3 the
    // Education knowledge skills.
    std::int32_t PopupUse = 0;
    // During an Artist choice: the refill's own Change notification has been seen.
    bool flag = false;
    CharacterWdw& parentWindow;
    QStringList sources;
    std::int32_t worldFeatCheckCount = 0;
    std::vector<fw::CheckBox*> WFC;

    fw::Listbox* featList = nullptr;
    fw::PopupMenu* SkillListPop = nullptr;
    fw::PushButton* AddBtn = nullptr;
    fw::PushButton* CloseBtn = nullptr;
    fw::StaticText* MsgText = nullptr;
    fw::Separator* Separator1 = nullptr;
    // The hidden template of the source check boxes (index 0) and the boxes made from it.
    fw::ControlArray<fw::CheckBox> WorldFeats;

    // Rebuilds the list from the record: the shown sources' feats and the Skill Focus rows,
    // sorted.
    void UpdateFeatList();
    // Fills the skill pop-up with every skill and selects the first.
    void UpdateSkillList();
    void AddSource(const QString& name);
    // Gives a skill its two Skill Focus rows at the end of the list; nothing when it has them.
    void AddFocusSkill(const QString& skill);

    // --- Queries of the record ---------------------------------------------------------------
    std::int32_t GetModiferForSkill(const QString& skill) const;
    // Whether the taken feats make the skill a class skill (Education: every Knowledge).
    bool Feats_IsClassSkill(const QString& skill, const QString& race, const QString& cls) const;
    // Every taken feat, hidden sources included, in the order first recorded.
    QStringList GetSelectedFeats() const;

    // --- The "Feat:" line --------------------------------------------------------------------
    QString GetFeatsStringForSave() const;
    // Reads the line's value into the record and shows it.
    void SetFeatsFromFile(const QString& value);

    // --- Handlers ----------------------------------------------------------------------------
    bool featList_CellClick(int row, int column, int x, int y);
    void featList_MouseMove(int row, int x, int y);
    void SkillListPop_Change();
    void AddBtn_Action();
    void WorldFeats_Action(fw::CheckBox* box);
    void CloseBtn_Action();

private:
    void SetForArtistFeat();
    void SetForEducationFeat();
    // Starts a choice: empties the pop-up for its candidates and disables the list, Add and
    // Close until the picks are made.
    void StartChoice(std::int32_t use, const QString& message);
    void EndChoice();
};
