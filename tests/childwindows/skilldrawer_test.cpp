#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeySequence>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <optional>

#include "childwindows/skilldrawer.h"
#include "fw/control.h"
#include "fwcore/text.h"
#include "sheet/sheettesting.h"

using sheettesting::Choose;
using sheettesting::Column;
using sheettesting::RowOf;
using sheettesting::SheetTest;

namespace {

// A human (one racial hit die, which counts for nothing) with the classes given.
void Human(Character& c, std::initializer_list<std::pair<QString, int>> classes) {
    c.ChooseType("Humanoid");
    c.ChooseRace("Human");
    for (const auto& [cls, level] : classes) c.AddClass(cls, level);
}
void Human(CharacterWdw& sheet, std::initializer_list<std::pair<QString, int>> classes) {
    Choose(*sheet.TypePopup, "Humanoid");
    Choose(*sheet.RacePopup, "Human");
    for (const auto& [cls, level] : classes) sheet.Model().AddClass(cls, level);
}

// A drawer of its own on a new character, shown as the active character's is: no sheet.
class Drawer : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        ch = sheettesting::NewCharacter();
        drawer = std::make_unique<SkillDrawer>(*ch, QColor(180, 240, 200));
        drawer->Show();
    }
    void TearDown() override {
        drawer.reset();
        ch.reset();
        SheetTest::TearDown();
    }
    std::shared_ptr<Character> ch;
    std::unique_ptr<SkillDrawer> drawer;
};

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
    const SkillDrawer& drawer = sheet->Drawer();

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
    for (int r = 0; r < drawer.SkillList->ListCount(); ++r) {
        SCOPED_TRACE(skills[r]->name.toStdString());
        EXPECT_EQ(drawer.SkillList->List(r), skills[r]->name);
        EXPECT_EQ(drawer.SkillList->RowIsFolder(r), skills[r]->subskill);
        EXPECT_FALSE(drawer.SkillList->Expanded(r));
        EXPECT_FALSE(drawer.SkillList->CellBold(r, 0));
        const QString cell = skills[r]->subskill ? "-" : "0";
        EXPECT_EQ(drawer.SkillList->Cell(r, 1), cell);
        EXPECT_EQ(drawer.SkillList->Cell(r, 2), cell);
    }
    EXPECT_TRUE(drawer.SkillList->RowIsFolder(RowOf(*drawer.SkillList, "Knowledge")));

    // The race's row leads the pop-up, with nothing shown yet: no pool to spend.
    ASSERT_EQ(drawer.ClassPopup->ListCount(), 1);
    EXPECT_EQ(drawer.ClassPopup->List(0), sheet->RacePopup->Text());
    EXPECT_EQ(drawer.ClassPopup->ListIndex(), -1);
    EXPECT_FALSE(drawer.SkillList->Enabled());
}

