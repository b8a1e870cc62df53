#include <gtest/gtest.h>

#include <QDir>

#include "rules/races.h"
#include "rulestesting.h"

using namespace racesModule;

namespace {

class RacesFile : public rulestesting::RulesFileTest {
protected:
    void SetUp() override {
        RulesFileTest::SetUp();
        Init();
        rulestesting::UseSkills({"Knowledge: subskill", "Craft: subskill", "Hide:"});
    }
    void TearDown() override {
        Release();
        RulesFileTest::TearDown();
    }
    void Parse(const QString& text) { ParseRacesLines(text.split('\n')); }
    RaceInfoPtr Race(const QString& name) { return Races().Lookup(name); }
};

}  // namespace

TEST_F(RacesFile, SectionsAndComments) {
    Parse(
        "Early: size=S\n"
        "#RACES\n"
        "Human:\n"
        "# a comment\n"
        "Elf: size=M\n"
        "#typeset\n"
        "Fey:\tPerLevel=6\n"
        "no colon here\n"
        "\n"
        "#race\n"
        "Gnome: type=Fey");
    EXPECT_FALSE(RaceExists("Early"));
    EXPECT_TRUE(RaceExists("Human"));
    EXPECT_TRUE(RaceExists("Elf"));
    EXPECT_TRUE(RaceExists("Gnome"));
    EXPECT_TRUE(RaceTypeExists("fey"));
    EXPECT_EQ(RaceTypes().Count(), 1);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(RacesFile, ALineWithoutAttributesGetsTheDefaults) {
    Parse("#race\nHuman:");
    const RaceInfoPtr r = Race("Human");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->raceType, "Humanoid");
    EXPECT_EQ(r->size, "M");
    EXPECT_EQ(r->HD, 1);
    EXPECT_FALSE(r->HDVariable);
    EXPECT_FALSE(r->PointBonus);
    EXPECT_EQ(r->racialSkillsAsString, "");
    ASSERT_TRUE(r->RacialSkillModifier);
    EXPECT_EQ(r->RacialSkillModifier->Count(), 0);

    RaceInfoClass outside;  // not from the loader
    EXPECT_EQ(outside.raceType, "");
    EXPECT_EQ(outside.HD, 0);
    EXPECT_FALSE(outside.RacialSkillModifier);
}

