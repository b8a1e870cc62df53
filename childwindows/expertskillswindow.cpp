#include "childwindows/expertskillswindow.h"

#include "fwcore/text.h"
#include "rules/skills.h"

ExpertSkillsWindow::ExpertSkillsWindow(Character& c)
    : fw::Window(fw::WindowKind::Sheet), character_(c) {
    SetCloseBox(false);
    Resize(225, 300);
    ExpSkillList = Make<fw::Listbox>("ExpSkillList", 1);
    ExpSkillList->SetBounds(20, 14, 185, 234);
    ExpSkillList->SetLocks(fw::LockLeft | fw::LockTop | fw::LockRight | fw::LockBottom);
    ExpSkillList->SetHeadings({"Expert Skills (" + fw::Str(Character::kExpertSkillLimit) + ")"});
    ExpSkillList->SetHeadingVisible(true);
    ExpSkillList->SetToggleSelection(true);
    ExpSkillList->SetHeadingSortEnabled(false);
    SkillCountText = Make<fw::StaticText>("SkillCountText", "Skill Count");
    SkillCountText->SetBounds(20, 260, 93, 20);
    SkillCountText->SetTextColor(QColor(0xFF, 0, 0));
    CloseBtn = Make<fw::PushButton>("CloseBtn", "Close");
    CloseBtn->SetBounds(125, 260, 80, 20);
    CloseBtn->SetLocks(fw::LockRight | fw::LockBottom);
    CloseBtn->SetDefault(true);
    SetResizable(225, 180, 300, 500);
    ScaleLayout();

    ExpSkillList->CellClick = [this](int row, int column, int x, int y) {
        return ExpSkillList_CellClick(row, column, x, y);
    };
    ExpSkillList->Change = [this] { ExpSkillList_Change(); };
    CloseBtn->Action = [this] { CloseBtn_Action(); };
    UpdateSkillList();
}

ExpertSkillsWindow::~ExpertSkillsWindow() = default;

void ExpertSkillsWindow::UpdateSkillList() {
    QStringList names;
    Skills::GetSkillStringArray(names);
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(names.size()));
    for (const QString& name : names) rows.push_back({name});
    // Every skill again: what the list held stays where it is.
    ExpSkillList->ReplaceAllRows(rows);
    const fw::Dictionary<bool>& chosen = character_.ExpertSkills();
    for (int row = 0; row < names.size(); ++row) {
        if (chosen.Lookup(names[row], false)) ExpSkillList->SetSelected(row, true);
    }
    // The rows' own Change events came before the last row: the count shows as it ends.
    ExpSkillList_Change();
}

bool ExpertSkillsWindow::ExpSkillList_CellClick(int row, int column, int x, int y) {
    (void)column;
    (void)x;
    (void)y;
    const bool chosen = ExpSkillList->Selected(row);
    // The character's windows show the class skills the choice grants at once.
    character_.SetExpertSkill(ExpSkillList->Cell(row, 0), !chosen);
    ExpSkillList->SetSelected(row, !chosen);
    return true;
}

void ExpertSkillsWindow::ExpSkillList_Change() {
    SkillCountText->SetText(fw::Str(character_.ExpertSkillCount()));
    CloseBtn->SetEnabled(character_.ExpertSkillsWithinLimit());
}

void ExpertSkillsWindow::CloseBtn_Action() {
    Hide();
}