// The drawer opens beside its sheet with its whole window in the screen's usable area: on the
// sheet's right, on its left where the right has no room, moved up where the sheet stands low;
// it moves with its sheet, and a sub-skill added while it is open widens its name column with
// the drawer kept on the screen.
TEST_F(SheetTest, TheDrawerOpensOnTheScreenBesideItsSheetAndMovesWithIt) {
    const auto sheet = NewSheet();
    sheet->Show();
    const QRect area = sheet->ScreenArea().value();
    const QSize size = sheet->OuterRect().size();
    SkillDrawer& drawer = sheet->Drawer();
    const auto expectBeside = [&](bool right) {
        const QRect s = sheet->OuterRect(), d = drawer.OuterRect();
        EXPECT_TRUE(area.contains(d))
            << d.left() << "," << d.top() << " " << d.width() << "x" << d.height();
        if (right) {
            EXPECT_EQ(d.left(), s.right() + 3);
        } else {
            EXPECT_EQ(d.right(), s.left() - 3);
        }
    };
    const struct {
        const char* what;
        QPoint place;  // the sheet's whole window
        bool right;
        bool levelTops;
    } cases[] = {
        {"at the left", area.topLeft() + QPoint(3, 80), true, true},
        {"at the right edge", QPoint(area.right() + 1 - size.width(), area.top() + 80), false,
         true},
        {"moved past the right edge", QPoint(850, area.top() + 80), false, true},
        {"low on the screen", QPoint(area.left() + 40, area.bottom() - size.height() / 2), true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        drawer.Hide();
        sheet->MoveOuter(c.place);
        sheet->SkillDisclosure->Click();  // opens the drawer
        if (!drawer.Visible()) sheet->SkillDisclosure->Click();
        ASSERT_TRUE(drawer.Visible());
        expectBeside(c.right);
        if (c.levelTops) {
            EXPECT_EQ(drawer.Top(), sheet->Top());
        }
        // Dragged a little, the drawer comes along.
        sheet->MoveOuter(sheet->OuterRect().topLeft() + QPoint(-20, -10));
        QCoreApplication::processEvents();
        expectBeside(c.right);
    }

    sheet->MoveOuter(area.topLeft() + QPoint(3, 80));
    const int before = drawer.SkillList->ColumnWidth(0);
    const QString name =
        "Knowledge(The Kingdoms of the Far Southern Deserts, Their Lost Cities "
        "and Forgotten Gods)";
    sheet->SubSkillsChanged({.added = {name}});
    EXPECT_GT(drawer.SkillList->ColumnWidth(0), before);
    EXPECT_GE(drawer.SkillList->ColumnWidth(0), drawer.SkillList->ColumnWidthFor(0, {name}, 1));
    EXPECT_TRUE(area.contains(drawer.OuterRect()));
    EXPECT_TRUE(drawer.OuterRect().contains(
        drawer.ZeroBtn->Widget()->geometry().translated(drawer.Widget()->geometry().topLeft())));
}

TEST_F(SheetTest, TheDrawersControlsFollowAResize) {
    const auto sheet = NewSheet();
    SkillDrawer& drawer = sheet->Drawer();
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

TEST_F(Drawer, ThePopUpFollowsTheCharactersRaceAndClasses) {
    SkillDrawer& d = *drawer;
    Human(*ch, {{"Fighter", 1}, {"Rogue", 2}});
    EXPECT_EQ(d.ClassPopup->ListCount(), 3);
    EXPECT_EQ(d.ClassPopup->List(0), "Human");
    EXPECT_EQ(d.ClassPopup->List(2), "Rogue");

    // A new level: no second row, the shown points rewritten, the character changed.
    d.ClassPopup->Pick(2);
    EXPECT_EQ(d.PointsText->Text(), "Points left = 18");
    ch->ClearChanged();
    ch->AddClass("Rogue", 3);
    EXPECT_EQ(d.ClassPopup->ListCount(), 3);
    EXPECT_EQ(d.PointsText->Text(), "Points left = 27");
    EXPECT_TRUE(ch->Changed());

    // Another race keeps a shown class shown; with the race shown, the new race is shown.
    ch->ChooseRace("Elf");
    EXPECT_EQ(d.ClassPopup->List(0), "Elf");
    EXPECT_EQ(d.ClassPopup->Text(), "Rogue");
    d.ClassPopup->Pick(0);
    ch->ChooseRace("Gnoll");
    EXPECT_EQ(d.ClassPopup->Text(), "Gnoll");

    // Removing the shown class shows the race again.
    d.ClassPopup->Pick(2);
    ch->RemoveClass("Rogue");
    EXPECT_EQ(d.ClassPopup->ListCount(), 2);
    EXPECT_EQ(d.ClassPopup->ListIndex(), 0);
    EXPECT_EQ(d.ClassPopup->Text(), "Gnoll");
    EXPECT_EQ(d.PointsText->Text(), "Points left = " + fw::Str(ch->RacePool().TotalPoints()));
}

TEST_F(Drawer, ARelistShowsThePoolsClassSkillsInBoldAndItsRanks) {
    SkillDrawer& d = *drawer;
    Human(*ch, {{"Fighter", 1}, {"Rogue", 1}});
    ch->ReadPoints("Fighter", {{"Climb", 3}, {"Appraise", 3}});  // Appraise: the rogue's only
    ch->ReadPoints("Rogue", {{"Appraise", 2}});

    Choose(*d.ClassPopup, "Fighter");
    EXPECT_TRUE(d.SkillList->Enabled());
    EXPECT_EQ(d.PointsText->Text(), "Points left = 6");
    const fw::Listbox& list = *d.SkillList;
    EXPECT_TRUE(list.CellBold(RowOf(list, "Climb"), 0));
    EXPECT_FALSE(list.CellBold(RowOf(list, "Appraise"), 0));
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"3", "3"}));
    // Halved in the Class cell as the arrows halve it; the rogue's two count in full.
    EXPECT_EQ(Cells(list, "Appraise"), (QStringList{"1.5", "3.5"}));
    EXPECT_EQ(Cells(list, "Hide"), (QStringList{"0", "0"}));
    EXPECT_EQ(Cells(list, "Knowledge"), (QStringList{"0", "-"}));

    // More spent than a lower Intelligence now gives: (2 - 1 + 1) x 4.
    ch->ReadPoints("Fighter", {{"Hide", 9}});
    ch->SetScore(3, "8");
    EXPECT_EQ(d.PointsText->Text(), "Points left = -7");

    Choose(*d.ClassPopup, "Rogue");
    EXPECT_TRUE(list.CellBold(RowOf(list, "Appraise"), 0));
    EXPECT_EQ(Cells(list, "Appraise"), (QStringList{"2", "3.5"}));
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"0", "3"}));

    // With no pool shown every row is plain, the list and the arrows off, the cells kept.
    d.SkillList->SetListIndex(RowOf(list, "Climb"));
    EXPECT_TRUE(d.PointsModifiers->Enabled());
    d.ClassPopup->SetListIndex(-1);
    EXPECT_FALSE(d.SkillList->Enabled());
    EXPECT_FALSE(d.PointsModifiers->Enabled());
    EXPECT_FALSE(list.CellBold(RowOf(list, "Appraise"), 0));
    EXPECT_EQ(Cells(list, "Appraise"), (QStringList{"2", "3.5"}));
    d.PointsModifiers_Up();  // nothing to spend from
    EXPECT_EQ(ch->Pool("Rogue")->PointsSpent(), 2);

    // A row naming a class without a pool ends with no row shown.
    d.ClassPopup->AddRow("Paladin");
    Choose(*d.ClassPopup, "Paladin");
    EXPECT_EQ(d.ClassPopup->ListIndex(), -1);
    EXPECT_FALSE(d.SkillList->Enabled());
}

