#pragma once

// The skill drawer: a floating window beside its character sheet that spends the race's and
// each class's skill points as ranks.

#include <QString>
#include <QStringList>
#include <memory>

#include "fw/buttons.h"
#include "fw/dictionary.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fw/window.h"
#include "rules/charrecords.h"
#include "rules/records.h"

class CharacterWdw;

class SkillDrawer : public fw::Window {
public:
    // Built hidden, beside parent and as high as it, with every skill of the rules listed.
    explicit SkillDrawer(CharacterWdw& parent);
    ~SkillDrawer() override;

    fw::Dictionary<SkillPtr> masterSkillList;
    fw::Dictionary<CharSkillDataPtr> classSkillPoints;
    CharSkillDataPtr raceInfo;
    QString race;
    // The name of every skill that takes sub-skills, each followed by ";".
    QString FolderNames;
    double maxRanks = 0.0;
    CharacterWdw& parentWindow;
    CharSkillDataPtr currentCSD;

    fw::Listbox* SkillList = nullptr;
    fw::StaticText* StaticText1 = nullptr;
    fw::PopupMenu* ClassPopup = nullptr;
    fw::StaticText* PointsText = nullptr;
    fw::LittleArrows* PointsModifiers = nullptr;
    fw::PushButton* ZeroBtn = nullptr;

    void LoadAllSkills();
    void ShowMyself(bool show);

    // Makes csd (the sheet's own record) the race's pool and shows race as row 0.
    void SetRace(const QString& name, const CharSkillDataPtr& csd);
    // Notices of the sheet's classes and points; the pools' display follows with spending.
    void NewClass(const QString& cls, const CharSkillDataPtr& csd);
    void RemoveClass(const QString& cls);
    void RaceUpdated();
    void ClassUpdated(const QString& cls);
    // The character's ranks in the skill over every pool.
    double TotalRanksForSkill(const QString& skill) const;
    void Relist();
    void SubSkillsChanged(const QStringList& added, const QStringList& removed);
    // The body of the document's Skill line, from the character's pools.
    QString GetSkillStringForSave() const;
    // Reads a Skill line into the character's pools and shows the race's.
    void SetSkillsFromFile(const QString& value);

private:
    void SkillList_Open();
};
