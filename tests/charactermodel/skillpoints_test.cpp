#include <gtest/gtest.h>

#include <limits>

#include "charactermodel/skillpoints.h"

using namespace skillpoints;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

}  // namespace

TEST(SkillPoints, IntelligenceModifier) {
    const struct {
        std::int32_t score, modifier;
    } cases[] = {{0, -5}, {3, -4}, {7, -2}, {8, -1}, {9, -1},           {10, 0},
                 {11, 0}, {12, 1}, {13, 1}, {18, 4}, {kMax, 1073741818}};
    for (const auto& c : cases) EXPECT_EQ(IntModifier(c.score), c.modifier) << c.score;
}

TEST(SkillPoints, WhoGetsTheFirstLevelBonus) {
    EXPECT_EQ(FirstClass(false, 1, "Rogue"), "Rogue");
    EXPECT_EQ(FirstClass(false, 1, ""), "");
    EXPECT_EQ(FirstClass(false, 0, "Rogue"), "Rogue");
    EXPECT_EQ(FirstClass(false, 2, "Rogue"), "race");
    EXPECT_EQ(FirstClass(true, 1, "Rogue"), "race");
}

// Whole characters: the worked examples of the rules and the cases around them.
TEST(SkillPoints, WorkedExamplesAndEdges) {
    using Class = Input::Class;
    const struct Case {
        const char* what;
        Input c;
        std::int32_t race;
        std::vector<std::int32_t> classes;
        std::int32_t total;
        std::int32_t totalHD;
    } cases[] = {
        {"bonus race, first class gets three more levels",
         {false, true, 2, 1, 14, 0, {Class{"A", 2, 8}, Class{"B", 1, 2}}},
         0,
         {55, 5},
         60,
         3},
        {"race of 4 hit dice is the first class; the modifier counts",
         {false, false, 2, 4, 9, -2, {Class{"C", 1, 2}}},
         5,
         {1},
         6,
         5},
        {"every level still gives 1 point",
         {false, false, 2, 1, 3, 0, {Class{"B", 3, 2}}},
         0,
         {6},
         6,
         3},
        {"variable hit dice make the race first even at 1",
         {true, false, 2, 1, 10, 0, {}},
         8,
         {},
         8,
         0},
        {"hit dice 2: no class gets the bonus",
         {false, false, 2, 2, 10, 3, {Class{"A", 2, 8}}},
         13,
         {16},
         29,
         4},
        {"no class and a race that is not first: the modifier alone",
         {false, false, 2, 1, 10, -5, {}},
         -5,
         {},
         -5,
         0},
        {"the race's bonus point comes before the minimum",
         {false, true, 2, 1, 3, 0, {Class{"B", 1, 2}}},
         0,
         {4},
         4,
         1},
        {"a class the rules do not hold still gets 1 a level",
         {false, false, 2, 1, 10, 0, {Class{"X", 2, 0}}},
         0,
         {5},
         5,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::int32_t> levels;
        for (const Class& cls : c.c.classes) levels.push_back(cls.level);
        const QString first = FirstClass(c.c.variableHD, c.c.hitDice,
                                         c.c.classes.empty() ? QString() : c.c.classes[0].name);
        const Points p = Compute(c.c, first);
        EXPECT_EQ(p.race, c.race);
        EXPECT_EQ(p.classes, c.classes);
        EXPECT_EQ(p.total, c.total);
        EXPECT_EQ(TotalHD(c.c.hitDice, levels), c.totalHD);
    }
}

TEST(SkillPoints, HugeValuesSaturateInsteadOfWrapping) {
    EXPECT_EQ(ClassPoints(kMax, true, 8, true, 4), kMax);
    EXPECT_EQ(ClassPoints(kMax - 1, false, 2, false, 0), kMax);
    EXPECT_EQ(ClassPoints(2, false, kMax, true, 4), kMax);
    EXPECT_EQ(RacePoints(true, kMax, 8, false, 0, 0), kMax);
    EXPECT_EQ(RacePoints(true, 4, 2, false, 0, -1e12), kMin);
    EXPECT_EQ(RacePoints(false, 4, 2, false, 0, 1e12), kMax);
    EXPECT_EQ(TotalHD(kMax, {kMax, 5}), kMax);

    Input c;
    c.intScore = kMax;
    c.classes = {{"A", kMax, 8}, {"B", kMax, 8}};
    const Points p = Compute(c, "A");
    EXPECT_EQ(p.classes, (std::vector<std::int32_t>{kMax, kMax}));
    EXPECT_EQ(p.total, kMax);
}
