#include <gtest/gtest.h>

#include "childwindows/domainwindow.h"
#include "optionsheetstesting.h"
#include "sheet/sheettesting.h"

using optionsheetstesting::ClassSkillChanges;
using sheettesting::SheetTest;

TEST_F(SheetTest, DomainsTickedOnTheSheetBecomeClassSkillsAndShowAtOnce) {
    const auto sheet = NewSheet();
    const ClassSkillChanges changes(sheet->Model());
    sheet->Model().AddClass("Fighter", 1);
    sheet->Model().AddClass("Cleric", 1);
    sheet->ClassList->ClickCell(0, 0);
    EXPECT_FALSE(sheet->DomainBtn->Enabled());
    sheet->ClassList->ClickCell(1, 0);
    ASSERT_TRUE(sheet->DomainBtn->Enabled());
    EXPECT_EQ(sheet->DomainsSheet().classStatic->Text(), "Cleric");
    for (const char* skill : {"Survival", "Bluff", "Hide", "Disguise", "Knowledge(Nature)"})
        EXPECT_FALSE(sheet->Model().IsClassSkill("Cleric", skill)) << skill;
    sheet->Model().ClearChanged();

    const int before = changes.count;
    int changesWhileShown = -1;
    dialogs.modalHandlers.push_back([&](fw::Window& w) {
        auto& dw = static_cast<DomainWindow&>(w);
        dw.TravelCheck->SetValue(true);
        dw.TrickeryCheck->SetValue(true);
        changesWhileShown = changes.count - before;
        dw.CloseBtn->Push();
    });
    sheet->DomainBtn->Push();
    EXPECT_EQ(changesWhileShown, 2);  // each tick shows at once
    EXPECT_FALSE(sheet->DomainsSheet().Visible());
    // A choice the user made is one to save.
    EXPECT_TRUE(sheet->Model().Changed());

    for (const char* skill : {"Survival", "Bluff", "Hide", "Disguise"}) {
        EXPECT_TRUE(sheet->Model().IsClassSkill("Cleric", skill)) << skill;
        EXPECT_TRUE(sheet->Model().IsCharSkill(skill)) << skill;
    }
    EXPECT_FALSE(sheet->Model().IsClassSkill("Cleric", "Knowledge(Nature)"));
    EXPECT_FALSE(sheet->Model().IsClassSkill("Fighter", "Survival"));  // only the class shown
    ASSERT_TRUE(sheet->Model().Domains().HasKey("Cleric"));
    const DomainData& cleric = sheet->Model().Domains().Value("Cleric");
    EXPECT_TRUE(cleric.travel && cleric.trickery);
    EXPECT_FALSE(cleric.animal || cleric.knowledge || cleric.plant);

    // Unticking takes the skill back.
    dialogs.modalHandlers.push_back([&](fw::Window& w) {
        auto& dw = static_cast<DomainWindow&>(w);
        EXPECT_TRUE(dw.TravelCheck->Value());
        dw.TravelCheck->SetValue(false);
        dw.KnowledgeCheck->SetValue(true);
        dw.CloseBtn->Push();
    });
    sheet->DomainBtn->Push();
    EXPECT_EQ(changes.count - before, 4);
    EXPECT_FALSE(sheet->Model().IsClassSkill("Cleric", "Survival"));
    EXPECT_TRUE(sheet->Model().IsClassSkill("Cleric", "Knowledge(Local)"));
    EXPECT_FALSE(sheet->Model().IsDomainSkill("Cleric", "Knowledge"));  // no sub-skill named
}

TEST_F(SheetTest, ShowingAClasssDomainsIsNoChangeToSave) {
    const auto ch = sheettesting::NewCharacter();
    DomainWindow dw(*ch);
    ch->AddClass("Cleric", 1);
    ch->SetDomain("Cleric", &DomainData::animal, true);
    ch->ClearChanged();
    dw.SetClass("Cleric");
    EXPECT_TRUE(dw.AnimalCheck->Value());
    dw.SetClass("Fighter");
    dw.AnimalCheck->SetValue(true);  // no record to write: nothing changes
    EXPECT_FALSE(ch->Changed());
    dw.SetClass("cleric");
    EXPECT_FALSE(ch->Changed());
    dw.PlantCheck->SetValue(true);
    EXPECT_TRUE(ch->Changed());
}
