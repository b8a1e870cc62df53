#pragma once

// The feats sheet: shows a character's record of feats (CharacterFeats) modal on its sheet
// and hands the user's ticks, Skill Focus rows and skill choices to the character.

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "charactermodel/character.h"
#include "charactermodel/characterfeats.h"
#include "fw/buttons.h"
#include "fw/control.h"
#include "fw/decor.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fw/window.h"

class featWdw : public fw::Window {
public:
    // Built hidden, listing the feats of the shown sources (only "SRD" at first).
    explicit featWdw(Character& character);
    ~featWdw() override;

    fw::Listbox* featList = nullptr;
    fw::PopupMenu* SkillListPop = nullptr;
    fw::PushButton* AddBtn = nullptr;
    fw::PushButton* CloseBtn = nullptr;
    fw::StaticText* MsgText = nullptr;
    fw::Separator* Separator1 = nullptr;
    // The hidden template of the source check boxes (index 0) and the boxes made from it, one
    // per source from index 1.
    fw::ControlArray<fw::CheckBox> WorldFeats;

    // Rebuilds the list from the record: the shown sources' feats and the Skill Focus rows,
    // sorted.
    void UpdateFeatList();
    // Fills the skill pop-up with every skill and selects the first.
    void UpdateSkillList();
    void AddSource(const QString& name);
    // Gives a skill its two Skill Focus rows at the end of the list; nothing when it has them.
    void AddFocusSkill(const QString& skill);

    // --- Handlers ----------------------------------------------------------------------------
    bool featList_CellClick(int row, int column, int x, int y);
    void featList_MouseMove(int row, int x, int y);
    // Space ticks or clears the selected row.
    bool featList_KeyDown(const QString& key);
    void SkillListPop_Change();
    void AddBtn_Action();
    void WorldFeats_Action(fw::CheckBox* box);
    void CloseBtn_Action();

protected:
    // A feat whose choice a sub-skill edit cleared asks for a skill again.
    void Event_Showing() override;

private:
    // What the skill pop-up offers, and what a pick in it is for.
    enum class PopupUse {
        SkillFocus,  // every skill, for Add
        ArtistCraft,
        EducationKnowledge,
    };

    // Shows the record again: the source boxes and the list.
    void ShowFeats();
    // An edit of the sheet's own, which it shows itself.
    void Edit(const std::function<void()>& edit);
    // Starts Artist's or Education's choice when it has enough to offer; else says why, and
    // false.
    bool SetForArtistFeat();
    bool SetForEducationFeat();
    // Starts a choice of picks from candidates: fills the pop-up with them and disables the
    // list, Add and Close until the picks are made. With fewer candidates than picks, beeps and
    // says tooFew instead, and false.
    bool StartChoice(PopupUse use, const QStringList& candidates, qsizetype picks,
                     const QString& tooFew, const QString& prompt);
    void EndChoice();

    Character& character_;
    PopupUse popupUse_ = PopupUse::SkillFocus;
    // During an Artist choice: the refill's own Change notification has been seen.
    bool artistRefillSeen_ = false;
    QMetaObject::Connection watching_;
    bool editing_ = false;
};
