#include <gtest/gtest.h>

#include "fwcore/dialogs.h"
#include "rules/charclasses.h"
#include "sheet/characterwdw.h"
#include "sheettesting.h"

namespace {

// A cleric that uses domains, a fighter that does not, and the Expert, whose class skills
// the character chooses.
class ClassSkills : public ::testing::Test {
protected:
    void SetUp() override {
        rules::InitAll();
        CharClasses::ParseClassLines({
            "#class_skills",
            "Cleric:\tPerLevel=2\tskills[Concentration, Heal, Knowledge(Arcana), "
            "Knowledge(Nature)]\tDomains",
            "Druid:\tPerLevel=4\tskills[Heal, Survival]\tDomains",
            "Fighter:\tPerLevel=2\tskills[Climb, Jump]",
            "Expert:\tPerLevel=6\tskills[Climb]",
        });
        sheet = sheettesting::SheetOf(sheettesting::NewCharacter());
    }
    void TearDown() override {
        sheet.reset();
        sheettesting::ReleaseRules();
    }
    void Domains(const QString& cls, bool animal, bool knowledge, bool plant, bool trickery,
                 bool travel) {
        Character& c = sheet->Model();
        // Only a domain-using class the character has keeps domains.
        c.AddClass(cls, 1);
        c.SetDomain(cls, &DomainData::animal, animal);
        c.SetDomain(cls, &DomainData::knowledge, knowledge);
        c.SetDomain(cls, &DomainData::plant, plant);
        c.SetDomain(cls, &DomainData::trickery, trickery);
        c.SetDomain(cls, &DomainData::travel, travel);
    }

    fw::ScriptedDialogs dialogs;
    std::shared_ptr<CharacterWdw> sheet;
};

}  // namespace

TEST_F(ClassSkills, FromTheExpertsChoiceTheDomainsAndTheClassTable) {
    sheet->Model().SetExpertSkill("Bluff", true);
    sheet->Model().SetExpertSkill("Climb", false);
    sheet->Model().SetExpertSkill("Knowledge(Local)", true);
    Domains("Cleric", false, true, false, true, false);
    Domains("Druid", true, false, false, false, true);
    Domains("Fighter", true, true, true, true, true);  // not a domain class: none kept
    Domains("Paladin", true, true, true, true, true);  // not in the rules at all

    struct Case {
        const char* cls;
        const char* skill;
        bool classSkill;
        bool domainSkill;
    };
    const Case cases[] = {
        // The Expert: the chosen skills alone, never the class table.
        {"Expert", "Bluff", true, false},
        {"expert", "bluff", true, false},
        {"Expert", "Climb", false, false},  // chosen as False, though the table lists it
        {"Expert", "Hide", false, false},   // never chosen
        {"Expert", "Knowledge(Local)", true, false},
        // The cleric's Knowledge and Trickery domains, on top of the class table.
        {"Cleric", "Knowledge(Local)", true, true},
        {"Cleric", "Knowledge", true, false},  // not by a domain; the table's test is by substring
        {"Cleric", "Hide", true, true},
        {"Cleric", "Bluff", true, true},
        {"Cleric", "Disguise", true, true},
        {"Cleric", "Hide;Dis", true, true},  // a substring of the list counts
        {"Cleric", "Survival", false, false},
        {"Cleric", "Heal", true, false},
        {"Cleric", "Climb", false, false},
        // The druid's Animal and Travel domains.
        {"Druid", "Knowledge(Nature)", true, true},
        {"Druid", "Knowledge(Local)", false, false},
        {"Druid", "Survival", true, true},
        {"Druid", "Heal", true, false},
        // A class without domains keeps to its table.
        {"Fighter", "Climb", true, false},
        {"Fighter", "Hide", false, false},
        // A class the rules do not hold has no class skills.
        {"Paladin", "Hide", false, false},
        {"Rogue", "Hide", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 / %2").arg(c.cls, c.skill).toStdString());
        EXPECT_EQ(sheet->Model().IsClassSkill(c.cls, c.skill), c.classSkill);
        EXPECT_EQ(sheet->Model().IsDomainSkill(c.cls, c.skill), c.domainSkill);
    }
}

TEST_F(ClassSkills, ADomainClassWithoutItsRecordFallsBackToTheTable) {
    EXPECT_TRUE(sheet->Model().IsClassSkill("Cleric", "Knowledge(Nature)"));
    EXPECT_FALSE(sheet->Model().IsClassSkill("Cleric", "Hide"));
    EXPECT_FALSE(sheet->Model().IsDomainSkill("Cleric", "Hide"));

    // Plant alone grants Knowledge(Nature); with no flag set the table answers.
    Domains("Druid", false, false, true, false, false);
    EXPECT_TRUE(sheet->Model().IsClassSkill("Druid", "Knowledge(Nature)"));
    Domains("Druid", false, false, false, false, false);
    EXPECT_FALSE(sheet->Model().IsClassSkill("Druid", "Knowledge(Nature)"));
    EXPECT_TRUE(sheet->Model().IsClassSkill("druid", "survival"));
}
