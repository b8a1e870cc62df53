#pragma once

// The one window in which the user edits the sub-skills of every skill that takes them. Edits
// stay pending until Update saves them (or, with Auto Update ticked, until another skill is
// chosen); saving rewrites the sub-skills file and tells every open character.

#include <QString>
#include <cstdint>
#include <vector>

#include "fw/buttons.h"
#include "fw/listbox.h"
#include "fw/window.h"
#include "rules/skills.h"

class SubSkillWindow : public fw::Window, public Skills::SubSkillsView {
public:
    // Visible from the start, its top edge at 120.
    SubSkillWindow();
    ~SubSkillWindow() override;

    // The number of the next new row; it keeps counting across skills and saves.
    std::int32_t NewItemInteger = 0;
    // The right list holds edits that are not saved yet.
    bool updated = false;
    // The skill whose sub-skills the right list shows; "" when none is chosen.
    QString prevMother;

    fw::Listbox* SkillList = nullptr;
    fw::Listbox* SubSkillList = nullptr;
    fw::PushButton* NewBtn = nullptr;
    fw::PushButton* RemoveBtn = nullptr;
    fw::CheckBox* AutoUpdateRadio = nullptr;
    fw::PushButton* UpdateBtn = nullptr;

    void SkillList_Change();
    void SubSkillList_Change();
    bool SubSkillList_KeyDown(const QString& key);
    void SubSkillList_CellTextChange(int row, int column);
    void SubSkillList_Sorted(const std::vector<int>& from);
    void NewBtn_Action();
    void RemoveBtn_Action();
    void UpdateBtn_Action();
    void Event_EnableMenuItems() override;
    bool SkillsNewSubSkill_MenuAction();
    bool SkillsUpdate_MenuAction();
    bool SkillsAutoUpdate_MenuAction();

    // Appends every skill that takes sub-skills to the left list; the loader calls it once.
    void Relist() override;
    // Saves the right list's rows as mother's sub-skills, their names trimmed; a row edited in
    // place since it was shown or saved renames the sub-skill it showed. A row whose name
    // the files could not carry back is refused with a message, and the edits stay pending:
    // false then. So do they, nothing changed, when the sub-skills file cannot be written; and
    // choosing another skill then asks whether to keep them (staying on this skill) or drop
    // them, whatever Auto Update says.
    bool DoUpdate(const QString& mother);
    // Adds "subskill " and the next number as a row and opens it for editing.
    void NewSubSkill();

protected:
    // Closing only hides the window, pending edits and all, until the application quits.
    bool Event_CancelClose(bool appQuitting) override;

private:
    void AddMenuHandlers();
    void MarkPending();
    // Removes the row and its saved name.
    void RemoveSubSkillRow(int row);
    // Chooses the skill again whose refused edits the right list still shows.
    void KeepPreviousSkill();
    // Whether pending edits that could not be saved are kept, the user asked when the file
    // refused them.
    bool KeepsEdits();

    bool keepingPrevious_ = false;
    // The pending edits' last save failed to write the file.
    bool notWritten_ = false;
    // Beside each row of the right list, in its order: the name the rules hold for the
    // sub-skill it shows, or "" for a row New added. A row whose name differs is a rename.
    std::vector<QString> savedNames_;
};
