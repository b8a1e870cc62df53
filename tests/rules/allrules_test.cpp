#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>

#include "rules/allrules.h"
#include "rules/charclasses.h"
#include "rules/featmod.h"
#include "rules/races.h"
#include "rules/skills.h"
#include "rulestesting.h"

namespace {

class CountingView : public Skills::SubSkillsView {
public:
    void Relist() override { ++relists; }
    int relists = 0;
};

// The loaders run side by side; what they say and what a failure leaves must be what loading
// one after another gives.
class LoadAll : public rulestesting::RulesFileTest {
protected:
    void SetUp() override {
        RulesFileTest::SetUp();
        Skills::SetSubSkillsViewFactory([this] { return view; });
    }
    void TearDown() override {
        rules::ReleaseAll();
        Skills::SetSubSkillsViewFactory(nullptr);
        RulesFileTest::TearDown();
    }

    std::shared_ptr<CountingView> view = std::make_shared<CountingView>();
};

// A bad line is named by its file, as loading finds it, and its number.
const char* const kRacesMessage = "Race line has no name (races.txt, line 2)";
const char* const kClassesMessage = "Class skill list is missing a ']' (Class_Skills.txt, line 2)";
const char* const kClassesMissing =
    "The 'Class_Skills.txt' file is missing. Tallivar cannot proceed without it";
const char* const kSkillsMissing =
    "The 'Skills-3.5.txt' file is missing. Tallivar cannot proceed without it";
const char* const kFeatsMissing =
    "The 'QV_Feats.txt' file is missing. Tallivar can run without it, but, except for Skill "
    "Focus and Epic Skill Focus, there will be no feats available for selection";

}  // namespace

TEST_F(LoadAll, MessagesComeInTheOrderOfTheLoadersAndAFailureUndoesTheLaterOnes) {
    struct Case {
        const char* without;  // a file left out
        int status;
        std::vector<QString> messages;
        bool classes, skills;  // whether these tables hold anything afterwards
        int relists;
    } cases[] = {
        {"QV_Feats.txt", 0, {kRacesMessage, kClassesMessage, kFeatsMissing}, true, true, 1},
        {"Skills-3.5.txt", 1, {kRacesMessage, kClassesMessage, kSkillsMissing}, true, false, 0},
        {"Class_Skills.txt", 1, {kRacesMessage, kClassesMissing}, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.without);
        QDir(tmp.Path()).removeRecursively();
        QDir().mkpath(tmp.Path());
        tmp.Write("races.txt", "#race\nno name here\nElf:\tsize=M");
        tmp.Write("Class_Skills.txt", "#class_skills\nBard:\tskills[Hide\nMonk:");
        tmp.Write("Skills-3.5.txt", "#skills\nHide:\tAbility=Dex\nCraft:\tsubskill");
        tmp.Write("SubSkills.txt", "Craft:\t'Bows'");
        tmp.Write("QV_Feats.txt", "#feats\nStealthy:\tHide+2\tSource=Core");
        QFile::remove(tmp.Folder().Child(c.without).AbsolutePath());
        dialogs.messages.clear();
        view->relists = 0;

        rules::InitAll();
        EXPECT_EQ(rules::LoadAll(), c.status);
        EXPECT_EQ(dialogs.messages, c.messages);
        EXPECT_TRUE(racesModule::RaceExists("Elf"));
        EXPECT_EQ(CharClasses::ClassExists("Monk"), c.classes);
        EXPECT_EQ(Skills::SkillExists("Craft(Bows)"), c.skills);
        EXPECT_EQ(FeatMod::Feats().Count(), 0);
        EXPECT_TRUE(FeatMod::GetSourcesAsArray().isEmpty());
        EXPECT_EQ(view->relists, c.relists);
        rules::ReleaseAll();
    }
}

TEST_F(LoadAll, AMissingRacesFileStopsEverything) {
    tmp.Write("Class_Skills.txt", "#class_skills\nBard:\tskills[Hide");
    tmp.Write("Skills-3.5.txt", "#skills\nHide:");
    tmp.Write("QV_Feats.txt", "#feats\nStealthy:\tHide+2\tSource=Core");
    rules::InitAll();
    EXPECT_EQ(rules::LoadAll(), 1);
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{
                  "The 'Races.txt' file is missing. Tallivar cannot proceed without it."});
    EXPECT_EQ(CharClasses::Classes().Count(), 0);
    EXPECT_EQ(Skills::SkillTable().Count(), 0);
    EXPECT_EQ(FeatMod::Feats().Count(), 0);
    EXPECT_TRUE(FeatMod::GetSourcesAsArray().isEmpty());
    EXPECT_EQ(view->relists, 0);
}

TEST_F(LoadAll, EveryFileLoaded) {
    tmp.Write("Races.txt", "#race\nElf:\tsize=M");
    tmp.Write("Class_Skills.txt", "#class_skills\nBard:\tskills[Hide]");
    tmp.Write("Skills-3.5.txt", "#skills\nHide:");
    tmp.Write("QV_Feats.txt", "#feats\nStealthy:\tHide[2]\tSource=Core");
    rules::InitAll();
    EXPECT_EQ(rules::LoadAll(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(CharClasses::IsClassSkill("Bard", "Hide"));
    bool circumstantial = true;
    QString text = "x";
    EXPECT_EQ(FeatMod::GetSkillModForFeat("Stealthy", "Hide", circumstantial, text), 2);
    EXPECT_EQ(FeatMod::GetSourcesAsArray(), (QStringList{"", "Core"}));
    EXPECT_EQ(view->relists, 1);
}
