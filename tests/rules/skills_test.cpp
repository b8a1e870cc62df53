#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "rules/skills.h"
#include "rulestesting.h"

using namespace Skills;

namespace {

class CountingView : public SubSkillsView {
public:
    void Relist() override { ++relists; }
    int relists = 0;
};

class SkillsFile : public rulestesting::RulesFileTest {
protected:
    void SetUp() override {
        RulesFileTest::SetUp();
        Init();
    }
    void TearDown() override {
        RulesFileTest::TearDown();
        SetSubSkillsViewFactory(nullptr);
    }
    void Parse(const QString& skills, const QString& subSkills = QString()) {
        ParseSkillsLines(skills.split('\n'),
                         subSkills.isNull() ? QStringList() : subSkills.split('\n'));
    }
    SkillPtr Skill(const QString& name) { return SkillTable().Lookup(name); }
};

const char* const kSkills =
    "#skills\n"
    "Hide:\tAbility=Dex\tarmourpenalty\tsizemod\n"
    "Craft:\tAbility=Int\tsubskill\n"
    "Knowledge:\tAbility=Int\tsubskills\tuntrained=no\n"
    "Perform:\tAbility=Cha\tsubskill\n"
    "Listen:\tAbility=Wis";
const char* const kSubSkills =
    "#Predefined sub skills\n"
    "Craft:\t'Alchemy'\t'Bowmaking'\n"
    "Knowledge:\t'Arcana'\t'Local'\t'Nature'";

}  // namespace

TEST_F(SkillsFile, SectionsAndMarkers) {
    Parse(
        "Early: Ability=Str\n"
        "#SKILLS\n"
        "Climb: Ability=Str\n"
        "# Swim: Ability=Str\n"
        "Hidden: Ability=Str\n"
        "#skillset\n"
        "Jump: Ability=Str\n"
        "\n"
        "no colon");
    EXPECT_EQ(SkillTable().Keys(), (QStringList{"Climb", "Jump"}));
}

TEST_F(SkillsFile, ALineAndItsFlags) {
    Parse("#skills\nHide:\tAbility=Dex\tarmourpenalty");
    const SkillPtr hide = Skill("hide");
    ASSERT_TRUE(hide);
    EXPECT_EQ(hide->name, "Hide");
    EXPECT_EQ(hide->ability, 1);
    EXPECT_TRUE(hide->armourpenalty);
    EXPECT_FALSE(hide->subskill);
    EXPECT_FALSE(hide->sizemod);
    EXPECT_FALSE(hide->untrained);

    struct Case {
        const char* attrs;
        int ability;
        bool armour, size, untrained, sub;
    } cases[] = {
        {"", -1, false, false, false, false},
        {"Ability=Wisdom", 4, false, false, false, false},
        {"ability=DEX", 1, false, false, false, false},
        {"Ability=st", -1, false, false, false, false},
        {"Ability=", -1, false, false, false, false},
        {"Ability =Str", -1, false, false, false, false},
        {"Ability=Cha armorpenalty SIZEMOD", 5, true, true, false, false},
        {"UNTRAINED=NO", -1, false, false, true, false},
        {"untrained=yes", -1, false, false, false, false},
        {"SubSkills", -1, false, false, false, true},
    };
    for (const Case& c : cases) {
        Init();
        Parse(QString("#skills\nA:\t") + c.attrs);
        const SkillPtr r = Skill("A");
        ASSERT_TRUE(r) << c.attrs;
        EXPECT_EQ(r->ability, c.ability) << c.attrs;
        EXPECT_EQ(r->armourpenalty, c.armour) << c.attrs;
        EXPECT_EQ(r->sizemod, c.size) << c.attrs;
        EXPECT_EQ(r->untrained, c.untrained) << c.attrs;
        EXPECT_EQ(r->subskill, c.sub) << c.attrs;
    }
}

TEST_F(SkillsFile, GetConstForAbility) {
    const std::pair<const char*, int> cases[] = {
        {"str", 0}, {"Dexterity", 1}, {"CON", 2}, {"int", 3},   {"Wis", 4},
        {"cha", 5}, {"ch", -1},       {"", -1},   {"luck", -1},
    };
    for (const auto& [text, index] : cases) EXPECT_EQ(GetConstForAbility(text), index) << text;
}