// Every name the drawer can show, a sub-skill's row and in bold too, shows whole when it opens.
TEST_F(Drawer, TheDrawerOpensWideEnoughForWholeNames) {
    SkillDrawer& drawer = *this->drawer;
    Human(*ch, {{"Rogue", 1}});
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

// What changes a class skill shows at once, in bold: a domain, the Expert's choice, Education.
TEST_F(Drawer, ClassSkillsTheCharacterGainsShowAtOnce) {
    Human(*ch, {{"Cleric", 1}, {"Expert", 1}});
    fw::Listbox& list = *drawer->SkillList;
    Choose(*drawer->ClassPopup, "Cleric");
    EXPECT_FALSE(list.CellBold(RowOf(list, "Survival"), 0));
    ch->SetDomain("Cleric", &DomainData::travel, true);
    EXPECT_TRUE(list.CellBold(RowOf(list, "Survival"), 0));

    Choose(*drawer->ClassPopup, "Expert");
    EXPECT_FALSE(list.CellBold(RowOf(list, "Tumble"), 0));
    ch->SetExpertSkill("Tumble", true);
    EXPECT_TRUE(list.CellBold(RowOf(list, "Tumble"), 0));

    Choose(*drawer->ClassPopup, "Human");
    list.SetExpanded(RowOf(list, "Knowledge"), true);
    EXPECT_FALSE(list.CellBold(RowOf(list, "Knowledge(Arcana)"), 0));
    ch->SetFeatTicked("Education", true);
    EXPECT_TRUE(list.CellBold(RowOf(list, "Knowledge(Arcana)"), 0));
}

// One rule says what a point of the shown pool buys: the bold, the Class column and the arrows
// agree. Education makes every Knowledge skill a class skill of a class's pool too.
TEST_F(Drawer, BoldTheClassColumnAndTheArrowsAgreeOnWhatAPointBuys) {
    SkillDrawer& d = *drawer;
    Human(*ch, {{"Fighter", 1}});
    ch->SetFeatTicked("Education", true);
    Choose(*d.ClassPopup, "Fighter");
    fw::Listbox& list = *d.SkillList;
    list.SetExpanded(RowOf(list, "Knowledge"), true);
    for (const char* skill : {"Knowledge(Arcana)", "Appraise"}) {
        SCOPED_TRACE(skill);
        const bool full = QString(skill) != "Appraise";  // no fighter's skill, no feat's
        EXPECT_EQ(ch->BuysFullRanks(Character::PoolName::Class("Fighter"), skill), full);
        EXPECT_EQ(list.CellBold(RowOf(list, skill), 0), full);
        list.ClickCell(RowOf(list, skill), 0);
        d.PointsModifiers->ClickUp();
        const QString ranks = full ? "1" : "0.5";
        EXPECT_EQ(Cells(list, skill), (QStringList{ranks, ranks}));
        d.Relist();
        EXPECT_EQ(Cells(list, skill), (QStringList{ranks, ranks}));
        EXPECT_EQ(list.CellBold(RowOf(list, skill), 0), full);
    }
}

// A folder opened shows its sub-skills bold as a relist would, for the race's pool too.
TEST_F(Drawer, ASubSkillOpensBoldWhereTheShownPoolBuysItInFull) {
    SkillDrawer& d = *drawer;
    ch->ChooseType("Fey");
    ch->ChooseRace("Dryad");
    ch->SetFeatTicked("Education", true);
    Choose(*d.ClassPopup, "Dryad");
    fw::Listbox& list = *d.SkillList;
    list.SetExpanded(RowOf(list, "Knowledge"), true);
    list.SetExpanded(RowOf(list, "Craft"), true);
    EXPECT_TRUE(list.CellBold(RowOf(list, "Knowledge(Nature)"), 0));  // racial
    EXPECT_TRUE(list.CellBold(RowOf(list, "Knowledge(Arcana)"), 0));  // Education's
    EXPECT_FALSE(list.CellBold(RowOf(list, "Craft(Painting)"), 0));
    d.Relist();
    EXPECT_TRUE(list.CellBold(RowOf(list, "Knowledge(Arcana)"), 0));
    EXPECT_FALSE(list.CellBold(RowOf(list, "Craft(Painting)"), 0));
}

TEST_F(Drawer, TheArrowsSpendTheShownPoolOnTheSelectedSkill) {
    SkillDrawer& d = *drawer;
    Human(*ch, {{"Rogue", 5}});
    Choose(*d.ClassPopup, "Rogue");
    const fw::Listbox& list = *d.SkillList;
    const charSkillData& rogue = *ch->Pool("Rogue");
    ASSERT_EQ(rogue.TotalPoints(), 72);

    d.SkillList->ClickCell(RowOf(list, "Knowledge"), 0);
    EXPECT_FALSE(d.PointsModifiers->Enabled());  // a folder takes no points
    d.SkillList->ClickCell(RowOf(list, "Climb"), 0);
    EXPECT_TRUE(d.PointsModifiers->Enabled());
    EXPECT_EQ(ch->CalcMaxRanks("Climb"), 8.0);

    ch->ClearChanged();
    d.PointsModifiers->ClickUp();
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"1", "1"}));
    EXPECT_EQ(d.PointsText->Text(), "Points left = 71");
    EXPECT_TRUE(ch->Changed());
    {
        const HeldKeys alt(Qt::AltModifier);
        d.PointsModifiers->ClickUp();
        EXPECT_EQ(Cells(list, "Climb"), (QStringList{"6", "6"}));
        ch->ClearChanged();
        d.PointsModifiers->ClickUp();  // 11 ranks: over the cap, refused
        EXPECT_FALSE(ch->Changed());
        d.PointsModifiers->ClickDown();
    }
    d.PointsModifiers->ClickDown();
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"0", "0"}));
    EXPECT_EQ(d.PointsText->Text(), "Points left = 72");
    EXPECT_EQ(rogue.PointsSpent(), 0);
}

