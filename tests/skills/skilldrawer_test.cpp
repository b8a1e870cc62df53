#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QWidget>
#include <optional>

#include "fw/control.h"
#include "fw/text.h"
#include "sheet/sheettesting.h"
#include "skills/skilldrawer.h"

using sheettesting::Choose;
using sheettesting::Column;
using sheettesting::SheetTest;

namespace {

int RowOf(const fw::Listbox& list, const QString& text) {
    for (int row = 0; row < list.ListCount(); ++row) {
        if (list.List(row) == text) return row;
    }
    ADD_FAILURE() << "no row " << text.toStdString();
    return -1;
}

// A human (one racial hit die, which counts for nothing) with the classes given.
void Human(CharacterWdw& sheet, std::initializer_list<std::pair<QString, int>> classes) {
    Choose(*sheet.TypePopup, "Humanoid");
    Choose(*sheet.RacePopup, "Human");
    for (const auto& [cls, level] : classes) sheet.AddClass(cls, level);
}

// Keys held, or none, for one test.
struct HeldKeys {
    explicit HeldKeys(Qt::KeyboardModifiers keys) { fw::SetKeysForTesting(keys); }
    ~HeldKeys() { fw::SetKeysForTesting(std::nullopt); }
};

// The Class and Total cells of a skill's row.
QStringList Cells(const fw::Listbox& list, const QString& skill) {
    const int row = RowOf(list, skill);
    return {list.Cell(row, 1), list.Cell(row, 2)};
}

}  // namespace

TEST_F(SheetTest, TheDrawerStandsBesideItsSheetAndListsEverySkill) {
    const auto sheet = NewSheet("Aldo", QColor(180, 240, 200));
    const SkillDrawer& drawer = *sheet->skillWdwDrawer;

    EXPECT_EQ(drawer.Kind(), fw::WindowKind::Floating);
    EXPECT_FALSE(drawer.Visible());
    EXPECT_EQ(drawer.Title(), "Skills : Aldo");
    EXPECT_EQ(drawer.Left(), sheet->Left() + sheet->Width() + 2);
    EXPECT_EQ(drawer.Top(), sheet->Top());
    EXPECT_EQ(drawer.Height(), sheet->Height());
    EXPECT_GE(drawer.Width(), 350);  // wider for the longest name
    EXPECT_EQ(drawer.BackColor(), QColor(180, 240, 200));
    EXPECT_TRUE(drawer.Resizable());
    EXPECT_FALSE(drawer.PointsModifiers->Enabled());
    // In its place, grown from the layout's 13 x 23 to a size that can be read and hit.
    EXPECT_EQ(drawer.PointsModifiers->Left(), 137);
    EXPECT_EQ(drawer.PointsModifiers->Top(), 485 + drawer.Height() - 559);  // follows the bottom
    EXPECT_EQ(drawer.PointsModifiers->Width(), fw::LittleArrows::kMinWidth);
    EXPECT_EQ(drawer.PointsModifiers->Height(), fw::LittleArrows::kMinHeight);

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

    // The race's row leads the pop-up, with nothing shown yet: no pool to spend.
    ASSERT_EQ(drawer.ClassPopup->ListCount(), 1);
    EXPECT_EQ(drawer.ClassPopup->List(0), sheet->RacePopup->Text());
    EXPECT_EQ(drawer.ClassPopup->ListIndex(), -1);
    EXPECT_FALSE(drawer.SkillList->Enabled());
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

TEST_F(SheetTest, ThePopUpFollowsTheSheetsRaceAndClasses) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    Human(*sheet, {{"Fighter", 1}, {"Rogue", 2}});
    EXPECT_EQ(drawer.ClassPopup->ListCount(), 3);
    EXPECT_EQ(drawer.ClassPopup->List(0), "Human");
    EXPECT_EQ(drawer.classSkillPoints.Value("Rogue"),
              sheet->Model().charSkillPoints.Value("Rogue"));

    // A new level: no second row, the shown points rewritten, the character changed.
    drawer.ClassPopup->Pick(2);
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 18");
    sheet->Model().ClearChanged();
    sheet->AddClass("Rogue", 3);
    EXPECT_EQ(drawer.ClassPopup->ListCount(), 3);
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 27");
    EXPECT_TRUE(sheet->Model().Changed());

    // Another race keeps a shown class shown; with the race shown, the new race is shown.
    Choose(*sheet->RacePopup, "Elf");
    EXPECT_EQ(drawer.ClassPopup->List(0), "Elf");
    EXPECT_EQ(drawer.ClassPopup->Text(), "Rogue");
    drawer.ClassPopup->Pick(0);
    Choose(*sheet->RacePopup, "Gnoll");
    EXPECT_EQ(drawer.ClassPopup->Text(), "Gnoll");
    EXPECT_EQ(drawer.raceInfo, sheet->Model().raceSkillPoints);

    // Removing the shown class shows the race again; an unknown class still relists.
    drawer.ClassPopup->Pick(2);
    sheet->RemoveClass("Rogue");
    EXPECT_EQ(drawer.ClassPopup->ListCount(), 2);
    EXPECT_EQ(drawer.ClassPopup->Text(), "Gnoll");
    EXPECT_EQ(drawer.currentCSD, drawer.raceInfo);
    EXPECT_FALSE(drawer.classSkillPoints.HasKey("Rogue"));
    sheet->Model().ClearChanged();
    drawer.RemoveClass("Paladin");
    EXPECT_EQ(drawer.ClassPopup->ListCount(), 2);
    EXPECT_TRUE(sheet->Model().Changed());
}