TEST_F(SkillsFile, NamesAsWrittenAndTheLastLineWins) {
    Parse("#skills\nSpot :\tAbility=Wis\nSwim: Ability=Str\nSWIM: Ability=Dex");
    EXPECT_TRUE(SkillExists("Spot "));
    EXPECT_FALSE(SkillExists("Spot"));
    ASSERT_EQ(SkillTable().Count(), 2);
    EXPECT_EQ(Skill("swim")->ability, 1);
    EXPECT_EQ(Skill("swim")->name, "SWIM");
}

// Skills with one sub-skill list share its index; a repeated name frees the skill that made
// it, and the skills after still take the list and answer for its entries.
TEST_F(SkillsFile, ARepeatedSkillWithSubSkillsKeepsItsList) {
    Parse(
        "#skills\n"
        "Craft:\tAbility=Int\tsubskill\n"
        "Craft:\tAbility=Int\tsubskill\n"
        "Craft:\tAbility=Int\tsubskill\n"
        "Knowledge:\tAbility=Int\tsubskill\n"
        "KNOWLEDGE:\tAbility=Wis\tsubskill\n"
        "Lore:\tsubskill",
        "#Predefined sub skills\n"
        "Craft:\t'Alchemy'\t'Bowmaking'\n"
        "Knowledge:\t'Alchemy'\t'Bowmaking'\n"
        "Lore:\t'Alchemy'\t'Bowmaking'");
    ASSERT_EQ(SkillTable().Count(), 3);
    for (const char* name : {"Craft(Bowmaking)", "knowledge(ALCHEMY)", "Lore(Alchemy)"})
        EXPECT_TRUE(SkillExists(name)) << name;
    EXPECT_FALSE(SkillExists("Craft(Weaving)"));
    EXPECT_EQ(Skill("Knowledge")->ability, 4);
}

TEST_F(SkillsFile, SkillsTakeTheirSubSkillsFromTheSubSkillsLines) {
    Parse(kSkills, kSubSkills);
    EXPECT_EQ(Skill("Craft")->subskills, "Alchemy;Bowmaking");
    EXPECT_EQ(Skill("Knowledge")->subskills, "Arcana;Local;Nature");
    EXPECT_EQ(Skill("Perform")->subskills, "");
    EXPECT_EQ(Skill("Hide")->subskills, "");

    QStringList names{"stale"};
    GetSkillStringArray(names);
    EXPECT_EQ(names, (QStringList{"Hide", "Craft(Alchemy)", "Craft(Bowmaking)", "Knowledge(Arcana)",
                                  "Knowledge(Local)", "Knowledge(Nature)", "Listen"}));
    EXPECT_EQ(GetSubSkillList(""), (QStringList{"Craft", "Knowledge", "Perform"}));
    EXPECT_EQ(GetSubSkillList("knowledge"), (QStringList{"Arcana", "Local", "Nature"}));
    EXPECT_EQ(GetSubSkillList("Perform"), QStringList());
    EXPECT_EQ(GetSubSkillList("Hide"), QStringList());
    EXPECT_EQ(GetSubSkillList("Craft(Alchemy)"), QStringList());
    EXPECT_EQ(GetSubSkillList("Nothing"), QStringList());

    std::vector<SkillPtr> all{nullptr};
    EXPECT_EQ(GetAllSkills(all, true), 5);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], Skill("Hide"));
    EXPECT_EQ(all[4], Skill("Listen"));
}

TEST_F(SkillsFile, WithoutSubSkillLinesASkillHasNone) {
    Parse(kSkills);
    EXPECT_EQ(GetSubSkillList("Craft"), QStringList());
    EXPECT_EQ(GetSubSkillList(""), (QStringList{"Craft", "Knowledge", "Perform"}));
    QStringList names;
    GetSkillStringArray(names);
    EXPECT_EQ(names, (QStringList{"Hide", "Listen"}));
}

TEST_F(SkillsFile, QueriesOnSkillAndSubSkillNames) {
    Parse(kSkills, kSubSkills);
    EXPECT_EQ(GetSkillData("Craft(Weaving)"), Skill("Craft"));
    EXPECT_EQ(GetSkillData("hide"), Skill("Hide"));
    EXPECT_EQ(GetSkillData("Nothing"), nullptr);
    EXPECT_EQ(GetSkillData("Nothing(Local)"), nullptr);

    struct Case {
        const char* name;
        bool exists;
        bool sub;
    } cases[] = {
        {"Hide", true, false},
        {"HIDE", true, false},
        {"Craft", true, true},
        {"Craft(Alchemy)", true, true},
        {"craft(ALCHEMY)", true, true},
        {"craft(alch", false, true},  // only whole entries
        {"Craft(Alch)", false, true},
        {"Craft(Alchemy", false, true},
        {"Craft(Weaving)", false, true},
        {"Craft()", false, true},
        {"Craft(Alchemy)x)", false, true},
        {"Perform(Dance)", false, true},
        {"Hide(Alchemy)", false, false},
        {"Nothing", false, false},
        {"Nothing(Alchemy)", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkillExists(c.name), c.exists) << c.name;
        EXPECT_EQ(IsASubSkill(c.name), c.sub) << c.name;
    }
}

