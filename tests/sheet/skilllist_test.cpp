// The sheet's Update button and skill list.

#include <gtest/gtest.h>

#include "charactermodel/character.h"
#include "childwindows/skilldrawer.h"
#include "fwcore/text.h"
#include "rules/races.h"
#include "sheettesting.h"

using sheettesting::Choose;
using sheettesting::Column;
using sheettesting::SheetTest;

namespace {

QStringList RowFor(const fw::Listbox& list, const QString& skill) {
    for (int row = 0; row < list.ListCount(); ++row) {
        if (list.Cell(row, 0) == skill) return {list.Cell(row, 1), list.Cell(row, 2)};
    }
    return {};
}

}  // namespace

TEST_F(SheetTest, UpdateListsEveryUsableSkillWithItsTotal) {
    const auto sheet = NewSheet();
    Choose(*sheet->TypePopup, "Humanoid");
    Choose(*sheet->RacePopup, "Halfling");  // Small, Climb +2
    sheet->StatEdit(1)->SetText("14");
    sheet->Model().AddClass("Rogue", 2);
    sheet->Model().ReadPoints("Rogue", {{"Hide", 5}, {"Tumble", 5}, {"Knowledge(Local)", 1}});
    sheet->Model().ReadPoints("Halfling", {{"Climb", 3}});  // half: 1.5
    sheet->Model().ClearChanged();

    sheet->UpdateBtn->Push();
    const fw::Listbox& list = *sheet->SkillList;
    EXPECT_EQ(RowFor(list, "Hide"), (QStringList{"5.0", "+11"}));    // 5 + 2 + 4
    EXPECT_EQ(RowFor(list, "Balance"), (QStringList{"0.0", "+4"}));  // Dex and Tumble's +2
    EXPECT_EQ(RowFor(list, "Climb"), (QStringList{"1.5", "+3"}));    // 1.5 + 0 + 2, down
    EXPECT_EQ(RowFor(list, "Knowledge(Local)"), (QStringList{"1.0", "+1"}));
    EXPECT_EQ(RowFor(list, "Knowledge(Arcana)"), QStringList{});  // trained only
    EXPECT_EQ(sheet->Model().GetSynergyBonusFor("balance"), 2.0);
    EXPECT_EQ(sheet->Model().GetSynergyBonusFor("Hide"), 0.0);
    EXPECT_FALSE(sheet->Model().Changed());

    // One row per listed skill, sorted by the chosen heading.
    const auto ranks = sheet->Model().RanksForAllSkills();
    int listed = 0;
    for (const auto& [name, r] : *ranks) {
        if (!(Skills::GetSkillData(name)->untrained && r <= 0)) ++listed;
    }
    EXPECT_EQ(list.ListCount(), listed);
    sheet->SkillList->ClickHeading(2);
    sheet->SkillList->ClickHeading(2);
    sheet->Model().ReadPoints("Rogue", {{"Bluff", 20}});
    sheet->UpdateBtn->Push();
    EXPECT_EQ(list.Cell(0, 0), "Bluff");
    EXPECT_EQ(list.Cell(1, 0), "Hide");
}
