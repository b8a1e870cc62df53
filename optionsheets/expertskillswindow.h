#pragma once

// The expert-skills sheet: the class skills a character chose for the Expert class.

#include <QString>
#include <cstdint>
#include <memory>

#include "fw/buttons.h"
#include "fw/dictionary.h"
#include "fw/listbox.h"
#include "fw/textcontrols.h"
#include "fw/window.h"

class CharacterWdw;

class ExpertSkillsWindow : public fw::Window {
public:
    // expertSkills is the sheet's own table, edited in place.
    ExpertSkillsWindow(CharacterWdw& parent, std::shared_ptr<fw::Dictionary<bool>> expertSkills);
    ~ExpertSkillsWindow() override;

    std::shared_ptr<fw::Dictionary<bool>> expertSkills;
    CharacterWdw& parent;
    std::int32_t ESCount = 0;

    fw::Listbox* ExpSkillList = nullptr;
    fw::StaticText* SkillCountText = nullptr;
    fw::PushButton* CloseBtn = nullptr;

    // Lists every skill name again, the chosen ones selected, and shows their number.
    void UpdateSkillList();

private:
    void CloseBtn_Action();
};
