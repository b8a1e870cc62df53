#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

#include "childwindows/expertskillswindow.h"
#include "optionsheetstesting.h"
#include "sheet/sheettesting.h"

using optionsheetstesting::ClassSkillChanges;
using sheettesting::Column;
using sheettesting::SheetTest;

namespace {

const QStringList kTen = {"Appraise", "Balance", "Bluff",        "Climb",  "Diplomacy",
                          "Disguise", "Hide",    "Sense Motive", "Search", "Knowledge(Local)"};

}  // namespace

TEST_F(SheetTest, ExpertChoicesMadeOnTheSheetAreTheExpertsClassSkills) {
    const auto sheet = NewSheet();
    sheet->Model().AddClass("Expert", 1);
    const ClassSkillChanges changes(sheet->Model());
    for (const char* skill : {"Bluff", "Knowledge(Local)", "Swim"})
        EXPECT_FALSE(sheet->Model().IsClassSkill("Expert", skill)) << skill;
    sheet->Model().ClearChanged();

    dialogs.modalHandlers.push_back([&](fw::Window& w) {
        auto& esw = static_cast<ExpertSkillsWindow&>(w);
        const QStringList rows = Column(*esw.ExpSkillList);
        auto click = [&](const QString& skill) {
            ASSERT_GE(rows.indexOf(skill), 0) << skill.toStdString();
            esw.ExpSkillList->ClickCell(static_cast<int>(rows.indexOf(skill)), 0);
        };
        for (const QString& skill : kTen) click(skill);
        EXPECT_EQ(esw.SkillCountText->Text(), "10");
        EXPECT_TRUE(esw.CloseBtn->Enabled());
        click("Swim");  // the eleventh
        EXPECT_EQ(esw.SkillCountText->Text(), "11");
        EXPECT_FALSE(esw.CloseBtn->Enabled());
        esw.CloseBtn->Push();
        EXPECT_TRUE(esw.Visible());
        EXPECT_EQ(changes.count, 11);  // each choice shows at once
        click("Swim");                 // unchosen again
        EXPECT_EQ(esw.SkillCountText->Text(), "10");
        EXPECT_EQ(esw.ExpSkillList->SelCount(), 10);
        esw.CloseBtn->Push();
    });
    sheet->ClassList->DoubleClickRow(0);
    EXPECT_FALSE(sheet->ExpertSheet().Visible());
    EXPECT_EQ(changes.count, 12);
    EXPECT_TRUE(sheet->Model().Changed());
    for (const QString& skill : kTen) {
        EXPECT_TRUE(sheet->Model().IsClassSkill("Expert", skill)) << skill.toStdString();
        EXPECT_TRUE(sheet->Model().IsCharSkill(skill)) << skill.toStdString();
    }
    EXPECT_FALSE(sheet->Model().IsClassSkill("Expert", "Swim"));
    EXPECT_TRUE(sheet->Model().ExpertSkills().HasKey("Swim"));  // kept, as False
    EXPECT_FALSE(sheet->Model().IsClassSkill("Expert", "Knowledge(Nature)"));
}

TEST_F(SheetTest, TheLimitOfTenHoldsRightAfterTheListIsRebuilt) {
    const auto ch = sheettesting::NewCharacter();
    ExpertSkillsWindow esw(*ch);
    for (const QStringList& extra :
         {QStringList{}, QStringList{"Swim"}, QStringList{"Swim", "Spot"}}) {
        ch->SetExpertSkills(kTen + extra);
        esw.UpdateSkillList();
        const int count = 10 + static_cast<int>(extra.size());
        EXPECT_EQ(ch->ExpertSkillCount(), count);
        EXPECT_EQ(ch->ExpertSkillsWithinLimit(), count <= Character::kExpertSkillLimit);
        EXPECT_EQ(esw.SkillCountText->Text(), fw::Str(count));
        EXPECT_EQ(esw.CloseBtn->Enabled(), count <= 10) << count;
    }
}

TEST_F(SheetTest, TheExpertListChangesItsSelectionOnlyByClicks) {
    const auto ch = sheettesting::NewCharacter();
    ExpertSkillsWindow esw(*ch);
    ch->SetExpertSkill("Bluff", true);
    esw.UpdateSkillList();
    esw.Show();
    auto* tree = static_cast<QTreeWidget*>(esw.ExpSkillList->Widget());
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(tree, Qt::Key_Space);
    QTest::keyClick(tree, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(esw.ExpSkillList->SelCount(), 1);
    EXPECT_EQ(ch->ExpertSkillCount(), 1);

    // A real click on a row chooses it, with or without a modifier key.
    const int hide = static_cast<int>(Column(*esw.ExpSkillList).indexOf("Hide"));
    tree->scrollToItem(tree->topLevelItem(hide));
    const QRect rect = tree->visualItemRect(tree->topLevelItem(hide));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ShiftModifier, rect.center());
    EXPECT_EQ(esw.ExpSkillList->SelCount(), 2);
    EXPECT_EQ(ch->ExpertSkillCount(), 2);
    EXPECT_EQ(esw.SkillCountText->Text(), "2");
    EXPECT_TRUE(ch->ExpertSkills().Value("Hide"));
    EXPECT_TRUE(ch->Changed());
    esw.Hide();
}
