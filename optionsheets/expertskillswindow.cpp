#include "optionsheets/expertskillswindow.h"

#include "fw/text.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"

ExpertSkillsWindow::ExpertSkillsWindow(CharacterWdw& parent,
                                       std::shared_ptr<fw::Dictionary<bool>> expertSkills)
    : fw::Window(fw::WindowKind::Sheet), expertSkills(std::move(expertSkills)), parent(parent) {
    SetCloseBox(false);
    Resize(225, 300);
    ExpSkillList = Make<fw::Listbox>("ExpSkillList", 1);
    ExpSkillList->SetBounds(20, 14, 185, 234);
    ExpSkillList->SetLocks(fw::LockLeft | fw::LockTop | fw::LockRight | fw::LockBottom);
    ExpSkillList->SetHeadings({"Expert Skills (10)"});
    ExpSkillList->SetHeadingVisible(true);
    ExpSkillList->SetMultipleSelection(true);
    ExpSkillList->SetHeadingSortEnabled(false);
    SkillCountText = Make<fw::StaticText>("SkillCountText", "Skill Count");
    SkillCountText->SetBounds(20, 260, 93, 20);
    SkillCountText->SetTextColor(QColor(0xFF, 0, 0));
    CloseBtn = Make<fw::PushButton>("CloseBtn", "Close");
    CloseBtn->SetBounds(125, 260, 80, 20);
    CloseBtn->SetLocks(fw::LockRight | fw::LockBottom);
    CloseBtn->SetDefault(true);
    SetResizable(225, 180, 300, 500);

    CloseBtn->Action = [this] { CloseBtn_Action(); };
    UpdateSkillList();
}

ExpertSkillsWindow::~ExpertSkillsWindow() = default;

void ExpertSkillsWindow::UpdateSkillList() {
    QStringList names;
    Skills::GetSkillStringArray(names);
    ExpSkillList->DeleteAllRows();
    ESCount = 0;
    for (const QString& name : names) {
        const int row = ExpSkillList->AddRow(name);
        if (!expertSkills->HasKey(name)) {
            expertSkills->SetValue(name, false);
        } else if (expertSkills->Value(name)) {
            ExpSkillList->SetSelected(row, true);
            ++ESCount;
        }
    }
    SkillCountText->SetText(fw::Str(ESCount));
}

void ExpertSkillsWindow::CloseBtn_Action() {
    Hide();
    parent.SkillWindowRelist();
}
