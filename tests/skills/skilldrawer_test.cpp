#include <gtest/gtest.h>

#include "fw/text.h"
#include "sheet/sheettesting.h"
#include "skills/skilldrawer.h"

using sheettesting::SheetTest;

TEST_F(SheetTest, TheDrawerStandsBesideItsSheetAndListsEverySkill) {
    const auto sheet = NewSheet("Aldo", QColor(180, 240, 200));
    const SkillDrawer& drawer = *sheet->skillWdwDrawer;

    EXPECT_EQ(drawer.Kind(), fw::WindowKind::Floating);
    EXPECT_FALSE(drawer.Visible());
    EXPECT_EQ(drawer.Title(), "Skills : Aldo");
    EXPECT_EQ(drawer.Left(), sheet->Left() + sheet->Width() + 2);
    EXPECT_EQ(drawer.Top(), sheet->Top());
    EXPECT_EQ(drawer.Height(), sheet->Height());
    EXPECT_EQ(drawer.Width(), 350);
    EXPECT_EQ(drawer.BackColor(), QColor(180, 240, 200));
    EXPECT_TRUE(drawer.Resizable());
    EXPECT_FALSE(drawer.PointsModifiers->Enabled());
    EXPECT_EQ(drawer.PointsModifiers->Width(), 13);

    // Every skill once, in the table's order; sub-skill skills as collapsed folders.
    std::vector<SkillPtr> skills;
    Skills::GetAllSkills(skills, true);
    ASSERT_EQ(drawer.SkillList->ListCount(), static_cast<int>(skills.size()));
    QString folders;
    for (int r = 0; r < drawer.SkillList->ListCount(); ++r) {
        SCOPED_TRACE(skills[r]->name.toStdString());
        EXPECT_EQ(drawer.SkillList->List(r), skills[r]->name);
        EXPECT_EQ(drawer.SkillList->RowIsFolder(r), skills[r]->subskill);
        EXPECT_FALSE(drawer.SkillList->Expanded(r));
        EXPECT_FALSE(drawer.SkillList->CellBold(r, 0));
        const QString cell = skills[r]->subskill ? "-" : "0";
        EXPECT_EQ(drawer.SkillList->Cell(r, 1), cell);
        EXPECT_EQ(drawer.SkillList->Cell(r, 2), cell);
        if (skills[r]->subskill) folders += skills[r]->name + ";";
    }
    EXPECT_EQ(drawer.FolderNames, folders);
    EXPECT_TRUE(fw::InStr(folders, "Knowledge;") > 0);

    // The race's row leads the pop-up, with nothing shown yet.
    ASSERT_EQ(drawer.ClassPopup->ListCount(), 1);
    EXPECT_EQ(drawer.ClassPopup->List(0), sheet->RacePopup->Text());
    EXPECT_EQ(drawer.ClassPopup->ListIndex(), -1);
}

TEST_F(SheetTest, TheDrawersControlsFollowAResize) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    drawer.Resize(350, 559);
    drawer.Resize(450, 659);
    EXPECT_EQ(QRect(drawer.SkillList->Left(), drawer.SkillList->Top(), drawer.SkillList->Width(),
                    drawer.SkillList->Height()),
              QRect(25, 19, 401, 521));
    EXPECT_EQ(drawer.ClassPopup->Left(), 75);
    EXPECT_EQ(drawer.ClassPopup->Top(), 553);
    EXPECT_EQ(drawer.PointsText->Top(), 588);
    EXPECT_EQ(drawer.ZeroBtn->Left(), 357);
    EXPECT_EQ(drawer.ZeroBtn->Top(), 620);
}

TEST_F(SheetTest, SetRaceReplacesTheRaceRowAndKeepsWhatWasShown) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    auto pool = std::make_shared<charSkillData>();
    drawer.ClassPopup->AddRow("Fighter");
    drawer.ClassPopup->SetListIndex(1);
    sheet->Model().ClearChanged();

    drawer.SetRace("Elf", pool);
    EXPECT_EQ(drawer.raceInfo, pool);
    EXPECT_EQ(drawer.race, "Elf");
    EXPECT_EQ(drawer.ClassPopup->List(0), "Elf");
    EXPECT_EQ(drawer.ClassPopup->ListCount(), 2);
    EXPECT_EQ(drawer.ClassPopup->Text(), "Fighter");
    EXPECT_TRUE(sheet->Model().Changed());

    drawer.ClassPopup->SetListIndex(0);
    drawer.SetRace("Gnome", pool);
    EXPECT_EQ(drawer.ClassPopup->ListCount(), 2);
    EXPECT_EQ(drawer.ClassPopup->Text(), "Gnome");
}

TEST_F(SheetTest, TotalRanksCountFullForClassAndRacialSkills) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    auto fighter = std::make_shared<charSkillData>();
    fighter->pointsForSkill.SetValue("Climb", 3);  // a fighter's class skill
    fighter->pointsForSkill.SetValue("Listen", 3);
    drawer.classSkillPoints.SetValue("Fighter", fighter);
    auto race = std::make_shared<charSkillData>();
    race->pointsForSkill.SetValue("Listen", 2);  // a gnoll's racial skill
    race->pointsForSkill.SetValue("Climb", 1);
    drawer.SetRace("Gnoll", race);

    EXPECT_EQ(drawer.TotalRanksForSkill("Climb"), 3.5);
    EXPECT_EQ(drawer.TotalRanksForSkill("Listen"), 3.5);
    EXPECT_EQ(drawer.TotalRanksForSkill("Hide"), 0.0);
}