TEST_F(SheetTest, ARelistShowsThePoolsClassSkillsInBoldAndItsRanks) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    Human(*sheet, {{"Fighter", 1}, {"Rogue", 1}});
    const CharSkillDataPtr fighter = drawer.classSkillPoints.Value("Fighter");
    fighter->pointsForSkill.SetValue("Climb", 3);
    fighter->pointsForSkill.SetValue("Appraise", 3);  // the rogue's class skill only
    fighter->pointsSpent = 6;
    drawer.classSkillPoints.Value("Rogue")->pointsForSkill.SetValue("Appraise", 2);

    Choose(*drawer.ClassPopup, "Fighter");
    EXPECT_TRUE(drawer.SkillList->Enabled());
    EXPECT_EQ(drawer.currentCSD, fighter);
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 6");
    const fw::Listbox& list = *drawer.SkillList;
    EXPECT_TRUE(list.CellBold(RowOf(list, "Climb"), 0));
    EXPECT_FALSE(list.CellBold(RowOf(list, "Appraise"), 0));
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"3", "3"}));
    // Halved in the Class cell as the arrows halve it; the rogue's two count in full.
    EXPECT_EQ(Cells(list, "Appraise"), (QStringList{"1.5", "3.5"}));
    EXPECT_EQ(Cells(list, "Hide"), (QStringList{"0", "0"}));
    EXPECT_EQ(Cells(list, "Knowledge"), (QStringList{"0", "-"}));

    fighter->pointsSpent = 15;  // more than the 12 a lower Intelligence now gives
    drawer.ClassUpdated("fighter");
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = -3");

    Choose(*drawer.ClassPopup, "Rogue");
    EXPECT_TRUE(list.CellBold(RowOf(list, "Appraise"), 0));
    EXPECT_EQ(Cells(list, "Appraise"), (QStringList{"2", "3.5"}));
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"0", "3"}));

    // With no pool shown every row is plain, the list and the arrows off, the cells kept.
    drawer.SkillList->SetListIndex(RowOf(list, "Climb"));
    EXPECT_TRUE(drawer.PointsModifiers->Enabled());
    drawer.ClassPopup->SetListIndex(-1);
    EXPECT_FALSE(drawer.SkillList->Enabled());
    EXPECT_FALSE(drawer.PointsModifiers->Enabled());
    EXPECT_FALSE(list.CellBold(RowOf(list, "Appraise"), 0));
    EXPECT_EQ(Cells(list, "Appraise"), (QStringList{"2", "3.5"}));
    drawer.PointsModifiers_Up();  // nothing to spend from
    EXPECT_EQ(drawer.classSkillPoints.Value("Rogue")->pointsSpent, 0);

    // A row naming a class without a pool ends with no row shown.
    drawer.ClassPopup->AddRow("Paladin");
    Choose(*drawer.ClassPopup, "Paladin");
    EXPECT_EQ(drawer.ClassPopup->ListIndex(), -1);
    EXPECT_FALSE(drawer.SkillList->Enabled());
}

