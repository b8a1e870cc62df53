#include <gtest/gtest.h>

#include <QTest>
#include <vector>

#include "charactermodel/skilltotals.h"
#include "childwindows/copytext.h"
#include "childwindows/copywindow.h"
#include "childwindows/featwdw.h"
#include "sheet/sheettesting.h"

using copytext::BoldRun;
using sheettesting::SheetTest;

namespace {

std::vector<SimpleSkillInfoPtr> Lines(std::initializer_list<SimpleSkillInfo> lines) {
    std::vector<SimpleSkillInfoPtr> out;
    for (const SimpleSkillInfo& l : lines) out.push_back(std::make_shared<SimpleSkillInfo>(l));
    return out;
}

// Feats Alertness and Artist; Bluff, Craft(Painting) without ranks, Survival, Knowledge(Nature).
const QStringList kFeats = {"Alertness", "Artist"};
const std::vector<SimpleSkillInfoPtr> kLines = Lines(
    {{"Bluff", 4, 6}, {"Craft(Painting)", 0, 3}, {"Survival", 2, -2}, {"Knowledge(Nature)", 1, 0}});

struct Case {
    const char* name;
    copytext::Options options;  // showFeats, showZeroRank, singleLine, hideRanks, hideTotal
    std::vector<SimpleSkillInfoPtr> lines;
    QStringList feats;
    QString text;
    std::vector<BoldRun> bold;
};

}  // namespace

