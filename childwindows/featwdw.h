#pragma once

// The feats sheet: shows a character's record of feats (CharacterFeats) modal on its sheet
// and hands the user's ticks, Skill Focus rows and skill choices to the character.

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "charactermodel/character.h"
#include "charactermodel/characterfeats.h"
#include "fw/buttons.h"
#include "fw/decor.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fw/window.h"
#include "fwcore/dictionary.h"

class featWdw : public fw::Window {
public:
    // Built hidden, listing the feats of the shown sources (only "SRD" at first).
    explicit featWdw(Character& character);
    ~featWdw() override;

    Character& character;
    // The character's record of feats, which the sheet shows; edits go through the character.
    const CharacterFeats& Model() const { return character.Feats(); }

    // The record's members under the sheet's own names.
    const fw::Dictionary<std::int32_t>& FocusSkills;
    const fw::Dictionary<bool>& featValue;
    const QString& mercantileFeatSkill;
    const QString& artistFeatSkill;
    const QString& EducationFeatSkillOne;
    const QString& EducationFeatSkillTwo;
    const fw::Dictionary<bool>& sourcesBool;

    // What the skill pop-up offers: 0 every skill (for Add), 2 the Artist crafts, 3 the
    // Education knowledge skills.
    std::int32_t PopupUse = 0;
    // During an Artist choice: the refill's own Change notification has been seen.
    bool flag = false;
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
    // Every taken feat, hidden sources included, in the order first recorded.
    QStringList GetSelectedFeats() const;
    QString GetFeatsStringForSave() const;

    // --- Handlers ----------------------------------------------------------------------------
    bool featList_CellClick(int row, int column, int x, int y);
    void featList_MouseMove(int row, int x, int y);
    // Space ticks or clears the selected row.
    bool featList_KeyDown(const QString& key);
    void SkillListPop_Change();
    void AddBtn_Action();
    void WorldFeats_Action(fw::CheckBox* box);
    void CloseBtn_Action();

private:
    // Shows the record again: the source boxes and the list.
    void ShowFeats();
    // An edit of the sheet's own, which it shows itself.
    void Edit(const std::function<void(CharacterFeats&)>& edit, bool unsaved = true);
    void SetForArtistFeat();
    void SetForEducationFeat();
    // Starts a choice: empties the pop-up for its candidates and disables the list, Add and
    // Close until the picks are made.
    void StartChoice(std::int32_t use, const QString& message);
    void EndChoice();

    QMetaObject::Connection watching_;
    bool editing_ = false;
};