// Every name the drawer can show, a sub-skill's row and in bold too, shows whole when it opens.
TEST_F(SheetTest, TheDrawerOpensWideEnoughForWholeNames) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    Human(*sheet, {{"Rogue", 1}});
    Choose(*drawer.ClassPopup, "Rogue");
    fw::Listbox& list = *drawer.SkillList;
    for (int row = list.ListCount() - 1; row >= 0; --row) {
        if (list.RowIsFolder(row)) list.SetExpanded(row, true);
    }
    ASSERT_GE(RowOf(list, "Knowledge(Architecture and Engineering)"), 0);
    for (int row = 0; row < list.ListCount(); ++row) list.SetCellBold(row, 0, true);
    drawer.Show();
    const auto* tree = static_cast<const QTreeWidget*>(list.Widget());
    // What the view itself needs for the widest row it shows.
    const int needed = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(0);
    EXPECT_GE(list.ColumnWidth(0), needed);
    EXPECT_LE(list.ColumnWidth(0) + list.ColumnWidth(1) + list.ColumnWidth(2),
              tree->viewport()->width());
    EXPECT_GE(list.ColumnWidth(1), 75);
    EXPECT_GT(drawer.Width(), 350);
}

TEST_F(SheetTest, TheArrowsSpendTheShownPoolOnTheSelectedSkill) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    Human(*sheet, {{"Rogue", 5}});
    Choose(*drawer.ClassPopup, "Rogue");
    const fw::Listbox& list = *drawer.SkillList;
    const CharSkillDataPtr rogue = drawer.currentCSD;
    ASSERT_EQ(rogue->totalSkillPointsForClass, 72);

    drawer.SkillList->ClickCell(RowOf(list, "Knowledge"), 0);
    EXPECT_FALSE(drawer.PointsModifiers->Enabled());  // a folder takes no points
    drawer.SkillList->ClickCell(RowOf(list, "Climb"), 0);
    EXPECT_TRUE(drawer.PointsModifiers->Enabled());
    EXPECT_EQ(drawer.maxRanks, 8.0);

    sheet->Model().ClearChanged();
    drawer.PointsModifiers->ClickUp();
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"1", "1"}));
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 71");
    EXPECT_TRUE(sheet->Model().Changed());
    {
        const HeldKeys alt(Qt::AltModifier);
        drawer.PointsModifiers->ClickUp();
        EXPECT_EQ(Cells(list, "Climb"), (QStringList{"6", "6"}));
        sheet->Model().ClearChanged();
        drawer.PointsModifiers->ClickUp();  // 11 ranks: over the cap, refused
        EXPECT_FALSE(sheet->Model().Changed());
        drawer.PointsModifiers->ClickDown();
    }
    drawer.PointsModifiers->ClickDown();
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"0", "0"}));
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 72");
    EXPECT_EQ(rogue->pointsSpent, 0);
}

