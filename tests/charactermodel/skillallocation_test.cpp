// Spending skill points without any window: a Character on the sample rules and its pools.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "charactermodel/character.h"
#include "charactermodel/samplerules.h"
#include "charactermodel/skillallocation.h"
#include "fwcore/text.h"
#include "rules/skills.h"

namespace {

class Allocation : public ::testing::Test {
protected:
    void SetUp() override { sheettesting::LoadSampleRules(); }
    void TearDown() override {
        ch.reset();
        sheettesting::ReleaseRules();
    }

    void Race(const QString& race, const QString& hitDice) {
        ch->ChooseRace(race);
        ch->SetHitDice(hitDice);
    }
    CharSkillDataPtr Class(const QString& cls, std::int32_t level) {
        return ch->AddClass(cls, level);
    }

    std::unique_ptr<Character> ch = std::make_unique<Character>();
    // The allocation works on the character's own pools.
    SkillAllocation alloc{*ch};
};

}  // namespace

// Each case steps one skill from one pool: "+" up, "*" up with the option key, "-" down,
// "_" down with the option key; taken says which steps went through.
TEST_F(Allocation, UpAndDownStepsWithinTheCapsAndTheLanguageLimit) {
    const struct Case {
        const char* what;
        const char* classes;  // "Fighter 1, Rogue 5"
        const char *race, *hitDice;
        const char* shown;  // "" for the race's row
        const char* skill;
        std::int32_t available;
        bool education;
        const char *steps, *taken;
        std::int32_t points;  // the skill's points afterwards; -1 for no entry
        double ranks;         // its ranks over every pool afterwards
    } cases[] = {
        {"class skill of a level-1 class: the pool cap 4 holds, whatever maxRanks is",
         "Fighter 1, Rogue 5", "Human", "1", "Fighter", "Climb", 40, false, "+++++", "11110", 4,
         4.0},
        {"cross-class skill: maxRanks 2.0 holds below the pool cap 2.55", "Fighter 1", "Human", "1",
         "Fighter", "Appraise", 40, false, "+++++", "11110", 4, 2.0},
        {"class skill of another class: caps level + 3 and hd + 3, half ranks",
         "Fighter 1, Rogue 1", "Human", "1", "Fighter", "Appraise", 40, false, "+++++++++",
         "111111110", 8, 4.0},
        {"language bought in full: one point", "Bard 1", "Human", "1", "Bard",
         "Speak Language(Elven)", 40, false, "++", "10", 1, 1.0},
        {"language bought half: two points", "Fighter 1", "Human", "1", "Fighter",
         "Speak Language(Elven)", 40, false, "+++", "110", 2, 1.0},
        {"the option key's five: the pool pays all of them or none", "Rogue 1", "Human", "1",
         "Rogue", "Climb", 4, false, "*+", "01", 1, 1.0},
        {"the option key steps by five both ways", "Rogue 5", "Human", "1", "Rogue", "Climb", 40,
         false, "**-_+", "10101", 5, 5.0},
        {"a pool with 3 spent refuses a step of five down", "Rogue 5", "Human", "1", "Rogue",
         "Climb", 40, false, "+++_", "1110", 3, 3.0},
        {"a cap's refusal leaves an entry of 0", "Fighter 1", "Human", "1", "Fighter", "Appraise",
         40, false, "*", "0", 0, 0.0},
        {"down on a skill without points: refused, no entry", "Fighter 1", "Human", "1", "Fighter",
         "Climb", 40, false, "-", "0", -1, 0.0},
        {"the race's row: racial skills in full", "", "Gnoll", "2", "", "Listen", 40, false,
         "++++++", "111110", 5, 5.0},
        {"the race's row: other skills half, held by maxRanks 2.5", "", "Gnoll", "2", "",
         "Appraise", 40, false, "++++++", "111110", 5, 2.5},
        {"a feat's class skill: full ranks and the class caps", "Fighter 1", "Human", "1",
         "Fighter", "Knowledge(Local)", 40, true, "+++++", "11110", 4, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ch = std::make_unique<Character>();
        SkillAllocation alloc(*ch);
        Race(c.race, c.hitDice);
        for (const QString& cls : fw::Split(c.classes, ", ")) {
            Class(fw::NthField(cls, " ", 1), fw::ToInt32(fw::Val(fw::NthField(cls, " ", 2))));
        }
        if (c.education) {
            ch->EditFeats([](CharacterFeats& f) { f.featValue.SetValue("Education", true); });
        }
        const bool raceShown = QString(c.shown).isEmpty();
        const SkillAllocation::Shown shown{raceShown ? QString(c.race) : QString(c.shown),
                                           raceShown};
        charSkillData& pool = raceShown ? *ch->RacePool() : *ch->Pool(c.shown);
        pool.totalSkillPointsForClass = c.available;

        QString taken;
        for (const QChar s : QString(c.steps)) {
            const std::int32_t step = (s == '*' || s == '_') ? 5 : 1;
            const bool up = s == '+' || s == '*';
            const SkillAllocation::Step r =
                up ? alloc.Up(pool, shown, c.skill, step) : alloc.Down(pool, shown, c.skill, step);
            taken += r.taken ? '1' : '0';
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(pool.pointsForSkill.HasKey(c.skill), c.points >= 0);
        EXPECT_EQ(SkillAllocation::Points(pool, c.skill), std::max(c.points, 0));
        EXPECT_EQ(pool.pointsSpent, std::max(c.points, 0));
        EXPECT_EQ(alloc.TotalRanksForSkill(c.skill), c.ranks);
    }
}

TEST_F(Allocation, EachPoolKeepsItsOwnCapsSoTheTotalCanExceedThem) {
    Race("Human", "1");  // one racial hit die counts for nothing
    const CharSkillDataPtr fighter = Class("Fighter", 1);
    const CharSkillDataPtr barbarian = Class("Barbarian", 1);
    EXPECT_EQ(alloc.CalcMaxRanks("Climb"), 5.0);
    EXPECT_EQ(alloc.PoolCap(*fighter, "Climb"), 4.0);
    EXPECT_EQ(alloc.CalcMaxRanks("Appraise"), 2.5);
    EXPECT_EQ(alloc.PoolCap(*fighter, "Appraise"), 2.55);
    for (const auto& [cls, pool] :
         {std::pair{"Fighter", fighter}, std::pair{"Barbarian", barbarian}}) {
        pool->totalSkillPointsForClass = 10;
        for (int i = 0; i < 5; ++i) alloc.Up(*pool, {cls, false}, "Climb", 1);
        EXPECT_EQ(SkillAllocation::Points(*pool, "Climb"), 4);
    }
    EXPECT_EQ(alloc.TotalRanksForSkill("Climb"), 8.0);
    // A step the pool cannot pay still tells the cap it would have been held to.
    fighter->totalSkillPointsForClass = fighter->pointsSpent;
    const SkillAllocation::Step refused = alloc.Up(*fighter, {"Fighter", false}, "Jump", 1);
    EXPECT_FALSE(refused.taken);
    EXPECT_EQ(refused.maxRanks, 5.0);
}

TEST_F(Allocation, DownNeverTakesASkillOrAPoolBelowNothing) {
    Race("Human", "1");
    const CharSkillDataPtr rogue = Class("Rogue", 5);
    rogue->totalSkillPointsForClass = 40;
    const SkillAllocation::Shown shown{"Rogue", false};
    for (int i = 0; i < 3; ++i) alloc.Up(*rogue, shown, "Climb", 1);
    alloc.Up(*rogue, shown, "Hide", 5);
    alloc.Up(*rogue, shown, "Hide", 1);
    ASSERT_EQ(rogue->pointsSpent, 9);
    alloc.Up(*rogue, shown, "Bluff", 1);  // 10 spent

    EXPECT_FALSE(alloc.Down(*rogue, shown, "Climb", 5).taken);  // 3 - 5
    EXPECT_FALSE(alloc.Down(*rogue, shown, "Search", 1).taken);
    EXPECT_FALSE(rogue->pointsForSkill.HasKey("Search"));
    EXPECT_TRUE(alloc.Down(*rogue, shown, "Hide", 5).taken);
    EXPECT_EQ(rogue->pointsSpent, 5);
    EXPECT_EQ(SkillAllocation::Points(*rogue, "Hide"), 1);
}

TEST_F(Allocation, RanksAddUpFullWhereTheSkillCountsForThePoolAndHalfElsewhere) {
    Race("Gnoll", "2");
    Class("Fighter", 1)->pointsForSkill.SetValue("Climb", 3);  // a fighter's class skill
    Class("Wizard", 1)->pointsForSkill.SetValue("Climb", 3);   // not a wizard's
    ch->RacePool()->pointsForSkill.SetValue("Listen", 2);      // a gnoll's racial skill
    ch->RacePool()->pointsForSkill.SetValue("Climb", 1);
    ch->Pool("Wizard")->pointsForSkill.SetValue("Knowledge(Arcana)", 6);
    ch->Pool("Fighter")->pointsForSkill.SetValue("Knowledge", 2);

    EXPECT_EQ(alloc.TotalRanksForSkill("Climb"), 5.0);
    EXPECT_EQ(alloc.TotalRanksForSkill("climb"), 5.0);
    EXPECT_EQ(alloc.TotalRanksForSkill("Listen"), 2.0);
    EXPECT_EQ(alloc.TotalRanksForSkill("Hide"), 0.0);

    // One key per sub-skill and none under the folder's own name.
    const auto all = alloc.GetRanksForAllSkill();
    ASSERT_TRUE(all);
    QStringList names;
    Skills::GetSkillStringArray(names);
    EXPECT_EQ(all->Keys(), names);
    EXPECT_FALSE(all->HasKey("Knowledge"));
    for (const QString& name : names) {
        EXPECT_EQ(all->Value(name), alloc.TotalRanksForSkill(name)) << name.toStdString();
    }
    EXPECT_EQ(all->Value("Knowledge(Arcana)"), 6.0);
    const fw::Dictionary<double> spent = alloc.RanksOfSpentSkills();
    EXPECT_EQ(spent.Keys(), (QStringList{"Climb", "Knowledge", "Knowledge(Arcana)", "Listen"}));
}

TEST_F(Allocation, ZeroEmptiesEveryPoolAndSaysWhetherThatChangedAnything) {
    Race("Gnoll", "2");
    const CharSkillDataPtr fighter = Class("Fighter", 1);
    fighter->pointsForSkill.SetValue("Climb", 0);
    ch->RacePool()->pointsForSkill.SetValue("Listen", 0);
    EXPECT_FALSE(alloc.ZeroAll());

    fighter->pointsForSkill.SetValue("Climb", 3);
    fighter->pointsSpent = 3;
    ch->RacePool()->pointsForSkill.SetValue("Listen", 2);
    ch->RacePool()->pointsSpent = 2;
    EXPECT_TRUE(alloc.ZeroAll());
    EXPECT_EQ(fighter->pointsForSkill.Keys(), QStringList{"Climb"});
    EXPECT_EQ(fighter->pointsForSkill.Value("Climb"), 0);
    EXPECT_EQ(ch->RacePool()->pointsForSkill.Value("Listen"), 0);
    EXPECT_EQ(fighter->pointsSpent + ch->RacePool()->pointsSpent, 0);
}

TEST_F(Allocation, RemovedSubSkillsGiveTheirPointsBackAndAddedOnesStartAtNothing) {
    Race("Human", "1");
    const CharSkillDataPtr fighter = Class("Fighter", 1);
    const CharSkillDataPtr wizard = Class("Wizard", 1);
    fighter->pointsForSkill.SetValue("Craft(Pottery)", 3);
    fighter->pointsSpent = 5;
    wizard->pointsForSkill.SetValue("Craft(Glassblowing)", 2);
    wizard->pointsSpent = 2;

    alloc.SubSkillsChanged({"Craft(Glassblowing)"}, {"Craft(Pottery)", "Craft(Weaving)"});
    EXPECT_EQ(fighter->pointsSpent, 2);
    EXPECT_FALSE(fighter->pointsForSkill.HasKey("Craft(Pottery)"));
    EXPECT_EQ(fighter->pointsForSkill.Lookup("Craft(Glassblowing)", -1), 0);
    EXPECT_EQ(wizard->pointsForSkill.Value("Craft(Glassblowing)"), 2);  // kept
    EXPECT_EQ(wizard->pointsSpent, 2);
    EXPECT_EQ(ch->RacePool()->pointsForSkill.Keys(), QStringList{"Craft(Glassblowing)"});
}
