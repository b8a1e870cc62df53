// The character model without any window, on the sample rules.

#include <gtest/gtest.h>

#include <vector>

#include "charactermodel/character.h"
#include "fwcore/text.h"
#include "samplerules.h"

using sheettesting::ChooseRace;

namespace {

class CharacterModel : public ::testing::Test {
protected:
    void SetUp() override { sheettesting::LoadSampleRules(); }
    void TearDown() override { sheettesting::ReleaseRules(); }
};

}  // namespace

// The worked examples of the rules, as the sheet shows them, from a Character alone.
TEST_F(CharacterModel, TheWorkedExamples) {
    const struct Case {
        const char *type, *race, *intScore, *modifier;
        std::vector<std::pair<QString, std::int32_t>> classes;
        const char* first;
        std::int32_t racePoints;
        std::vector<std::int32_t> classPoints;
        std::int32_t total;
        std::int32_t totalHD;
    } cases[] = {
        {"Humanoid", "Human", "14", "", {{"Rogue", 2}, {"Fighter", 1}}, "Rogue", 0, {55, 5}, 60, 3},
        {"Giant", "Ogre", "9", "-2", {{"Fighter", 1}}, "race", 5, {1}, 6, 5},
        {"Humanoid", "Dwarf", "3", "", {{"Fighter", 3}}, "Fighter", 0, {6}, 6, 3},
        {"Elemental", "Air Elemental", "10", "", {}, "race", 8, {}, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        Character ch;
        ChooseRace(ch, c.type, c.race);
        ch.SetScore(3, c.intScore);
        ch.SetModifier(c.modifier);
        for (const auto& [cls, level] : c.classes) ch.AddClass(cls, level);

        EXPECT_EQ(ch.FirstClass(), c.first);
        EXPECT_EQ(ch.RacePool()->totalSkillPointsForClass, c.racePoints);
        ASSERT_EQ(ch.Classes().size(), static_cast<qsizetype>(c.classes.size()));
        for (size_t i = 0; i < c.classes.size(); ++i) {
            EXPECT_EQ(ch.Classes()[i], c.classes[i].first);
            const CharSkillDataPtr rec = ch.Pool(c.classes[i].first);
            EXPECT_EQ(rec->level, c.classes[i].second);
            EXPECT_EQ(rec->totalSkillPointsForClass, c.classPoints[i]);
        }
        EXPECT_EQ(ch.TotalPoints(), c.total);
        EXPECT_EQ(ch.GetTotalHD(), c.totalHD);
        EXPECT_TRUE(ch.Changed());  // every edit is one to save
    }
}

TEST_F(CharacterModel, ClassesKeepTheirOrderRecordsAndDomains) {
    Character ch;
    ChooseRace(ch, "Humanoid", "Human");
    const CharSkillDataPtr cleric = ch.AddClass("Cleric", 1);
    ASSERT_TRUE(cleric);
    ch.AddClass("Fighter", 2);
    ch.SetDomain("Cleric", &DomainData::travel, true);
    cleric->pointsSpent = 4;

    // Again, in another case: the same record and name, a new level, the same domains.
    EXPECT_EQ(ch.AddClass("CLERIC", 3), cleric);
    EXPECT_EQ(ch.Classes(), (QStringList{"Cleric", "Fighter"}));
    EXPECT_EQ(cleric->level, 3);
    EXPECT_EQ(cleric->pointsSpent, 4);
    EXPECT_TRUE(ch.Domains().Value("Cleric")->travel);
    EXPECT_FALSE(ch.Domains().HasKey("Fighter"));
    EXPECT_EQ(ch.FirstClass(), "Cleric");

    // Refused without a trace.
    EXPECT_EQ(ch.AddClass("Rogue", 0), nullptr);
    EXPECT_EQ(ch.AddClass("", 2), nullptr);
    EXPECT_EQ(ch.ClassPools().Count(), 2);

    EXPECT_FALSE(ch.RemoveClass("Wizard"));
    EXPECT_TRUE(ch.RemoveClass("cleric"));
    EXPECT_EQ(ch.Classes(), QStringList{"Fighter"});
    EXPECT_EQ(ch.IndexOfClass("fighter"), 0);
    EXPECT_EQ(ch.IndexOfClass("Cleric"), -1);
    EXPECT_FALSE(ch.HasClass("Cleric"));
    EXPECT_EQ(ch.FirstClass(), "Fighter");
    EXPECT_TRUE(ch.Domains().HasKey("Cleric"));  // the domains stay for the document

    EXPECT_TRUE(ch.Changed());  // every edit is one to save
    ch.ClearChanged();
    EXPECT_FALSE(ch.Changed());
    ch.MarkAsChanged();
    EXPECT_TRUE(ch.Changed());
    ch.ClearChanged();
    EXPECT_FALSE(ch.Changed());
}

TEST_F(CharacterModel, ValuesKeepTheirTextAndReadAsNumbers) {
    Character ch;
    EXPECT_EQ(ch.ScoreText(3), "10");
    EXPECT_EQ(ch.Size(), 0);
    EXPECT_EQ(ch.SizeName(), "Fine");
    EXPECT_EQ(ch.HitDiceText(), "");

    ch.SetHitDice("03");
    EXPECT_EQ(ch.HitDiceText(), "03");  // written back as the field holds it
    EXPECT_EQ(ch.HitDice(), 3);
    EXPECT_EQ(ch.RacePool()->level, 3);
    ch.SetScore(3, "");
    EXPECT_EQ(ch.Score(3), 0);
    EXPECT_EQ(ch.GetIntModForSkillPoints(), -5);
    ch.SetScore(6, "18");
    EXPECT_EQ(ch.ScoreText(6), "");
    ch.SetModifier("5-");
    EXPECT_EQ(ch.Modifier(), 5);
    ch.SetSize(8);
    EXPECT_EQ(ch.SizeName(), "Colossal");
    ch.SetSize(-1);
    EXPECT_EQ(ch.SizeName(), "");

    const struct {
        const char* race;
        int size;
        bool sizeChosen;
        const char* hitDice;
        bool hitDiceChosen;
    } races[] = {
        {"Ogre", 5, false, "4", false},
        {"Gnome", 3, false, "1", false},
        {"True Dragon", 0, true, "1", true},
    };
    for (const auto& r : races) {
        const Character::RaceDefaults d = Character::RaceDefaultsFor(r.race);
        EXPECT_EQ(d.size, r.size) << r.race;
        EXPECT_EQ(d.sizeChosen, r.sizeChosen) << r.race;
        EXPECT_EQ(d.hitDice, r.hitDice) << r.race;
        EXPECT_EQ(d.hitDiceChosen, r.hitDiceChosen) << r.race;
    }
}