// Window managers take Alt+click to move windows: Shift steps five as well, and the arrows
// say so.
TEST_F(SheetTest, AltOrShiftStepsFive) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    Human(*sheet, {{"Rogue", 5}});
    Choose(*drawer.ClassPopup, "Rogue");
    EXPECT_EQ(drawer.PointsModifiers->Widget()->toolTip(), "Hold Alt or Shift to change by 5");
    drawer.SkillList->ClickCell(RowOf(*drawer.SkillList, "Climb"), 0);
    const struct {
        Qt::KeyboardModifiers keys;
        int step;
    } cases[] = {
        {Qt::NoModifier, 1},      {Qt::AltModifier, 5},
        {Qt::ShiftModifier, 5},   {Qt::AltModifier | Qt::ShiftModifier, 5},
        {Qt::ControlModifier, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys.toInt());
        const HeldKeys held(c.keys);
        drawer.PointsModifiers->ClickUp();
        EXPECT_EQ(drawer.currentCSD->pointsSpent, c.step);
        drawer.PointsModifiers->ClickDown();
        EXPECT_EQ(drawer.currentCSD->pointsSpent, 0);
    }
}

TEST_F(SheetTest, ASkillNamedInsideAFoldersNameStillTakesPoints) {
    auto craf = std::make_shared<SkillClass>();
    craf->name = "Craf";
    Skills::SkillTable().SetValue("Craf", craf);
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    Human(*sheet, {{"Fighter", 1}});
    Choose(*drawer.ClassPopup, "Fighter");
    const int row = RowOf(*drawer.SkillList, "Craf");
    drawer.SkillList->ClickCell(row, 0);
    EXPECT_TRUE(drawer.PointsModifiers->Enabled());
    drawer.PointsModifiers->ClickUp();
    drawer.PointsModifiers->ClickUp();
    // The class table's substring test makes it a fighter's class skill, as "Craft(...)".
    EXPECT_EQ(drawer.SkillList->Cell(row, 1), "2");
    EXPECT_EQ(drawer.SkillList->Cell(row, 2), "2");
    drawer.Relist();
    EXPECT_EQ(drawer.SkillList->Cell(row, 2), "2");
}

TEST_F(SheetTest, EachUpStepWorksOutTheCapAfresh) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    Human(*sheet, {{"Fighter", 1}, {"Expert", 1}});
    Choose(*drawer.ClassPopup, "Fighter");
    drawer.SkillList->ClickCell(RowOf(*drawer.SkillList, "Appraise"), 0);
    EXPECT_EQ(drawer.maxRanks, 2.5);
    for (int i = 0; i < 5; ++i) drawer.PointsModifiers->ClickUp();
    // The Expert's choice makes it a skill of the character: the caps are 4 and 5 now.
    sheet->Model().ExpertSkills->SetValue("Appraise", true);
    drawer.PointsModifiers->ClickUp();
    EXPECT_EQ(drawer.currentCSD->pointsForSkill.Value("Appraise"), 6);
    EXPECT_EQ(drawer.maxRanks, 5.0);
}

TEST_F(SheetTest, ZeroTakesEveryPointBackAndMarksTheCharacterWhenItDid) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    Human(*sheet, {{"Fighter", 1}});
    Choose(*drawer.ClassPopup, "Fighter");
    drawer.SkillList->ClickCell(RowOf(*drawer.SkillList, "Climb"), 0);
    drawer.PointsModifiers->ClickUp();

    sheet->Model().ClearChanged();
    drawer.ZeroBtn->Push();
    EXPECT_TRUE(sheet->Model().Changed());
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 12");
    EXPECT_EQ(Cells(*drawer.SkillList, "Climb"), (QStringList{"0", "0"}));
    EXPECT_EQ(drawer.classSkillPoints.Value("Fighter")->pointsForSkill.Value("Climb"), 0);
    EXPECT_EQ(drawer.classSkillPoints.Value("Fighter")->pointsSpent, 0);

    sheet->Model().ClearChanged();
    drawer.ZeroBtn->Push();
    EXPECT_FALSE(sheet->Model().Changed());
}

