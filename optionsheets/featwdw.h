#pragma once

// The feats sheet: the character's whole record of feats, shown modal on its sheet.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "fw/buttons.h"
#include "fw/decor.h"
#include "fw/dictionary.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fw/window.h"

class CharacterWdw;

class featWdw : public fw::Window {
public:
    // Built hidden, listing the feats of the shown sources (only "SRD" at first).
    explicit featWdw(CharacterWdw& parent);
    ~featWdw() override;

    // Skill to its Skill Focus bonus: 0, 3, 10 or 13.
    fw::Dictionary<std::int32_t> FocusSkills;
    std::int32_t PopupUse = 0;
    bool flag = false;
    QString mercantileFeatSkill;
    QString artistFeatSkill;
    // Row text (a feat, or a Skill Focus row) to whether it is taken.
    fw::Dictionary<bool> featValue;
    CharacterWdw& parentWindow;
    QString EducationFeatSkillOne;
    QString EducationFeatSkillTwo;
    QStringList sources;
    std::int32_t worldFeatCheckCount = 0;
    fw::Dictionary<bool> sourcesBool;
    std::vector<fw::CheckBox*> WFC;

    fw::Listbox* featList = nullptr;
    fw::PopupMenu* SkillListPop = nullptr;
    fw::PushButton* AddBtn = nullptr;
    fw::PushButton* CloseBtn = nullptr;
    fw::StaticText* MsgText = nullptr;
    fw::Separator* Separator1 = nullptr;
    // The hidden template of the source check boxes (index 0) and the boxes made from it.
    fw::ControlArray<fw::CheckBox> WorldFeats;

    void UpdateFeatList();
    void UpdateSkillList();
    void AddSource(const QString& name);

    // Whether the taken feats make the skill a class skill (Education: every Knowledge).
    bool Feats_IsClassSkill(const QString& skill, const QString& race, const QString& cls) const;
    // Every taken feat, hidden sources included, in the order first recorded.
    QStringList GetSelectedFeats() const;

private:
    void WorldFeats_Action(fw::CheckBox* box);
    void CloseBtn_Action();

public:
    // The modifier the taken feats give the skill; none are counted here.
    std::int32_t GetModiferForSkill(const QString& skill) const;
};
