#pragma once

// The expert-skills sheet: the class skills a character chose for the Expert class.

#include <QString>
#include <cstdint>
#include <memory>

#include "charactermodel/character.h"
#include "fw/buttons.h"
#include "fw/listbox.h"
#include "fw/textcontrols.h"
#include "fw/window.h"
#include "fwcore/dictionary.h"

class ExpertSkillsWindow : public fw::Window {
public:
    explicit ExpertSkillsWindow(Character& character);
    ~ExpertSkillsWindow() override;

    Character& character;
    std::int32_t ESCount = 0;

    fw::Listbox* ExpSkillList = nullptr;
    fw::StaticText* SkillCountText = nullptr;
    fw::PushButton* CloseBtn = nullptr;

    // Lists every skill name again, the chosen ones selected, and shows their number; Close
    // is enabled only while ten or fewer are chosen.
    void UpdateSkillList();

    // A click on a row chooses its skill, or unchooses a chosen one; the list itself changes
    // its selection no other way, so the count and the table agree with what it shows.
    bool ExpSkillList_CellClick(int row, int column, int x, int y);
    void ExpSkillList_Change();

private:
    void CloseBtn_Action();
};