// Window managers take Alt+click to move windows: Shift steps five as well, and the arrows
// say so.
TEST_F(Drawer, AltOrShiftStepsFive) {
    SkillDrawer& drawer = *this->drawer;
    Human(*ch, {{"Rogue", 5}});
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
        EXPECT_EQ(ch->Pool("Rogue")->PointsSpent(), c.step);
        drawer.PointsModifiers->ClickDown();
        EXPECT_EQ(ch->Pool("Rogue")->PointsSpent(), 0);
    }
}

// The keyboard spends points where the arrows do, from the list: Right, + or = up and Left or
// - down, five with Shift. On a folder no key spends anything, and Right and Left open and
// close it; Up and Down only move the selection.
TEST_F(Drawer, KeysOnTheSelectedSkillStepAsTheArrowsDo) {
    SkillDrawer& d = *drawer;
    Human(*ch, {{"Rogue", 5}});
    Choose(*d.ClassPopup, "Rogue");
    fw::Listbox& list = *d.SkillList;
    QWidget* tree = list.Widget();
    tree->setFocus();
    list.ClickCell(RowOf(list, "Climb"), 0);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        int spent;
    } steps[] = {
        {Qt::Key_Right, Qt::NoModifier, 1},   {Qt::Key_Plus, Qt::NoModifier, 2},
        {Qt::Key_Equal, Qt::NoModifier, 3},   {Qt::Key_Right, Qt::ShiftModifier, 8},
        {Qt::Key_Right, Qt::NoModifier, 8},  // over the cap: refused
        {Qt::Key_Left, Qt::ShiftModifier, 3}, {Qt::Key_Minus, Qt::NoModifier, 2},
        {Qt::Key_Left, Qt::NoModifier, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(QKeySequence(s.key | s.held).toString().toStdString());
        QTest::keyClick(tree, s.key, s.held);
        EXPECT_EQ(ch->Pool("Rogue")->PointsSpent(), s.spent);
        EXPECT_EQ(list.List(list.ListIndex()), "Climb");
    }
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"1", "1"}));
    EXPECT_EQ(d.PointsText->Text(), "Points left = 71");

    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_NE(list.List(list.ListIndex()), "Climb");
    EXPECT_EQ(ch->Pool("Rogue")->PointsSpent(), 1);

    const int knowledge = RowOf(list, "Knowledge");
    list.ClickCell(knowledge, 0);
    for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Right})
        QTest::keyClick(tree, key);
    EXPECT_TRUE(list.Expanded(knowledge));
    EXPECT_EQ(ch->Pool("Rogue")->PointsSpent(), 1);
    QTest::keyClick(tree, Qt::Key_Left);
    EXPECT_FALSE(list.Expanded(knowledge));
}

