#include <gtest/gtest.h>

#include "charactermodel/charrecords.h"

TEST(CharSkillData, ZeroAllKeepsTheSkillsAndTheLevel) {
    charSkillData pool;
    pool.pointsForSkill.SetValue("Hide", 3);
    pool.pointsForSkill.SetValue("Knowledge(Local)", 2.5);
    pool.pointsForSkill.SetValue("Listen", 1);
    pool.pointsSpent = 7;
    pool.level = 4;
    pool.totalSkillPointsForClass = 28;
    pool.ZeroAll();
    EXPECT_EQ(pool.pointsForSkill.Keys(), (QStringList{"Hide", "Knowledge(Local)", "Listen"}));
    for (const auto& [skill, points] : pool.pointsForSkill)
        EXPECT_EQ(points, 0) << skill.toStdString();
    EXPECT_EQ(pool.pointsSpent, 0);
    EXPECT_EQ(pool.level, 4);
    EXPECT_EQ(pool.totalSkillPointsForClass, 28);
}

TEST(CharSkillData, AddSkillKeepsPointsAlreadySpent) {
    charSkillData pool;
    pool.pointsForSkill.SetValue("Hide", 3);
    pool.AddSkill("hide");
    pool.AddSkill("Craft(Alchemy)");
    EXPECT_EQ(pool.pointsForSkill.Count(), 2);
    EXPECT_EQ(pool.pointsForSkill.Value("Hide"), 3);
    EXPECT_EQ(pool.pointsForSkill.Value("Craft(Alchemy)"), 0);
}

TEST(CharSkillData, RemoveSkillGivesItsPointsBackAsAWholeNumber) {
    struct Case {
        double points;
        int spentAfter;
    } cases[] = {{3, 2}, {2.5, 3}, {0, 5}, {-1, 6}};
    for (const Case& c : cases) {
        charSkillData pool;
        pool.pointsForSkill.SetValue("Hide", c.points);
        pool.pointsForSkill.SetValue("Listen", 1);
        pool.pointsSpent = 5;
        pool.RemoveSkill("HIDE");
        EXPECT_EQ(pool.pointsSpent, c.spentAfter) << c.points;
        EXPECT_EQ(pool.pointsForSkill.Keys(), QStringList{"Listen"}) << c.points;
        pool.RemoveSkill("Hide");
        EXPECT_EQ(pool.pointsSpent, c.spentAfter) << c.points;
    }
}

TEST(CharacterExceptions, AreRuntimeExceptions) {
    EXPECT_THROW(throw InvalidRaceException(), fw::RuntimeException);
    EXPECT_THROW(throw InvalidCharFormatException(), fw::RuntimeException);
    try {
        throw InvalidCharFormatException();
    } catch (const InvalidRaceException&) {
        FAIL() << "the two are told apart";
    } catch (const InvalidCharFormatException&) {
    }
}
