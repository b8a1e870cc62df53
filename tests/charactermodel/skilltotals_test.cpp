// The skill totals and synergy bonuses, without a window.

#include <gtest/gtest.h>

#include <map>

#include "charactermodel/character.h"
#include "charactermodel/skilltotals.h"
#include "fwcore/text.h"
#include "rules/races.h"
#include "samplerules.h"

TEST(SkillTotals, SmallerCreaturesAddTheSizeTerm) {
    const int terms[] = {16, 12, 8, 4, 0, -4, -8, -12, -16};
    for (int row = 0; row <= 8; ++row) EXPECT_EQ(skilltotals::SizeTerm(row), terms[row]) << row;
    EXPECT_EQ(skilltotals::SizeTerm(-1), 0);  // no size chosen
}

TEST(SkillTotals, EachSynergySourceWithFiveRanksGivesTwo) {
    const std::map<QString, double> ranks = {
        {"Bluff", 5},        {"Knowledge(Nobility and Royalty)", 4.5},
        {"Sense Motive", 7}, {"Tumble", 5},
        {"Survival", 5},     {"Jump", 4.5},
        {"Hide", 20},
    };
    QStringList asked;
    auto ranksOf = [&](const QString& skill) {
        asked << skill;
        const auto it = ranks.find(skill);
        return it == ranks.end() ? 0.0 : it->second;
    };
    const struct {
        const char* skill;
        double bonus;
    } cases[] = {
        {"diplomacy", 4},
        {"Diplomacy", 4},
        {"Balance", 2},
        {"BALANCE", 2},
        {"Jump", 2},
        {"Tumble", 0},
        {"Intimidate", 2},
        {"Knowledge(Nature)", 2},
        {"Knowledge (Nature)", 0},
        {"Gather Information", 0},
        {"Spellcraft", 0},
        {"Ride", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(skilltotals::SynergyBonus(c.skill, ranksOf), c.bonus) << c.skill;
    }
    // A skill outside the table asks for no ranks.
    asked.clear();
    EXPECT_EQ(skilltotals::SynergyBonus("Hide", ranksOf), 0.0);
    EXPECT_TRUE(asked.isEmpty());
}

TEST(SkillTotals, CellsReadBackAsTheNumbersTheyShow) {
    const struct {
        double value;
        const char *ranks, *total;
        double shownTotal;
    } cases[] = {
        {0, "0.0", "+0", 0},      {0.5, "0.5", "+1", 1},         {2.5, "2.5", "+3", 3},
        {4, "4.0", "+4", 4},      {12, "12.0", "+12", 12},       {-1, "-1.0", "-1", -1},
        {-0.5, "-0.5", "-1", -1}, {123.5, "123.5", "+124", 124},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(skilltotals::RanksText(c.value), c.ranks);
        EXPECT_EQ(fw::Val(skilltotals::RanksText(c.value)), c.value);
        EXPECT_EQ(skilltotals::TotalText(c.value), c.total);
        EXPECT_EQ(fw::Val(skilltotals::TotalText(c.value)), c.shownTotal);
    }
}

namespace {

class Totals : public ::testing::Test {
protected:
    void SetUp() override {
        sheettesting::LoadSampleRules();
        racesModule::Init();
        racesModule::ParseRacesLines({
            "#type",
            "Fey:\tPerLevel=6",
            "#race",
            "Sprite:\ttype=Fey\tsize=S\tHide=2\tKnowledge(Local)=3",
        });
        ch.ChooseRace("Sprite");
        const int scores[] = {10, 15, 10, 7, 9, 8};
        for (int i = 0; i < 6; ++i) ch.SetScore(i, fw::Str(scores[i]));
    }
    void TearDown() override { sheettesting::ReleaseRules(); }

    Character ch;
};

}  // namespace

// Str 10 (+0), Dex 15 (+2), Int 7 (-2), Wis 9 (-1), Cha 8 (-1); a Sprite has Hide +2 and
// Knowledge(Local) +3.
TEST_F(Totals, RanksPlusAbilitySizeRaceFeatsAndSynergy) {
    const struct {
        const char* skill;
        double ranks;
        int size;
        std::int32_t feat;
        double synergy;
        bool listed;
        double total;
    } cases[] = {
        {"Hide", 4, 3, 0, 0, true, 12},  // the worked total, Small: 4 + 2 + 4 + 2
        {"Hide", 4, 5, 0, 0, true, 4},   // Large
        {"Hide", 4, 4, 0, 0, true, 8},   // Medium: no size term
        {"Hide", 0, 0, 0, 0, true, 20},  // Fine
        // Half ranks add nothing to a check: totals round down.
        {"Climb", 2.5, 0, 0, 0, true, 2},
        {"Climb", 0.5, 0, 0, 0, true, 0},
        {"Climb", 1, 3, 2, 0, true, 3},  // no size term without sizemod; a feat's +2
        {"Appraise", 0, 4, 0, 0, true, -2},
        {"Listen", 1, 4, 0, 0, true, 0},
        {"Diplomacy", 0, 4, 0, 4, true, 3},
        {"Speak Language(Elven)", 1, 4, 0, 0, true, 1},  // no key ability
        {"Knowledge(Local)", 0, 4, 0, 0, false, 0},      // trained only, no ranks
        {"Knowledge(Local)", 0.5, 4, 0, 0, true, 1},     // the race's modifier by full name
        {"Knowledge(Arcana)", 0.5, 4, 0, 0, true, -2},
        {"Knowledge", 0.5, 4, 0, 0, true, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skill << " at size " << c.size);
        ch.SetSize(c.size);
        fw::Dictionary<double> ranks;
        ranks.SetValue(c.skill, c.ranks);
        QStringList asked;
        const std::vector<Character::Total> lines = skilltotals::Compute(
            ch, ranks,
            [&](const QString& s) {
                asked << s;
                return c.feat;
            },
            [&](const QString& s) {
                asked << s;
                return c.synergy;
            });
        ASSERT_EQ(lines.size(), c.listed ? 1u : 0u);
        if (!c.listed) continue;
        EXPECT_EQ(lines[0].skill, c.skill);
        EXPECT_EQ(lines[0].ranks, c.ranks);
        EXPECT_EQ(lines[0].total, c.total);
        EXPECT_EQ(asked, (QStringList{c.skill, c.skill}));  // asked by the full name
    }
}