TEST_F(SheetTest, ASkillNamedInsideAFoldersNameStillTakesPoints) {
    auto craf = std::make_shared<SkillClass>();
    craf->name = "Craf";
    Skills::SkillTable().SetValue("Craf", craf);
    const auto ch = sheettesting::NewCharacter();
    SkillDrawer d(*ch, Qt::white);
    d.Show();
    Human(*ch, {{"Fighter", 1}});
    Choose(*d.ClassPopup, "Fighter");
    const int row = RowOf(*d.SkillList, "Craf");
    d.SkillList->ClickCell(row, 0);
    EXPECT_TRUE(d.PointsModifiers->Enabled());
    d.PointsModifiers->ClickUp();
    d.PointsModifiers->ClickUp();
    // The class table's substring test makes it a fighter's class skill, as "Craft(...)".
    EXPECT_EQ(d.SkillList->Cell(row, 1), "2");
    EXPECT_EQ(d.SkillList->Cell(row, 2), "2");
    d.Relist();
    EXPECT_EQ(d.SkillList->Cell(row, 2), "2");
}

TEST_F(Drawer, EachUpStepWorksOutTheCapAfresh) {
    SkillDrawer& d = *drawer;
    Human(*ch, {{"Fighter", 1}, {"Expert", 1}});
    Choose(*d.ClassPopup, "Fighter");
    d.SkillList->ClickCell(RowOf(*d.SkillList, "Appraise"), 0);
    for (int i = 0; i < 5; ++i) d.PointsModifiers->ClickUp();
    EXPECT_EQ(ch->Pool("Fighter")->Points("Appraise"), 5);  // 2.5 ranks: the cap of 2 hit dice
    // The Expert's choice makes it a skill of the character: the caps are 4 and 5 now.
    ch->SetExpertSkill("Appraise", true);
    d.PointsModifiers->ClickUp();
    EXPECT_EQ(ch->Pool("Fighter")->Points("Appraise"), 6);
}