TEST_F(SheetTest, AnOpenedFolderListsItsSubSkillsBeneathIt) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    Human(*sheet, {{"Cleric", 1}});
    const CharSkillDataPtr cleric = drawer.classSkillPoints.Value("Cleric");
    cleric->pointsForSkill.SetValue("Knowledge(Arcana)", 2);
    cleric->pointsForSkill.SetValue("Knowledge(Local)", 2);
    Choose(*drawer.ClassPopup, "Cleric");
    fw::Listbox& list = *drawer.SkillList;
    const int folder = RowOf(list, "Knowledge");
    list.SetExpanded(folder, true);

    const QStringList subs = Skills::GetSubSkillList("Knowledge");
    for (int i = 1; i <= subs.size(); ++i) {
        EXPECT_EQ(list.List(folder + i), "Knowledge(" + subs[i - 1] + ")");
        EXPECT_EQ(list.RowDepth(folder + i), 1);
    }
    EXPECT_EQ(list.List(folder + subs.size() + 1), "Listen");
    EXPECT_TRUE(list.CellBold(RowOf(list, "Knowledge(Arcana)"), 0));
    EXPECT_FALSE(list.CellBold(RowOf(list, "Knowledge(Local)"), 0));
    EXPECT_EQ(Cells(list, "Knowledge(Arcana)"), (QStringList{"2", "2"}));
    EXPECT_EQ(Cells(list, "Knowledge(Local)"), (QStringList{"1", "1"}));

    // A sub-skill row takes points; closing the folder drops the selection with its rows.
    list.ClickCell(RowOf(list, "Knowledge(History)"), 0);
    EXPECT_TRUE(drawer.PointsModifiers->Enabled());
    drawer.PointsModifiers->ClickUp();
    EXPECT_EQ(cleric->pointsForSkill.Value("Knowledge(History)"), 1);
    list.SetExpanded(folder, false);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_FALSE(drawer.PointsModifiers->Enabled());

    // A pop-up row whose pool has gone opens the folder empty.
    drawer.classSkillPoints.Remove("Cleric");
    list.SetExpanded(folder, true);
    EXPECT_TRUE(list.Expanded(folder));
    EXPECT_EQ(list.List(folder + 1), "Listen");
}

TEST_F(SheetTest, HeadingsSortNumbersByValueAndKeepSubSkillsUnderTheirFolder) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    Human(*sheet, {{"Rogue", 10}});
    const CharSkillDataPtr rogue = drawer.classSkillPoints.Value("Rogue");
    rogue->pointsForSkill.SetValue("Hide", 10);
    rogue->pointsForSkill.SetValue("Bluff", 9);
    rogue->pointsForSkill.SetValue("Perform(Sing)", 4);
    rogue->pointsForSkill.SetValue("Perform(Act)", 12);
    Choose(*drawer.ClassPopup, "Rogue");
    fw::Listbox& list = *drawer.SkillList;
    list.SetExpanded(RowOf(list, "Perform"), true);

    list.ClickHeading(2);
    list.ClickHeading(2);  // descending
    EXPECT_EQ(list.List(0), "Hide");
    EXPECT_EQ(list.List(1), "Bluff");
    const int perform = RowOf(list, "Perform");
    EXPECT_EQ(list.List(perform + 1), "Perform(Act)");
    EXPECT_EQ(list.List(perform + 2), "Perform(Sing)");
    for (int row = perform + 1; row < list.ListCount() && list.RowDepth(row) == 1; ++row) {
        EXPECT_TRUE(fw::InStr(list.List(row), "Perform(") == 1);
    }

    // A relist puts the new totals in their places.
    rogue->pointsForSkill.SetValue("Climb", 11);
    drawer.Relist();
    EXPECT_EQ(list.List(0), "Climb");
}

