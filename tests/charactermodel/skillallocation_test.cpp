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

using PoolName = Character::PoolName;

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
    const charSkillData& Class(const QString& cls, std::int32_t level) {
        return *ch->AddClass(cls, level);
    }
    // Points spent as a document's "Skill:" group spends them: no caps.
    void Read(const QString& pool, const std::vector<Character::PointsEntry>& entries) {
        ASSERT_TRUE(ch->ReadPoints(pool, entries)) << pool.toStdString();
    }

    std::unique_ptr<Character> ch = std::make_unique<Character>();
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
        std::int32_t left;  // the points the pool has left before the steps; -1 for all
        bool education;
        const char *steps, *taken;
        std::int32_t points;  // the skill's points afterwards; -1 for no entry
        double ranks;         // its ranks over every pool afterwards
    } cases[] = {
        {"class skill of a level-1 class: the pool cap 4 holds, whatever maxRanks is",
         "Fighter 1, Rogue 5", "Human", "1", "Fighter", "Climb", -1, false, "+++++", "11110", 4,
         4.0},
        {"cross-class skill: maxRanks 2.0 holds below the pool cap 2.55", "Fighter 1", "Human", "1",
         "Fighter", "Appraise", -1, false, "+++++", "11110", 4, 2.0},
        {"class skill of another class: caps level + 3 and hd + 3, half ranks",
         "Fighter 1, Rogue 1", "Human", "1", "Fighter", "Appraise", -1, false, "+++++++++",
         "111111110", 8, 4.0},
        {"language bought in full: one point", "Bard 1", "Human", "1", "Bard",
         "Speak Language(Elven)", -1, false, "++", "10", 1, 1.0},
        {"language bought half: two points", "Fighter 1", "Human", "1", "Fighter",
         "Speak Language(Elven)", -1, false, "+++", "110", 2, 1.0},
        {"the option key's five: the pool pays all of them or none", "Rogue 1", "Human", "1",
         "Rogue", "Climb", 4, false, "*+", "01", 1, 1.0},
        {"the option key steps by five both ways", "Rogue 5", "Human", "1", "Rogue", "Climb", -1,
         false, "**-_+", "10101", 5, 5.0},
        {"a pool with 3 spent refuses a step of five down", "Rogue 5", "Human", "1", "Rogue",
         "Climb", -1, false, "+++_", "1110", 3, 3.0},
        {"a cap's refusal leaves an entry of 0", "Fighter 1", "Human", "1", "Fighter", "Appraise",
         -1, false, "*", "0", 0, 0.0},
        {"down on a skill without points: refused, no entry", "Fighter 1", "Human", "1", "Fighter",
         "Climb", -1, false, "-", "0", -1, 0.0},
        {"the race's row: racial skills in full", "", "Gnoll", "2", "", "Listen", -1, false,
         "++++++", "111110", 5, 5.0},
        {"the race's row: other skills half, held by maxRanks 2.5", "", "Gnoll", "2", "",
         "Appraise", -1, false, "++++++", "111110", 5, 2.5},
        {"a feat's class skill: full ranks and the class caps", "Fighter 1", "Human", "1",
         "Fighter", "Knowledge(Local)", -1, true, "+++++", "11110", 4, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ch = std::make_unique<Character>();
        Race(c.race, c.hitDice);
        for (const QString& cls : fw::Split(c.classes, ", ")) {
            Class(fw::NthField(cls, " ", 1), fw::ToInt32(fw::Val(fw::NthField(cls, " ", 2))));
        }
        if (c.education) ch->SetFeatTicked("Education", true);
        const bool raceShown = QString(c.shown).isEmpty();
        const PoolName shown = raceShown ? PoolName::Race() : PoolName::Class(c.shown);
        const charSkillData& pool = *ch->Pool(shown);
        // What the pool must not pay spent on another skill.
        std::int32_t elsewhere = 0;
        if (c.left >= 0) {
            elsewhere = pool.TotalPoints() - c.left;
            Read(raceShown ? QString(c.race) : QString(c.shown), {{"Hide", elsewhere}});
        }

        QString taken;
        for (const QChar s : QString(c.steps)) {
            const std::int32_t step = (s == '*' || s == '_') ? 5 : 1;
            const bool up = s == '+' || s == '*';
            taken += ch->SpendPoints(shown, c.skill, up, step).taken ? '1' : '0';
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(pool.PointsForSkill().HasKey(c.skill), c.points >= 0);
        EXPECT_EQ(pool.Points(c.skill), std::max(c.points, 0));
        EXPECT_EQ(pool.PointsSpent(), elsewhere + std::max(c.points, 0));
        EXPECT_EQ(ch->TotalRanksForSkill(c.skill), c.ranks);
    }
}

TEST_F(Allocation, EachPoolKeepsItsOwnCapsSoTheTotalCanExceedThem) {
    Race("Human", "1");  // one racial hit die counts for nothing
    const charSkillData& fighter = Class("Fighter", 1);
    Class("Barbarian", 1);
    const SkillAllocation alloc(*ch);
    EXPECT_EQ(alloc.CalcMaxRanks("Climb"), 5.0);
    EXPECT_EQ(alloc.PoolCap(fighter, "Climb"), 4.0);
    EXPECT_EQ(alloc.CalcMaxRanks("Appraise"), 2.5);
    EXPECT_EQ(alloc.PoolCap(fighter, "Appraise"), 2.55);
    for (const char* cls : {"Fighter", "Barbarian"}) {
        for (int i = 0; i < 5; ++i) ch->SpendPoints(PoolName::Class(cls), "Climb", true, 1);
        EXPECT_EQ(ch->Pool(cls)->Points("Climb"), 4) << cls;
    }
    EXPECT_EQ(ch->TotalRanksForSkill("Climb"), 8.0);
    // A pool that cannot pay refuses a step its caps would allow.
    Read("Fighter", {{"Swim", static_cast<std::int32_t>(fighter.PointsLeft())}});
    ASSERT_EQ(fighter.PointsLeft(), 0);
    EXPECT_FALSE(ch->SpendPoints(PoolName::Class("Fighter"), "Jump", true, 1).taken);
    EXPECT_FALSE(fighter.PointsForSkill().HasKey("Jump"));
}

TEST_F(Allocation, DownNeverTakesASkillOrAPoolBelowNothing) {
    Race("Human", "1");
    const charSkillData& rogue = Class("Rogue", 5);
    const PoolName shown = PoolName::Class("Rogue");
    for (int i = 0; i < 3; ++i) ch->SpendPoints(shown, "Climb", true, 1);
    ch->SpendPoints(shown, "Hide", true, 5);
    ch->SpendPoints(shown, "Hide", true, 1);
    ASSERT_EQ(rogue.PointsSpent(), 9);
    ch->SpendPoints(shown, "Bluff", true, 1);  // 10 spent

    EXPECT_FALSE(ch->SpendPoints(shown, "Climb", false, 5).taken);  // 3 - 5
    EXPECT_FALSE(ch->SpendPoints(shown, "Search", false, 1).taken);
    EXPECT_FALSE(rogue.PointsForSkill().HasKey("Search"));
    EXPECT_TRUE(ch->SpendPoints(shown, "Hide", false, 5).taken);
    EXPECT_EQ(rogue.PointsSpent(), 5);
    EXPECT_EQ(rogue.Points("Hide"), 1);
    // Nor a pool that spent less than the step.
    EXPECT_FALSE(ch->SpendPoints(shown, "Climb", false, 5).taken);
    // A pool the character lacks spends nothing.
    EXPECT_FALSE(ch->SpendPoints(PoolName::Class("Wizard"), "Climb", true, 1).taken);
}

TEST_F(Allocation, RanksAddUpFullWhereTheSkillCountsForThePoolAndHalfElsewhere) {
    Race("Gnoll", "2");
    Class("Fighter", 1);
    Class("Wizard", 1);
    Read("Fighter", {{"Climb", 3}, {"Knowledge", 2}});         // a fighter's class skill
    Read("Wizard", {{"Climb", 3}, {"Knowledge(Arcana)", 6}});  // not a wizard's
    Read("Gnoll", {{"Listen", 2}, {"Climb", 1}});              // a gnoll's racial skill

    EXPECT_EQ(ch->TotalRanksForSkill("Climb"), 5.0);
    EXPECT_EQ(ch->TotalRanksForSkill("climb"), 5.0);
    EXPECT_EQ(ch->TotalRanksForSkill("Listen"), 2.0);
    EXPECT_EQ(ch->TotalRanksForSkill("Hide"), 0.0);

    // One key per sub-skill and none under the folder's own name.
    const auto all = ch->RanksForAllSkills();
    ASSERT_TRUE(all);
    QStringList names;
    Skills::GetSkillStringArray(names);
    EXPECT_EQ(all->Keys(), names);
    EXPECT_FALSE(all->HasKey("Knowledge"));
    for (const QString& name : names) {
        EXPECT_EQ(all->Value(name), ch->TotalRanksForSkill(name)) << name.toStdString();
    }
    EXPECT_EQ(all->Value("Knowledge(Arcana)"), 6.0);
    const fw::Dictionary<double> spent = SkillAllocation(*ch).RanksOfSpentSkills();
    EXPECT_EQ(spent.Keys(), (QStringList{"Climb", "Knowledge", "Knowledge(Arcana)", "Listen"}));

    // As each pool shows them: what it bought, full or half, beside the totals.
    const Character::RanksView wizard = ch->RanksOf(PoolName::Class("Wizard"));
    EXPECT_EQ(wizard.PoolRanks("Climb"), 1.5);
    EXPECT_EQ(wizard.PoolRanks("Knowledge(Arcana)"), 6.0);
    EXPECT_EQ(wizard.PoolRanks("Hide"), 0.0);
    EXPECT_EQ(wizard.TotalRanks("Climb"), 5.0);
    const Character::RanksView race = wizard.ForPool(PoolName::Race());
    EXPECT_EQ(race.PoolRanks("Listen"), 2.0);
    EXPECT_EQ(race.PoolRanks("Climb"), 0.5);
    EXPECT_EQ(race.TotalRanks("Climb"), 5.0);
    EXPECT_EQ(ch->RanksOf(PoolName::Class("Rogue")).PoolRanks("Climb"), 0.0);
}

TEST_F(Allocation, ZeroEmptiesEveryPoolAndSaysWhetherThatChangedAnything) {
    Race("Gnoll", "2");
    const charSkillData& fighter = Class("Fighter", 4);
    Read("Fighter", {{"Climb", 0}});
    Read("Gnoll", {{"Listen", 0}});
    EXPECT_FALSE(ch->ZeroAllPoints());

    Read("Fighter", {{"Climb", 3}, {"Hide", 2}});
    Read("Gnoll", {{"Listen", 2}});
    const std::int32_t total = fighter.TotalPoints();
    ch->ClearChanged();
    EXPECT_TRUE(ch->ZeroAllPoints());
    EXPECT_TRUE(ch->Changed());
    // The entries stay, with nothing on them; the level and the points held stay too.
    EXPECT_EQ(fighter.PointsForSkill().Keys(), (QStringList{"Climb", "Hide"}));
    EXPECT_EQ(fighter.Points("Climb"), 0);
    EXPECT_EQ(ch->RacePool().PointsForSkill().Value("Listen"), 0);
    EXPECT_EQ(fighter.PointsSpent() + ch->RacePool().PointsSpent(), 0);
    EXPECT_EQ(fighter.Level(), 4);
    EXPECT_EQ(fighter.TotalPoints(), total);
}

TEST_F(Allocation, RemovedSubSkillsGiveTheirPointsBackAndAddedOnesStartAtNothing) {
    Race("Human", "1");
    const charSkillData& fighter = Class("Fighter", 1);
    const charSkillData& wizard = Class("Wizard", 1);
    Read("Fighter", {{"Craft(Pottery)", 3}, {"Climb", 2}});
    Read("Wizard", {{"Craft(Glassblowing)", 2}});

    ch->SubSkillsChanged(
        {.added = {"Craft(Glassblowing)"}, .removed = {"Craft(Pottery)", "Craft(Weaving)"}});
    EXPECT_EQ(fighter.PointsSpent(), 2);
    EXPECT_FALSE(fighter.PointsForSkill().HasKey("Craft(Pottery)"));
    EXPECT_EQ(fighter.PointsForSkill().Lookup("Craft(Glassblowing)", -1), 0);
    EXPECT_EQ(wizard.Points("Craft(Glassblowing)"), 2);  // kept
    EXPECT_EQ(wizard.PointsSpent(), 2);
    EXPECT_EQ(ch->RacePool().PointsForSkill().Keys(), QStringList{"Craft(Glassblowing)"});

    // Removed again: nothing more comes back.
    ch->SubSkillsChanged({.removed = {"Craft(Pottery)"}});
    EXPECT_EQ(fighter.PointsSpent(), 2);
}