TEST_F(Drawer, ZeroTakesEveryPointBackAndMarksTheCharacterWhenItDid) {
    SkillDrawer& d = *drawer;
    Human(*ch, {{"Fighter", 1}});
    Choose(*d.ClassPopup, "Fighter");
    d.SkillList->ClickCell(RowOf(*d.SkillList, "Climb"), 0);
    d.PointsModifiers->ClickUp();

    ch->ClearChanged();
    d.ZeroBtn->Push();
    EXPECT_TRUE(ch->Changed());
    EXPECT_EQ(d.PointsText->Text(), "Points left = 12");
    EXPECT_EQ(Cells(*d.SkillList, "Climb"), (QStringList{"0", "0"}));
    EXPECT_EQ(ch->Pool("Fighter")->PointsForSkill().Value("Climb"), 0);
    EXPECT_EQ(ch->Pool("Fighter")->PointsSpent(), 0);

    ch->ClearChanged();
    d.ZeroBtn->Push();
    EXPECT_FALSE(ch->Changed());
}

TEST_F(Drawer, AnOpenedFolderListsItsSubSkillsBeneathIt) {
    SkillDrawer& d = *drawer;
    Human(*ch, {{"Cleric", 1}});
    ch->ReadPoints("Cleric", {{"Knowledge(Arcana)", 2}, {"Knowledge(Local)", 2}});
    Choose(*d.ClassPopup, "Cleric");
    fw::Listbox& list = *d.SkillList;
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
    EXPECT_TRUE(d.PointsModifiers->Enabled());
    d.PointsModifiers->ClickUp();
    EXPECT_EQ(ch->Pool("Cleric")->Points("Knowledge(History)"), 1);
    list.SetExpanded(folder, false);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_FALSE(d.PointsModifiers->Enabled());

    // A pop-up row whose pool has gone opens the folder empty.
    d.ClassPopup->AddRow("Paladin");
    d.ClassPopup->SetListIndex(d.ClassPopup->ListCount() - 1);
    list.SetExpanded(folder, true);
    EXPECT_TRUE(list.Expanded(folder));
    EXPECT_EQ(list.List(folder + 1), "Listen");
}

TEST_F(Drawer, HeadingsSortNumbersByValueAndKeepSubSkillsUnderTheirFolder) {
    SkillDrawer& d = *drawer;
    Human(*ch, {{"Rogue", 10}});
    ch->ReadPoints("Rogue",
                   {{"Hide", 10}, {"Bluff", 9}, {"Perform(Sing)", 4}, {"Perform(Act)", 12}});
    Choose(*d.ClassPopup, "Rogue");
    fw::Listbox& list = *d.SkillList;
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
    ch->ReadPoints("Rogue", {{"Climb", 11}});
    EXPECT_EQ(list.List(0), "Climb");
    // The Class column sorts by the ranks the shown pool bought.
    ch->ReadPoints("Rogue", {{"Appraise", 3}, {"Craft(Pottery)", 2}});
    list.ClickHeading(1);
    list.ClickHeading(1);  // descending
    EXPECT_EQ(list.List(0), "Climb");
    EXPECT_EQ(list.List(1), "Hide");
}