TEST_F(SkillsFile, LoadSkillsReadsBothFilesAndRelistsTheWindowOnce) {
    auto view = std::make_shared<CountingView>();
    SetSubSkillsViewFactory([view] { return view; });
    Init();
    EXPECT_EQ(SSWindow(), view);
    EXPECT_EQ(view->relists, 0);

    tmp.Write("Skills-3.5.txt", kSkills);
    tmp.Write("SubSkills.txt", kSubSkills);
    EXPECT_EQ(LoadSkills(), 0);
    EXPECT_EQ(view->relists, 1);
    EXPECT_EQ(GetSubSkillList("Craft"), (QStringList{"Alchemy", "Bowmaking"}));
    EXPECT_TRUE(dialogs.messages.empty());

    // The sub-skills lines are not kept: a load without the file gives no skill sub-skills.
    QFile::remove(QDir(tmp.Path()).filePath("SubSkills.txt"));
    InitTable();
    EXPECT_EQ(LoadSkills(), 0);
    EXPECT_EQ(GetSubSkillList("Craft"), QStringList());

    Release();
    EXPECT_EQ(SSWindow(), nullptr);
}

TEST_F(SkillsFile, MissingAndUnreadableFiles) {
    EXPECT_EQ(LoadSkills(), 1);
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{
                  "The 'Skills-3.5.txt' file is missing. Tallivar cannot proceed without it"});
    dialogs.messages.clear();

    QDir(tmp.Path()).mkdir("Skills-3.5.txt");
    EXPECT_EQ(LoadSkills(), 1);
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{"The 'Skills-3.5.txt' file could not be read: it is a folder"});
    dialogs.messages.clear();
    QDir(tmp.Path()).rmdir("Skills-3.5.txt");

    // The sub-skills file is optional, readable or not; one that cannot be read is named.
    tmp.Write("Skills-3.5.txt", kSkills);
    QDir(tmp.Path()).mkdir("SubSkills.txt");
    EXPECT_EQ(LoadSkills(), 0);
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{"The 'SubSkills.txt' file could not be read: it is a folder"});
    EXPECT_TRUE(Skill("Craft"));
    EXPECT_EQ(Skill("Craft")->subskills, "");
}

TEST_F(SkillsFile, AnEmptySkillsFileLoadsNothing) {
    tmp.Write("Skills-3.5.txt", "");
    EXPECT_EQ(LoadSkills(), 0);
    EXPECT_EQ(SkillTable().Count(), 0);
    std::vector<SkillPtr> all;
    EXPECT_EQ(GetAllSkills(all, false), 0);
    EXPECT_TRUE(all.empty());
}

TEST_F(SkillsFile, AListTestOfALongListAnswersAsTheSubstringTestDoes) {
    Parse(kSkills, kSubSkills);
    QString list = "Hide;Craft(...);";
    for (int i = 0; i < 400; ++i) list += QString("Knowledge(Item %1);").arg(i);
    list += "Perform(Oboe);";
    ASSERT_GT(list.size(), 4096);  // long enough to be indexed
    const SkillListTest test(list);
    const struct {
        const char* skill;
        bool named;
    } cases[] = {
        {"Hide", true},
        {"hIDE", true},
        {"Hid", true},  // a substring test
        {"Knowledge(Item 399)", true},
        {"KNOWLEDGE(item 12)", true},
        {"em 12);Know", true},
        {"Knowledge(Item 400)", false},
        {"Knowledge(Item 3999)", false},
        {"Craft(Alchemy)", true},  // through Craft(...)
        {"Craft(Anything)", true},
        {"Perform(Oboe)", true},
        {"Perform(Oboe);X", false},
        {"Perform(Zoë)", false},
        {"Listen", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test.Names(c.skill), c.named) << c.skill;
        EXPECT_EQ(ListNamesSkill(list, c.skill), c.named) << c.skill;
    }
}
