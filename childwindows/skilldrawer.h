#pragma once

// The skill drawer: a floating window beside its character sheet that spends the race's and
// each class's skill points as ranks. It shows a character's pools, one at a time, and hands
// the arrows' steps to the character; whatever changes the character, it shows again.

#include <QColor>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

#include "charactermodel/character.h"
#include "fw/buttons.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fw/window.h"
#include "fwcore/dictionary.h"
#include "rules/records.h"

class SkillDrawer : public fw::Window {
public:
    // Built hidden, in the character's colour, with every skill of the rules listed.
    SkillDrawer(Character& character, const QColor& colour);
    ~SkillDrawer() override;

    fw::Listbox* SkillList = nullptr;
    fw::StaticText* StaticText1 = nullptr;
    fw::PopupMenu* ClassPopup = nullptr;
    fw::StaticText* PointsText = nullptr;
    fw::LittleArrows* PointsModifiers = nullptr;
    fw::PushButton* ZeroBtn = nullptr;

    // --- Controls --------------------------------------------------------------------------
    void SkillList_Change();
    void SkillList_ExpandRow(int row);
    // On the selected skill, + or = and Right spend a point as the up arrow does, - and Left
    // take one back; Shift moves five. True when the key stepped.
    bool SkillList_KeyDown(const QString& key);
    bool SkillList_CompareRows(int row1, int row2, int column, int& result);
    void ClassPopup_Change();
    // One point, or five with Alt or Shift held at the click.
    void PointsModifiers_Up();
    void PointsModifiers_Down();
    // Takes back every point of every pool.
    void ZeroBtn_Action();

    void ShowMyself(bool show);
    // Keeps the drawer beside the sheet, its whole window within the screen's usable area:
    // now, and each time it shows or widens; the sheet asks again when it moves.
    void StandBeside(const fw::Window& sheet);
    void PlaceBesideSheet();
    // Widens the name column (and the drawer) for sub-skills the rules gained, if they need it.
    void SubSkillsAdded(const QStringList& names);

    // --- Display ---------------------------------------------------------------------------
    // Brings the list up to date for the pool the pop-up shows; with none shown, disables it.
    void Relist();

protected:
    void Event_Showing() override;

private:
    void LoadAllSkills();
    // Widens the name column to the longest of the names (and sub-skills' rows), the drawer
    // with it, within the screen.
    void FitNameColumn(const QStringList& names, const QStringList& subSkills);
    // The pop-up's rows again from the character's race and classes, the shown pool kept.
    void ShowPools();
    // Shows what the character's change touched; a hidden drawer lists its rows once shown.
    void ShowCharacter(Character::Parts parts);
    // Lists the rows again if a change came while the drawer was hidden.
    void CatchUp();
    void SkillList_Open();
    // The pool the pop-up shows, as the character names it.
    Character::PoolName ShownPool() const;
    // The character's ranks as the shown pool shows them, worked out when first needed after
    // a change.
    const Character::RanksView& Ranks();
    // "Points left = " and what the shown pool has not spent.
    void ShowPointsLeft();
    // The row's Class cell (the ranks the shown pool bought) and Total cell (the character's
    // ranks over every pool).
    void ShowRanksForClass(int row, double ranks);
    void ShowRanksForChar(int row, double ranks);
    // The arrows act on a selected skill of an enabled list.
    void EnableArrows();
    void StepPoints(bool up);
    // Relist, the character's ranks in every row written again only when ranks is true.
    void RelistRows(bool ranks);

    Character& character_;
    // Every skill of the rules by name, as listed; a skill that takes sub-skills once.
    fw::Dictionary<SkillPtr> masterSkillList_;
    QMetaObject::Connection watching_;
    std::optional<Character::RanksView> ranks_;
    const fw::Window* sheet_ = nullptr;
    // The name column's width as last fitted.
    int nameWidth_ = 0;
    bool relistPending_ = false;
    // The rows show the character's ranks as they are: showing another pool need not work
    // them out again. Any change told but the drawer's own steps (which show their row) may
    // have changed them.
    bool ranksShown_ = false;
    // A step of the drawer's own: it shows its row itself.
    bool stepping_ = false;
    bool showingPools_ = false;
};