// Only the active character's drawer is shown: a hidden one lists its rows again when it is
// shown or stepped, as the one shown does at once.
TEST_F(Drawer, AHiddenDrawerListsASubSkillChangeWhenItIsShown) {
    SkillDrawer& d = *drawer;
    Human(*ch, {{"Fighter", 1}});
    Choose(*d.ClassPopup, "Fighter");
    d.Hide();
    fw::Listbox& list = *d.SkillList;
    auto spend = [&](int points) { ch->ReadPoints("Fighter", {{"Climb", points}}); };

    spend(2);
    ch->SubSkillsChanged({.added = {"Craft(Glassblowing)"}});
    EXPECT_EQ(d.PointsText->Text(), "Points left = 10");
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"0", "0"}));
    d.Show();
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"2", "2"}));

    spend(3);
    ch->SubSkillsChanged({.removed = {"Craft(Glassblowing)"}});
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"3", "3"}));

    d.Hide();
    spend(1);
    ch->ReadPoints("Fighter", {{"Jump", 4}});
    ch->SubSkillsChanged({});
    list.ClickCell(RowOf(list, "Climb"), 0);
    d.PointsModifiers->ClickUp();
    EXPECT_EQ(Cells(list, "Climb"), (QStringList{"2", "2"}));
    EXPECT_EQ(Cells(list, "Jump"), (QStringList{"4", "4"}));
}

TEST_F(Drawer, ChangedSubSkillsCloseTheFoldersAndGiveThePointsBack) {
    SkillDrawer& d = *drawer;
    Human(*ch, {{"Fighter", 1}});
    Choose(*d.ClassPopup, "Fighter");
    fw::Listbox& list = *d.SkillList;
    list.SetExpanded(RowOf(list, "Craft"), true);
    list.ClickCell(RowOf(list, "Craft(Pottery)"), 0);
    for (int i = 0; i < 3; ++i) d.PointsModifiers->ClickUp();
    EXPECT_EQ(d.PointsText->Text(), "Points left = 9");

    ch->ClearChanged();
    ch->SubSkillsChanged({.added = {"Craft(Glassblowing)"}, .removed = {"Craft(Pottery)"}});
    EXPECT_FALSE(list.Expanded(RowOf(list, "Craft")));
    std::vector<SkillPtr> skills;
    Skills::GetAllSkills(skills, true);
    EXPECT_EQ(list.ListCount(), static_cast<int>(skills.size()));
    EXPECT_EQ(d.PointsText->Text(), "Points left = 12");
    EXPECT_EQ(ch->Pool("Fighter")->PointsForSkill().Lookup("Craft(Glassblowing)", -1), 0);
    EXPECT_TRUE(ch->Changed());  // its points went back: its document would change
}

// "Points left" is the shown pool's, whatever changed the character's points and whichever
// row the sheet's class list has selected.
TEST_F(SheetTest, PointsLeftFollowsEveryChangeOfTheShownPool) {
    const auto sheet = NewSheet();
    Human(*sheet, {{"Rogue", 1}, {"Fighter", 1}});
    SkillDrawer& drawer = sheet->Drawer();
    const auto shows = [&](const QString& pool) {
        const charSkillData& rec = drawer.ClassPopup->ListIndex() == 0 ? sheet->Model().RacePool()
                                                                       : *sheet->Model().Pool(pool);
        return "Points left = " + fw::Str(rec.TotalPoints() - rec.PointsSpent());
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
    sheet->Model().RemoveClass("Rogue");
    EXPECT_EQ(drawer.PointsText->Text(), shows("Fighter"));
    EXPECT_EQ(drawer.PointsText->Text(), "Points left = 8");  // (2 - 1 + 1) x 4
    sheet->SkillPointMod->SetText("-3");
    Choose(*drawer.ClassPopup, "Human");
    sheet->HDEdit->SetText("3");
    EXPECT_EQ(drawer.PointsText->Text(), shows("Human"));
}

// A figure too long for its line widens it, the arrows moving along: never a cut number.
TEST_F(Drawer, AHugeFigureOfPointsLeftShowsWhole) {
    Human(*ch, {{"Bard", 2}});
    ch->SetScore(3, "99999999999");
    Choose(*drawer->ClassPopup, "Bard");
    const fw::StaticText& text = *drawer->PointsText;
    EXPECT_EQ(text.Text(), "Points left = 2147483647");
    EXPECT_GE(text.Width(), text.TextWidth());
    EXPECT_GE(drawer->PointsModifiers->Left(), text.Left() + text.Width());
}
