#pragma once

// The skill drawer: a floating window beside its character sheet that spends the race's and
// each class's skill points as ranks. The pools and their rules are a SkillAllocation; the
// drawer lists the skills, shows one pool at a time and steps it.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>
#include <memory>

#include "fw/buttons.h"
#include "fw/dictionary.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fw/window.h"
#include "rules/charrecords.h"
#include "rules/records.h"
#include "skills/skillallocation.h"

class CharacterWdw;

class SkillDrawer : public fw::Window {
public:
    // Built hidden, beside parent and as high as it, with every skill of the rules listed.
    explicit SkillDrawer(CharacterWdw& parent);
    ~SkillDrawer() override;

    CharacterWdw& parentWindow;
    // The pools and the rules that spend them.
    SkillAllocation allocation;
    // The allocation's tables, by the names the rest of the character uses.
    fw::Dictionary<SkillPtr>& masterSkillList = allocation.masterSkillList;
    fw::Dictionary<CharSkillDataPtr>& classSkillPoints = allocation.classSkillPoints;
    CharSkillDataPtr& raceInfo = allocation.raceInfo;
    QString& race = allocation.race;
    // The name of every skill that takes sub-skills, each followed by ";".
    QString FolderNames;
    // The character cap of the selected skill, as last worked out.
    double maxRanks = 0.0;
    // The pool the arrows spend: the one the pop-up showed at the last relist.
    CharSkillDataPtr currentCSD;

    fw::Listbox* SkillList = nullptr;
    fw::StaticText* StaticText1 = nullptr;
    fw::PopupMenu* ClassPopup = nullptr;
    fw::StaticText* PointsText = nullptr;
    fw::LittleArrows* PointsModifiers = nullptr;
    fw::PushButton* ZeroBtn = nullptr;

    // --- Controls --------------------------------------------------------------------------
    void SkillList_Change();
    void SkillList_ExpandRow(int row);
    bool SkillList_CompareRows(int row1, int row2, int column, int& result);
    void ClassPopup_Change();
    // One point, or five with Alt or Shift held at the click.
    void PointsModifiers_Up();
    void PointsModifiers_Down();
    // Takes back every point of every pool.
    void ZeroBtn_Action();

    void LoadAllSkills();
    // Widens the name column to the longest name the list can show, and the drawer with it.
    void FitNameColumn();
    void ShowMyself(bool show);

    // --- The sheet's notices ---------------------------------------------------------------
    // Makes csd (the sheet's own record) the race's pool and shows race as row 0.
    void SetRace(const QString& name, const CharSkillDataPtr& csd);
    // Keeps csd (the sheet's own record) as the class's pool; a new class gets a row.
    void NewClass(const QString& cls, const CharSkillDataPtr& csd);
    void RemoveClass(const QString& cls);
    void RaceUpdated();
    void ClassUpdated(const QString& cls);
    // Points spent on removed sub-skills go back; added ones get 0 points in every pool.
    void SubSkillsChanged(const QStringList& added, const QStringList& removed);

    // --- Ranks -----------------------------------------------------------------------------
    // Sets maxRanks for the selected skill; 0 when that fails, which refuses every Up step.
    void CalcMaxRanks();
    // The character's ranks in the skill over every pool.
    double TotalRanksForSkill(const QString& skill) const;
    // Every skill's ranks, a skill with sub-skills once per sub-skill; null on failure.
    std::shared_ptr<fw::Dictionary<double>> GetRanksForAllSkill() const;

    // --- Display ---------------------------------------------------------------------------
    // Brings the list up to date for the pool the pop-up shows; with none shown, disables it.
    void Relist();
    // While one lives, the drawer's relists wait and one runs as it goes (unless an exception
    // is on its way): reading a document chooses the type, the race and the pools one after
    // another, each of which would relist.
    class HeldRelists {
    public:
        explicit HeldRelists(SkillDrawer& drawer);
        ~HeldRelists();
        HeldRelists(const HeldRelists&) = delete;
        HeldRelists& operator=(const HeldRelists&) = delete;

    private:
        SkillDrawer& drawer_;
        int exceptions_;
    };
    // "Points left = " and what the pool has not spent.
    void DisplayPoints(const charSkillData& csd);
    // DisplayPoints of the pool the pop-up shows, if any: the sheet calls it whenever the
    // character's points change.
    void ShowPointsLeft();
    // The ranks the shown pool bought of the row's skill, full or halved.
    void DisplayRanksForClass(int row, const QString& skill, bool full);
    void DisplayAllRanksForClass();
    // The row's total ranks over every pool.
    void DisplayRanksForChar(int row, const QString& skill);
    // The body of the document's Skill line, from the character's pools.
    QString GetSkillStringForSave() const;
    // Reads a Skill line into the character's pools and shows the race's.
    void SetSkillsFromFile(const QString& value);

protected:
    void Event_Showing() override;

private:
    // Lists the rows again if a change came while the drawer was hidden.
    void CatchUp();
    bool relistPending_ = false;
    int held_ = 0;  // HeldRelists alive
    void SkillList_Open();
    // The shown pool's points on the skill; kNoEntry when it has no entry for it.
    static constexpr double kNoEntry = std::numeric_limits<double>::quiet_NaN();
    double ShownPoints(const QString& skill) const;
    // DisplayRanksForClass given the points, and DisplayAllRanksForClass for one row.
    void ShowRanksForClass(int row, double points, bool full);
    void DisplayRowRanksForClass(int row, const QString& skill, const SkillAllocation::Shown& pool);
    // The pool the pop-up shows, as the steps see it.
    SkillAllocation::Shown ShownPool() const;
    // The arrows act on a selected skill of an enabled list.
    void EnableArrows();
    void StepPoints(bool up);
};