TEST(CopyText, TheTextFollowsTheOptions) {
    const Case cases[] = {
        {"multi-line with feats",
         {true, false, false, false, false},
         kLines,
         kFeats,
         "Feats\nAlertness\nArtist\n\nSkills\nBluff(4/+6)\nSurvival(2/-2)\n"
         "Knowledge(Nature)(1/+0)\n",
         {{0, 5}, {24, 6}}},
        {"single line with feats",
         {true, false, true, false, false},
         kLines,
         kFeats,
         "Feats\nAlertness, Artist, \nSkills\nBluff(4/+6), Survival(2/-2), "
         "Knowledge(Nature)(1/+0), ",
         {{0, 5}, {26, 6}}},
        {"feats hidden",
         {},
         kLines,
         kFeats,
         "\nSkills\nBluff(4/+6)\nSurvival(2/-2)\nKnowledge(Nature)(1/+0)\n",
         {{1, 6}}},
        {"zero ranks shown",
         {false, true, false, false, false},
         kLines,
         kFeats,
         "\nSkills\nBluff(4/+6)\nCraft(Painting)(0/+3)\nSurvival(2/-2)\n"
         "Knowledge(Nature)(1/+0)\n",
         {{1, 6}}},
        {"ranks hidden",
         {false, false, false, true, false},
         kLines,
         kFeats,
         "\nSkills\nBluff(+6)\nSurvival(-2)\nKnowledge(Nature)(+0)\n",
         {{1, 6}}},
        {"total hidden",
         {false, false, false, false, true},
         kLines,
         kFeats,
         "\nSkills\nBluff(4)\nSurvival(2)\nKnowledge(Nature)(1)\n",
         {{1, 6}}},
        {"both hidden, single line, zero ranks",
         {false, true, true, true, true},
         kLines,
         kFeats,
         "\nSkills\nBluff, Craft(Painting), Survival, Knowledge(Nature), ",
         {{1, 6}}},
        {"nothing handed over", {}, {}, {}, "\nSkills\n", {{1, 6}}},
        {"feats shown, none taken",
         {true, false, false, false, false},
         {},
         {},
         "Feats\n\nSkills\n",
         {{0, 5}, {7, 6}}},
        {"single line, no line written",
         {true, false, true, false, false},
         Lines({{"Climb", 0, 2}, {"Jump", -1, 0}}),
         kFeats,
         "Feats\nAlertness, Artist, \nSkills\n",
         {{0, 5}, {26, 6}}},
        {"half ranks are written; a total of -1 has its own sign",
         {},
         Lines({{"Climb", 0.5, -1}, {"Swim", 2.5, 10}}),
         {},
         "\nSkills\nClimb(0.5/-1)\nSwim(2.5/+10)\n",
         {{1, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const copytext::Text t = copytext::Build(c.lines, c.feats, c.options);
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.bold, c.bold);
        EXPECT_FALSE(t.text.contains('\r'));
    }
}

TEST_F(SheetTest, TheCopySheetShowsWhatItIsHandedUnderItsOptions) {
    CopyWindow copy;
    copy.SkillList(kLines);
    copy.FeatList(kFeats);
    const QString multi =
        "Feats\nAlertness\nArtist\n\nSkills\nBluff(4/+6)\nSurvival(2/-2)\nKnowledge(Nature)(1/"
        "+0)\n";
    auto boldAt = [](const fw::TextArea& edit) {
        std::vector<int> bold;
        for (int i = 0; i < edit.Text().size(); ++i) {
            if (edit.TextBold(i)) bold.push_back(i);
        }
        return bold;
    };
    EXPECT_EQ(copy.CopyEdit->Text(),
              "\nSkills\nBluff(4/+6)\nSurvival(2/-2)\nKnowledge(Nature)(1/+0)\n");
    copy.ShowFeatCheck->SetValue(true);
    EXPECT_EQ(copy.CopyEdit->Text(), multi);
    EXPECT_EQ(boldAt(*copy.CopyEdit), (std::vector<int>{0, 1, 2, 3, 4, 24, 25, 26, 27, 28, 29}));
    copy.SglLineRadio->SetValue(true);
    EXPECT_FALSE(copy.MultiLineRadio->Value());
    EXPECT_EQ(copy.CopyEdit->Text(),
              "Feats\nAlertness, Artist, \nSkills\nBluff(4/+6), Survival(2/-2), "
              "Knowledge(Nature)(1/+0), ");
    EXPECT_EQ(boldAt(*copy.CopyEdit), (std::vector<int>{0, 1, 2, 3, 4, 26, 27, 28, 29, 30, 31}));
    copy.MultiLineRadio->SetValue(true);
    EXPECT_EQ(copy.CopyEdit->Text(), multi);

    // Handed fresh lists: the options kept.
    copy.SkillList(Lines({{"Hide", 3, 5}}));
    copy.FeatList({"Alertness"});
    EXPECT_TRUE(copy.ShowFeatCheck->Value());
    EXPECT_EQ(copy.CopyEdit->Text(), "Feats\nAlertness\n\nSkills\nHide(3/+5)\n");
    EXPECT_EQ(boldAt(*copy.CopyEdit), (std::vector<int>{0, 1, 2, 3, 4, 17, 18, 19, 20, 21, 22}));
}

// Copy hands the sheet's list as it stands, in its order, with the character's taken feats;
// the numbers are those listed, not read back from the cells.
TEST_F(SheetTest, CopyHandsTheListAsShownAndTheTakenFeats) {
    const auto sheet = NewSheet();
    sheettesting::ChooseRace(sheet->Model(), "Humanoid", "Human");
    sheet->Model().AddClass("Rogue", 4);
    sheet->Model().ReadPoints("Rogue", {{"Bluff", 4}, {"Climb", 3}});
    sheet->Model().SetFeatTicked("Alertness", true);
    sheet->Model().SetFeatTicked("Artist", true);
    sheet->UpdateBtn->Push();
    sheet->SkillList->ClickHeading(2);
    sheet->SkillList->ClickHeading(2);  // totals, highest first
    dialogs.modalHandlers.push_back([&](fw::Window& w) {
        auto& copy = static_cast<CopyWindow&>(w);
        ASSERT_EQ(copy.localSSI.size(), static_cast<size_t>(sheet->SkillList->ListCount()));
        for (int row = 0; row < sheet->SkillList->ListCount(); ++row) {
            const SimpleSkillInfo& line = *copy.localSSI[static_cast<size_t>(row)];
            EXPECT_EQ(line.skill, sheet->SkillList->Cell(row, 0));
            EXPECT_EQ(skilltotals::RanksText(line.ranks), sheet->SkillList->Cell(row, 1));
            EXPECT_EQ(skilltotals::TotalText(line.total), sheet->SkillList->Cell(row, 2));
        }
        EXPECT_EQ(copy.localSSI[0]->skill, "Bluff");
        EXPECT_EQ(copy.localSSI[0]->ranks, 4.0);
        EXPECT_EQ(copy.localFeats, kFeats);
        copy.CloseBtn->Push();
    });
    sheet->CopyBtn->Push();
    EXPECT_FALSE(sheet->CopySheet().Visible());
}

// Escape closes the copy sheet as its Close button does, from the text too.
TEST_F(SheetTest, EscapeClosesTheCopySheet) {
    CopyWindow copy;
    copy.Lists(Lines({{"Bluff", 4, 6}}), {});
    copy.Activate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(copy.Widget()));
    copy.CopyEdit->Widget()->setFocus();
    QTest::keyClick(copy.CopyEdit->Widget(), Qt::Key_Escape);
    EXPECT_FALSE(copy.Visible());
    EXPECT_FALSE(copy.IsClosed());
}
