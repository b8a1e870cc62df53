#include <gtest/gtest.h>

#include <QDir>

#include "rules/charclasses.h"
#include "rulestesting.h"

using namespace CharClasses;

namespace {

class ClassesFile : public rulestesting::RulesFileTest {
protected:
    void SetUp() override {
        RulesFileTest::SetUp();
        Init();
        rulestesting::UseSkills({"Knowledge: subskill", "Craft: subskill"});
    }
    void TearDown() override {
        Release();
        RulesFileTest::TearDown();
    }
    void Parse(const QString& text) { ParseClassLines(text.split('\n')); }
    CharClassPtr Class(const QString& name) { return Classes().Lookup(name); }
};

}  // namespace

TEST_F(ClassesFile, SectionsMarkersAndComments) {
    Parse(
        "Early: PerLevel=4\n"
        "#CLASS_SKILLS\n"
        "Fighter:\n"
        "# a comment ends the section\n"
        "Hidden:\n"
        "#class_skillset\n"
        "Rogue:\n"
        " #class_skills\n"
        "\n"
        "no colon");
    EXPECT_EQ(GetClassList(), "Fighter;Rogue");
    EXPECT_EQ(GetClassNames(), (QStringList{"Fighter", "Rogue"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ClassesFile, AWholeLine) {
    tmp.Write("cleric.lua", "print('hi')\r\nend\n");
    Parse(
        "#class_skills\n"
        "Cleric:\tPerLevel=2\tskills[Concentration, Craft(...),Heal "
        "]\tDomains\tscriptFile=cleric.lua");
    const CharClassPtr c = Class("cleric");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "Cleric");
    EXPECT_EQ(c->PointsPerLevel, 2);
    EXPECT_EQ(c->classSkillsAsString, "Concentration;Craft(...);Heal;");
    EXPECT_TRUE(c->usesDomains);
    EXPECT_EQ(c->classScript, tmp.Folder().Child("cleric.lua"));
    EXPECT_EQ(LoadScript(c->classScript), "print('hi')\r\nend\n");  // whole, nothing converted
}

TEST_F(ClassesFile, Attributes) {
    struct Case {
        const char* line;
        int perLevel;
        const char* skills;
        bool domains;
    } cases[] = {
        {"A:", 2, "", false},
        {"A: PerLevel=6", 6, "", false},
        {"A: perlevel=6", 6, "", false},
        {"A: PerLevel=0", 2, "", false},
        {"A: PerLevel=-3", 2, "", false},
        {"A: PerLevel=many", 2, "", false},
        {"A: PerLevel= 6", 2, "", false},
        {"A: PerLevel=4.9", 4, "", false},
        {"A: PerLevel=99999999999", 2147483647, "", false},
        {"A:\tskills[ Hide ,\tListen,Move Silently]", 2, "Hide;Listen;Move Silently;", false},
        {"A: skills[Hide,,Spot]", 2, "Hide;;Spot;", false},
        {"A: skills[]", 2, "", false},
        {"A: skills[Knowledge(Religion)] PerLevel=8", 8, "Knowledge(Religion);", false},
        {"A: skills[Domains Lore]", 2, "Domains Lore;", true},
        {"A: DOMAINS", 2, "", true},
    };
    for (const Case& c : cases) {
        Init();
        Parse(QString("#class_skills\n") + c.line);
        const CharClassPtr r = Class("A");
        ASSERT_TRUE(r) << c.line;
        EXPECT_EQ(r->PointsPerLevel, c.perLevel) << c.line;
        EXPECT_EQ(r->classSkillsAsString, c.skills) << c.line;
        EXPECT_EQ(r->usesDomains, c.domains) << c.line;
        EXPECT_TRUE(r->classScript.IsNull()) << c.line;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ClassesFile, ASkillListWithoutItsBracketIsReportedAndTheClassStaysWithoutSkills) {
    Parse("#class_skills\nBard: PerLevel=6 skills[Perform, Tumble\nMonk:");
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{"Class skill list is missing a ']' (Class_Skills.txt, line 2)"});
    const CharClassPtr bard = Class("Bard");
    ASSERT_TRUE(bard);
    EXPECT_EQ(bard->classSkillsAsString, "");
    EXPECT_EQ(bard->PointsPerLevel, 6);
    EXPECT_TRUE(ClassExists("Monk"));
}

TEST_F(ClassesFile, NamesAsWrittenAndTheLastLineWins) {
    Parse("#class_skills\nMonk :\nWizard: PerLevel=2\nWIZARD: PerLevel=4\n: PerLevel=3");
    EXPECT_TRUE(ClassExists("Monk "));
    EXPECT_FALSE(ClassExists("Monk"));
    EXPECT_EQ(GetPointsPerLevel("wizard"), 4);
    EXPECT_EQ(Class("Wizard")->name, "WIZARD");
    EXPECT_EQ(GetPointsPerLevel(""), 3);
    EXPECT_EQ(Classes().Count(), 3);
}

// A class's script is a file of the data folder that is there and not empty; only its name is
// taken at load, and what cannot be read is found, and named, when the script is read to run.
TEST_F(ClassesFile, Scripts) {
    using testsupport::NotReadable;
    const qint64 bound = fw::FolderItem::kMaxTextFileBytes;
    tmp.Write("QV/Druid.txt", "druid script");
    tmp.Write("QV/Empty.lua", "");
    tmp.Write("secret.txt", "outside the data folder");
    QDir(tmp.Path()).mkpath("QV/sub");
    tmp.Write("QV/sub/inner.txt", "in a sub-folder");
    for (const auto& [name, kind] : {std::pair{"Folder.txt", NotReadable::Folder},
                                     {"Pipe.lua", NotReadable::Fifo},
                                     {"Zero.lua", NotReadable::DevZero},
                                     {"Huge.lua", NotReadable::TooLarge}}) {
        testsupport::MakeNotReadable(tmp.Path() + "/QV/" + name, kind, bound);
    }
    rules::SetDataFolder(fw::FolderItem(tmp.Path() + "/QV"));
    const auto unreadable = [bound](const char* name, NotReadable kind) {
        return QString("The '%1' file could not be read: %2")
            .arg(name, testsupport::WhyNotReadable(kind, bound));
    };
    struct Case {
        const char* attrs;
        const char* file;  // "" for no script
        QString read;      // the script's text, or why it cannot be read
    } cases[] = {
        {"scriptFile=Druid.txt", "Druid.txt", "druid script"},
        {"scriptFile=druid.TXT\tskills[Heal]", "Druid.txt", "druid script"},  // case ignored
        {"scriptFile=Missing.txt", "", ""},
        {"scriptFile=", "", ""},
        {"scriptFile=Empty.lua", "", ""},
        {"scriptFile=Folder.txt", "Folder.txt", unreadable("Folder.txt", NotReadable::Folder)},
        {"scriptFile=Pipe.lua", "Pipe.lua", unreadable("Pipe.lua", NotReadable::Fifo)},
        {"scriptFile=Zero.lua", "Zero.lua", unreadable("Zero.lua", NotReadable::DevZero)},
        {"scriptFile=Huge.lua", "Huge.lua", unreadable("Huge.lua", NotReadable::TooLarge)},
        {"scriptFile=../secret.txt", "", ""},
        {"scriptFile=sub/inner.txt", "", ""},
        {"scriptFile=sub\\inner.txt", "", ""},
        {"scriptFile=..", "", ""},
        {"scriptFile=.", "", ""},
    };
    for (const Case& c : cases) {
        Init();
        Parse(QString("#class_skills\nDruid: ") + c.attrs);
        const CharClassPtr r = Class("Druid");
        ASSERT_TRUE(r) << c.attrs;
        EXPECT_TRUE(dialogs.messages.empty()) << c.attrs;
        if (*c.file == 0) {
            EXPECT_TRUE(r->classScript.IsNull()) << c.attrs;
            continue;
        }
        EXPECT_EQ(r->classScript.AbsolutePath(), tmp.Path() + "/QV/" + c.file) << c.attrs;
        QString error;
        const std::optional<QString> text = LoadScript(r->classScript, &error);
        EXPECT_EQ(text.value_or(error), c.read) << c.attrs;
        EXPECT_EQ(error.isEmpty(), text.has_value()) << c.attrs;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ClassesFile, Queries) {
    Parse(
        "#class_skills\n"
        "Cleric: PerLevel=2 skills[Concentration, Knowledge(...), Heal]\n"
        "Wizard: PerLevel=2 skills[Knowledge(Arcana), Craft(Alchemy)]\n"
        "Expert: skills[Hide]\n"
        "Rogue: PerLevel=8 skills[Move Silently]");
    EXPECT_EQ(GetClassList(), "Cleric;Wizard;Expert;Rogue");
    EXPECT_EQ(GetPointsPerLevel("rogue"), 8);
    EXPECT_EQ(GetPointsPerLevel("Nobody"), 0);
    EXPECT_TRUE(ClassExists("CLERIC"));
    EXPECT_FALSE(ClassExists("Nobody"));

    struct Case {
        const char* cls;
        const char* skill;
        bool classSkill;
    } cases[] = {
        {"Cleric", "heal", true},
        {"Cleric", "Knowledge(Nature)", true},
        {"Cleric", "Knowledge(...)", true},
        {"Wizard", "Knowledge", true},  // a substring of a listed skill
        {"Wizard", "Knowledge(arcana)", true},
        {"Wizard", "Knowledge(Nature)", false},
        {"Wizard", "Knowledge(...)", true},
        {"Wizard", "Craft(...)", true},
        {"Wizard", "Craft(Bows)", false},
        {"Rogue", "Move", true},
        {"Rogue", "Hide", false},
        {"Expert", "Hide", false},
        {"expert", "Hide", false},
        {"Nobody", "Hide", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsClassSkill(c.cls, c.skill), c.classSkill) << c.cls << " " << c.skill;
    }

    // Without a skill that takes sub-skills only the plain substring test is left.
    Skills::Init();
    EXPECT_FALSE(IsClassSkill("Cleric", "Knowledge(Nature)"));
    EXPECT_TRUE(IsClassSkill("Wizard", "Knowledge(Arcana)"));

    CharClassPtr kept = std::make_shared<CharClassData>();
    const CharClassPtr before = kept;
    EXPECT_FALSE(GetClassData("Nobody", kept));
    EXPECT_EQ(kept, before);
    EXPECT_TRUE(GetClassData("wizard", kept));
    EXPECT_EQ(kept, Class("Wizard"));
}

TEST_F(ClassesFile, AnEmptyTableGivesAnEmptyList) {
    Parse("");
    EXPECT_EQ(GetClassList(), "");
}

TEST_F(ClassesFile, LoadClassesFromTheDataFolder) {
    EXPECT_EQ(LoadClasses(), 1);
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{
                  "The 'Class_Skills.txt' file is missing. Tallivar cannot proceed without it"});
    dialogs.messages.clear();

    tmp.WriteBytes("class_skills.txt", "#class_skills\r\nBard:\tPerLevel=6\r\n");
    EXPECT_EQ(LoadClasses(), 0);
    EXPECT_EQ(GetPointsPerLevel("Bard"), 6);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ClassesFile, FilesThatLoadNoClass) {
    for (const char* text : {"", "Bard: PerLevel=6\n"}) {
        Init();
        tmp.Write("Class_Skills.txt", text);
        EXPECT_EQ(LoadClasses(), 0) << text;
        EXPECT_EQ(Classes().Count(), 0) << text;
    }
}

TEST_F(ClassesFile, AClassesFileThatCannotBeReadFailsNamingIt) {
    QDir(tmp.Path()).mkdir("Class_Skills.txt");
    EXPECT_EQ(LoadClasses(), 1);
    EXPECT_EQ(
        dialogs.messages,
        std::vector<QString>{"The 'Class_Skills.txt' file could not be read: it is a folder"});
}