// Only the active character's drawer is shown: a hidden one lists its rows again when it is
// shown or stepped, as the one shown does at once.
TEST_F(SheetTest, AHiddenDrawerListsASubSkillChangeWhenItIsShown) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    Human(*sheet, {{"Fighter", 1}});
    Choose(*drawer.ClassPopup, "Fighter");
    fw::Listbox& list = *drawer.SkillList;
    const CharSkillDataPtr fighter = sheet->Model().charSkillPoints.Value("Fighter");
    auto spend = [&](int points) {
        fighter->pointsForSkill.SetValue("Climb", points);
        fighter->pointsSpent = points;
    };

    spend(2);
    sheet->SubSkillsChanged({"Craft(Glassblowing)"}, {});
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 10");
    drawer.Show();
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"2", "2"}));

    spend(3);
    sheet->SubSkillsChanged({}, {"Craft(Glassblowing)"});
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"3", "3"}));

    drawer.Hide();
    spend(1);
    fighter->pointsForSkill.SetValue("Jump", 4);
    fighter->pointsSpent = 5;
    sheet->SubSkillsChanged({}, {});
    list.ClickCell(RowOf(list, "Climb"), 0);
    drawer.PointsModifiers->ClickUp();
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"2", "2"}));
    EXPECT_EQ(Cells(list, "Jump"), (QStringList{"4", "4"}));
}

TEST_F(SheetTest, ChangedSubSkillsCloseTheFoldersAndGiveThePointsBack) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    Human(*sheet, {{"Fighter", 1}});
    Choose(*drawer.ClassPopup, "Fighter");
    fw::Listbox& list = *drawer.SkillList;
    list.SetExpanded(RowOf(list, "Craft"), true);
    list.ClickCell(RowOf(list, "Craft(Pottery)"), 0);
    for (int i = 0; i < 3; ++i) drawer.PointsModifiers->ClickUp();
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 9");

    sheet->Model().ClearChanged();
    sheet->SubSkillsChanged({"Craft(Glassblowing)"}, {"Craft(Pottery)"});
    EXPECT_FALSE(list.Expanded(RowOf(list, "Craft")));
    EXPECT_EQ(list.ListCount(), static_cast<int>(drawer.masterSkillList.Count()));
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 12");
    EXPECT_EQ(drawer.currentCSD->pointsForSkill.Lookup("Craft(Glassblowing)", -1), 0);
    EXPECT_FALSE(sheet->Model().Changed());
}

// "Points left" is the shown pool's, whatever changed the character's points and whichever
// row the sheet's class list has selected.
TEST_F(SheetTest, PointsLeftFollowsEveryChangeOfTheShownPool) {
    const auto sheet = NewSheet();
    Human(*sheet, {{"Rogue", 1}, {"Fighter", 1}});
    SkillDrawer& drawer = *sheet->skillWdwDrawer;
    const auto shows = [&](const QString& pool) {
        const CharSkillDataPtr rec = drawer.ClassPopup->ListIndex() == 0
                                         ? sheet->Model().raceSkillPoints
                                         : sheet->Model().charSkillPoints.Value(pool);
        return "Points left = " + fw::Str(rec->totalSkillPointsForClass - rec->pointsSpent);
    };
    Choose(*drawer.ClassPopup, "Fighter");
    sheet->ClassList->SetListIndex(-1);
    sheet->StatEdit(3)->SetText("18");  // no class row selected
    EXPECT_EQ(drawer.PointsText->Text(), shows("Fighter"));
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 7");  // 2 + 4 + 1

    sheet->ClassList->SetListIndex(0);  // Rogue's row, while the drawer shows the Fighter
    sheet->StatEdit(3)->SetText("8");
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 2");

    // Removing the first class gives its first-level points to the next one.
    Choose(*drawer.ClassPopup, "Fighter");
    sheet->RemoveClass("Rogue");
    EXPECT_EQ(drawer.PointsText->Text(), shows("Fighter"));
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 8");  // (2 - 1 + 1) x 4
    sheet->SkillPointMod->SetText("-3");
    Choose(*drawer.ClassPopup, "Human");
    sheet->HDEdit->SetText("3");
    EXPECT_EQ(drawer.PointsText->Text(), shows("Human"));
}
