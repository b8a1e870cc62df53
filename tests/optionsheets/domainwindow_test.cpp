#include <gtest/gtest.h>

#include "optionsheets/domainwindow.h"
#include "optionsheetstesting.h"
#include "sheet/sheettesting.h"

using optionsheetstesting::RelistCountingSheet;
using sheettesting::SheetTest;

TEST_F(SheetTest, DomainsTickedOnTheSheetBecomeClassSkillsAndAskForARelist) {
    const auto sheet = std::make_shared<RelistCountingSheet>();
    sheet->AddClass("Fighter", 1);
    sheet->AddClass("Cleric", 1);
    sheet->ClassList->ClickCell(0, 0);
    EXPECT_FALSE(sheet->DomainBtn->Enabled());
    sheet->ClassList->ClickCell(1, 0);
    ASSERT_TRUE(sheet->DomainBtn->Enabled());
    EXPECT_EQ(sheet->dw->classStatic->Text(), "Cleric");
    for (const char* skill : {"Survival", "Bluff", "Hide", "Disguise", "Knowledge(Nature)"})
        EXPECT_FALSE(sheet->IsClassSkill("Cleric", skill)) << skill;
    sheet->Model().ClearChanged();

    int relistsWhileShown = -1;
    dialogs.modalHandlers.push_back([&](fw::Window& w) {
        auto& dw = static_cast<DomainWindow&>(w);
        dw.TravelCheck->SetValue(true);
        dw.TrickeryCheck->SetValue(true);
        relistsWhileShown = sheet->relists;
        dw.CloseBtn->Push();
    });
    sheet->DomainBtn->Push();
    EXPECT_EQ(relistsWhileShown, 0);
    EXPECT_EQ(sheet->relists, 1);
    EXPECT_FALSE(sheet->dw->Visible());
    // A choice the user made is one to save.
    EXPECT_TRUE(sheet->Model().Changed());

    for (const char* skill : {"Survival", "Bluff", "Hide", "Disguise"}) {
        EXPECT_TRUE(sheet->IsClassSkill("Cleric", skill)) << skill;
        EXPECT_TRUE(sheet->IsCharSkill(skill)) << skill;
    }
    EXPECT_FALSE(sheet->IsClassSkill("Cleric", "Knowledge(Nature)"));
    EXPECT_FALSE(sheet->IsClassSkill("Fighter", "Survival"));  // only the class shown
    const DomainDataPtr cleric = sheet->Model().CWDomainData->Lookup("Cleric");
    ASSERT_TRUE(cleric);
    EXPECT_TRUE(cleric->travel && cleric->trickery);
    EXPECT_FALSE(cleric->animal || cleric->knowledge || cleric->plant);

    // Unticking takes the skill back; Close relists again.
    dialogs.modalHandlers.push_back([&](fw::Window& w) {
        auto& dw = static_cast<DomainWindow&>(w);
        EXPECT_TRUE(dw.TravelCheck->Value());
        dw.TravelCheck->SetValue(false);
        dw.KnowledgeCheck->SetValue(true);
        dw.CloseBtn->Push();
    });
    sheet->DomainBtn->Push();
    EXPECT_EQ(sheet->relists, 2);
    EXPECT_FALSE(sheet->IsClassSkill("Cleric", "Survival"));
    EXPECT_TRUE(sheet->IsClassSkill("Cleric", "Knowledge(Local)"));
    EXPECT_FALSE(sheet->IsDomainSkill("Cleric", "Knowledge"));  // no sub-skill named
}

TEST_F(SheetTest, ShowingAClasssDomainsIsNoChangeToSave) {
    const auto sheet = NewSheet();
    sheet->AddClass("Cleric", 1);
    sheet->Model().CWDomainData->Lookup("Cleric")->animal = true;
    sheet->Model().ClearChanged();
    DomainWindow& dw = *sheet->dw;
    dw.SetClass("Cleric");
    EXPECT_TRUE(dw.AnimalCheck->Value());
    dw.SetClass("Fighter");
    dw.AnimalCheck->SetValue(true);  // no record to write: nothing changes
    EXPECT_FALSE(sheet->Model().Changed());
    dw.SetClass("cleric");
    EXPECT_FALSE(sheet->Model().Changed());
    dw.PlantCheck->SetValue(true);
    EXPECT_TRUE(sheet->Model().Changed());
}