TEST_F(RacesFile, AttributeValues) {
    struct Case {
        const char* line;
        const char* size;
        int hd;
        bool variable;
        const char* type;
    } cases[] = {
        {"A: size=m", "m", 1, false, "Humanoid"},
        {"A: size=V", "V", 1, false, "Humanoid"},
        {"A: HD=v", "M", 1, true, "Humanoid"},
        {"A: hd=Varies", "M", 1, true, "Humanoid"},
        {"A: HD=3", "M", 3, false, "Humanoid"},
        {"A: HD=x", "M", 1, false, "Humanoid"},
        {"A: HD=0", "M", 1, false, "Humanoid"},
        {"A: HD=-2", "M", 1, false, "Humanoid"},
        {"A: HD=99999999999", "M", 2147483647, false, "Humanoid"},
        {"A:\ttype=Monstrous Humanoid\tsize=L\tHD=4", "L", 4, false, "Monstrous Humanoid"},
        {"A:\ttype=Fey size=T", "M", 1, false, "Fey size=T"},
    };
    for (const Case& c : cases) {
        Init();
        Parse(QString("#race\n") + c.line);
        const RaceInfoPtr r = Race("A");
        ASSERT_TRUE(r) << c.line;
        EXPECT_EQ(r->size, c.size) << c.line;
        EXPECT_EQ(r->HD, c.hd) << c.line;
        EXPECT_EQ(r->HDVariable, c.variable) << c.line;
        EXPECT_EQ(r->raceType, c.type) << c.line;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(RacesFile, SkillsAndModifiers) {
    Parse(
        "#race\n"
        "Elf:\tskills[Hide, Listen ]\tPointBonus\tHide=+2\tListen=-1\tSearch=0\tSpot=x\t Swim=3\t"
        "Climb= 2\n"
        "Tilde:\tClimb=2~Jump=4");
    const RaceInfoPtr elf = Race("elf");
    ASSERT_TRUE(elf);
    EXPECT_EQ(elf->racialSkillsAsString, ";Hide;Listen");
    EXPECT_TRUE(elf->PointBonus);
    const auto& mods = *elf->RacialSkillModifier;
    EXPECT_EQ(mods.Count(), 3);
    EXPECT_DOUBLE_EQ(mods.Value("Hide"), 2);
    EXPECT_DOUBLE_EQ(mods.Value("Listen"), -1);
    EXPECT_TRUE(mods.HasKey(" Swim"));   // a blank before the name belongs to the key
    EXPECT_FALSE(mods.HasKey("Climb"));  // a blank before the number makes it no number
    const auto& tilde = *Race("Tilde")->RacialSkillModifier;
    EXPECT_DOUBLE_EQ(tilde.Value("Climb"), 2);
    EXPECT_DOUBLE_EQ(tilde.Value("Jump"), 4);
}

TEST_F(RacesFile, RejectedLinesShowTheirMessageAndLoadingGoesOn) {
    Parse(
        "#race\n"
        "\n"
        "Big: size=Medium\n"
        "Open: skills[Hide\n"
        "Both: size=Q skills[Hide\n"
        "Dwarf: size=M");
    EXPECT_EQ(dialogs.messages,
              (std::vector<QString>{"Race line has no name (Races.txt, line 2)",
                                    "Big race has invalid size (Races.txt, line 3)",
                                    "Open race skill list is missing a ']' (Races.txt, line 4)",
                                    "Both race has invalid size (Races.txt, line 5)"}));
    EXPECT_EQ(Races().Count(), 1);
    EXPECT_TRUE(RaceExists("Dwarf"));
}

TEST_F(RacesFile, ALaterLineOfTheSameNameReplacesTheEarlier) {
    Parse("#race\nElf: size=S\nELF: size=L");
    ASSERT_EQ(Races().Count(), 1);
    EXPECT_EQ(Race("elf")->size, "L");
    EXPECT_EQ(Race("elf")->name, "ELF");
}

TEST_F(RacesFile, Queries) {
    Parse(
        "#type\n"
        "Humanoid: PerLevel=2\n"
        "Dragon:\tPerLevel=6\n"
        "Ooze: PerLevel=-1\n"
        "#race\n"
        "Human: PointBonus\n"
        "Halfling: size=S\n"
        "Red Dragon: type=Dragon\tHD=V\n"
        "Stray: type=Unknown");
    EXPECT_EQ(GetRaceTypeList(), "Humanoid;Dragon;Ooze");
    EXPECT_EQ(GetRaceListForType("humanoid"), "Human;Halfling");
    EXPECT_EQ(GetRaceListForType("Ooze"), "");
    EXPECT_EQ(GetRaceListForType("Nothing"), "");
    EXPECT_EQ(GetRaceNamesForType("humanoid"), (QStringList{"Human", "Halfling"}));
    EXPECT_TRUE(GetRaceNamesForType("Ooze").isEmpty());
    EXPECT_EQ(GetPointsForRace("Red Dragon"), 6);
    EXPECT_EQ(GetPointsForRace("Stray"), 0);
    EXPECT_EQ(GetPointsForRace("Nobody"), 0);
    EXPECT_TRUE(RaceHasPointBouns("human"));
    EXPECT_FALSE(RaceHasPointBouns("Halfling"));
    EXPECT_FALSE(RaceHasPointBouns("Nobody"));
    EXPECT_TRUE(RaceHasSkills("Red Dragon"));
    EXPECT_FALSE(RaceHasSkills("Human"));

    RaceInfoPtr kept = std::make_shared<RaceInfoClass>();
    const RaceInfoPtr before = kept;
    GetDataForRace("Nobody", kept);
    EXPECT_EQ(kept, before);
    GetDataForRace("", kept);
    EXPECT_EQ(kept, before);
    GetDataForRace("halfling", kept);
    EXPECT_EQ(kept, Race("Halfling"));
}

TEST_F(RacesFile, EmptyTypeTableGivesAnEmptyList) {
    EXPECT_EQ(GetRaceTypeList(), "");
}

TEST_F(RacesFile, RacialSkills) {
    Parse(
        "#race\n"
        "AllLore: skills[Knowledge(...)]\n"
        "Local: skills[Knowledge(Local)]\n"
        "Sneaky: skills[Move Silently, Hide]");
    struct Case {
        const char* race;
        const char* skill;
        bool racial;
    } cases[] = {
        {"AllLore", "Knowledge(Local)", true}, {"AllLore", "Knowledge(...)", true},
        {"Local", "Knowledge(...)", true},     {"Local", "Knowledge(Nature)", false},
        {"Local", "Knowledge(local)", true},   {"Sneaky", "Move", true},
        {"Sneaky", "Silently", true},          {"Sneaky", "hide", true},
        {"Sneaky", "Craft(Bows)", false},      {"Nobody", "Hide", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsRacialSkill(c.race, c.skill), c.racial) << c.race << " " << c.skill;
    }
}

TEST_F(RacesFile, LoadRacesFromTheDataFolder) {
    EXPECT_EQ(LoadRaces(), 1);
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{
                  "The 'Races.txt' file is missing. Tallivar cannot proceed without it."});

    tmp.WriteBytes("races.txt", "#race\r\nElf: size=M\r\n#type\r\nHumanoid:\r\n");
    EXPECT_EQ(LoadRaces(), 0);
    EXPECT_TRUE(RaceExists("Elf"));
    EXPECT_TRUE(RaceTypeExists("Humanoid"));
}

TEST_F(RacesFile, AnEmptyRacesFileLoads) {
    tmp.Write("Races.txt", "");
    EXPECT_EQ(LoadRaces(), 0);
    EXPECT_EQ(Races().Count(), 0);
}

TEST_F(RacesFile, ARacesFileThatCannotBeReadFailsNamingIt) {
    QDir(tmp.Path()).mkdir("Races.txt");  // exists, but no text file can be read
    EXPECT_EQ(LoadRaces(), 1);
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{"The 'Races.txt' file could not be read: it is a folder"});
}
