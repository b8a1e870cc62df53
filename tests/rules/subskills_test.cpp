#include <gtest/gtest.h>

#include <QDir>
#include <cerrno>
#include <utility>
#include <vector>

#include "rules/skills.h"
#include "rulestesting.h"

using namespace Skills;
using namespace Qt::StringLiterals;

namespace {

using Renames = std::vector<std::pair<QString, QString>>;

class SubSkills : public rulestesting::RulesFileTest {
protected:
    void SetUp() override {
        RulesFileTest::SetUp();
        SetSubSkillsListener(
            [this](const SubSkillChanges& changes) { announcements.push_back(changes); });
        Init();
    }
    void TearDown() override {
        RulesFileTest::TearDown();
        SetSubSkillsListener(nullptr);
    }
    void Parse(const QString& skills, const QString& subSkills) {
        ParseSkillsLines(skills.split('\n'), subSkills.split('\n'));
    }
    QString SubSkillsOf(const QString& skill) { return SkillTable().Value(skill)->subskills; }
    QByteArray File() { return testsupport::ReadBytes(tmp.Folder().Child("SubSkills.txt")); }

    std::vector<SubSkillChanges> announcements;
};

const char* const kSkills =
    "#skills\n"
    "Craft:\tAbility=Int\tsubskill\n"
    "Hide:\tAbility=Dex\n"
    "Lore:\tsubskill\n"
    "Old Lore:\tsubskill\n"
    "Perform:\tsubskill";
const char* const kSubSkills =
    "#Predefined sub skills\n"
    "Craft:\t'Alchemy'\t'Bowmaking'\n"
    "Lore:\t'Ships'\n"
    "Old Lore:\t'Ships'";

}  // namespace

TEST_F(SubSkills, LoadSubSkillsReadsOneLine) {
    const struct {
        const char* line;
        const char* list;
        QStringList leftOut;
    } cases[] = {
        {"Craft:\t'Alchemy'\t'Bowmaking'", "Alchemy;Bowmaking", {}},
        {"Craft:  Alchemy\tBowmaking", "Alchemy;Bowmaking", {}},
        {"Craft:\tAlchemy\t", "Alchemy", {}},
        {"Craft:\tAlchemy\t\t ", "Alchemy", {}},
        {"Craft:\t", "", {}},
        {"Craft:", "", {}},
        {"Craft Alchemy", "Craft Alchemy", {}},
        // Trimmed of blanks, inside the apostrophes or out.
        {"Perform:\t' Lute'\t  'Sing '\t Dance ", "Lute;Sing;Dance", {}},
        // The names the editor refuses, as written between the apostrophes.
        {"Craft:\tA\t\tB", "A;B", {""}},
        {"Craft:\t'Bow maker''s'", "", {"Bow maker''s"}},
        {"Craft:\t'a:b'\t'A;B'\t'x)'", "", {"a:b", "A;B", "x)"}},
        {"Perform:\t'Sing'\t'   '\t''\t'sing '\t'Lute'", "Sing;Lute", {"   ", "", "sing "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        QStringList leftOut;
        EXPECT_EQ(SkillClass::SubSkillListOf(QString(c.line), &leftOut), QString(c.list));
        EXPECT_EQ(leftOut, c.leftOut);
        SkillClass s;
        s.subskills = "old";
        s.LoadSubSkills(c.line);
        EXPECT_EQ(s.subskills, c.list);
    }
    SkillClass s;
    s.subskills = "old";
    s.LoadSubSkills("");
    EXPECT_EQ(s.subskills, "old");
}

// A hand-edited file: the names the editor would refuse are left out, each named with its line,
// and the rest load.
TEST_F(SubSkills, TheLoaderLeavesOutAndNamesWhatTheEditorWouldRefuse) {
    tmp.Write("Skills-3.5.txt", kSkills);
    tmp.Write("SubSkills.txt",
              "#Predefined sub skills\n"
              "Craft:\t'Alchemy'\t'Bowmaking'\n"
              "Lore:\t'Arcana'\t'Lore, Old'\t'Deep=Arcane'\t'Old_Tongue'\t'Planes'\n"
              "Perform:\t'Sing'\t' Lute'\t'Sing '\t'   '\n");
    ASSERT_EQ(LoadSkills(), 0);
    EXPECT_EQ(GetSubSkillList("Lore"), (QStringList{"Arcana", "Planes"}));
    EXPECT_EQ(GetSubSkillList("Perform"), (QStringList{"Sing", "Lute"}));
    EXPECT_EQ(GetSubSkillList("Craft"), (QStringList{"Alchemy", "Bowmaking"}));
    const QString rule =
        " is left out: a sub-skill's name may not be empty, be another's of its skill, or hold "
        "a TAB, a line break or any of ; : [ ] , = _ ' ( ) (SubSkills.txt, line ";
    EXPECT_EQ(dialogs.messages, (std::vector<QString>{
                                    "The sub-skill \"Lore, Old\" of Lore" + rule + "3)",
                                    "The sub-skill \"Deep=Arcane\" of Lore" + rule + "3)",
                                    "The sub-skill \"Old_Tongue\" of Lore" + rule + "3)",
                                    "The sub-skill \"Sing \" of Perform" + rule + "4)",
                                    "The sub-skill \"   \" of Perform" + rule + "4)",
                                }));

    // Past five, four are named and the rest counted; a line two skills share is told once.
    Init();
    dialogs.messages.clear();
    QString many = "#Predefined sub skills\nLore:\t'Ships'";
    for (int i = 0; i < 40; ++i) many += "\t'Bad_" + QString::number(i) + "'";
    many += "\nCraft:\t'a,b'\n";
    tmp.Write("SubSkills.txt", many);
    tmp.Write("Skills-3.5.txt", "#skills\nLore:\tsubskill\nLor:\tsubskill\nCraft:\tsubskill");
    ASSERT_EQ(LoadSkills(), 0);
    EXPECT_EQ(GetSubSkillList("Lor"), QStringList{"Ships"});
    ASSERT_EQ(dialogs.messages.size(), 5u);
    EXPECT_EQ(dialogs.messages[3], "The sub-skill \"Bad_3\" of Lore" + rule + "2)");
    EXPECT_EQ(dialogs.messages[4],
              "37 more sub-skill names are left out by the same rule (SubSkills.txt, lines 2 to "
              "3)");
}

TEST_F(SubSkills, ASkillsLineIsTheOneOfItsOwnName) {
    const QString subSkills =
        "#Predefined sub skills\n"
        "Craft Magic:\t'Wands'\n"
        "craft \t:\t'Bows'\n"
        "Lore:\t'Ships'\n"
        "Knowledge:\t'Local'";
    Parse(
        "#skills\n"
        "Craft:\tsubskill\n"
        "Craft Magic:\tsubskill\n"
        "Lore :\tsubskill\n"
        "Know:\tsubskill\n"
        "Dance:\tsubskill",
        subSkills);
    EXPECT_EQ(SubSkillsOf("Craft"), "Bows");
    EXPECT_EQ(SubSkillsOf("Craft Magic"), "Wands");
    EXPECT_EQ(SubSkillsOf("Lore "), "Ships");
    EXPECT_EQ(SubSkillsOf("Know"), "Local");  // no line of its own: the first that begins so
    EXPECT_EQ(SubSkillsOf("Dance"), "");
    const SubSkillLines lines(subSkills.split('\n'));
    EXPECT_EQ(lines.FindSubSkillIndex("Nothing"), -1);
    EXPECT_EQ(lines.FindSubSkillIndex(""), 0);
}

TEST_F(SubSkills, ASkillWithoutALineTakesTheFirstLineThatBeginsWithItsName) {
    const QString subSkills =
        "#Predefined sub skills\n"
        "Lorez:\t'Later'\n"
        "LORE A:\t'Earlier'\n"
        "Lorea:\t'Last'";
    Parse("#skills\nLore:\tsubskill", subSkills);
    EXPECT_EQ(SubSkillsOf("Lore"), "Later");
    const SubSkillLines lines(subSkills.split('\n'));
    EXPECT_EQ(lines.FindSubSkillIndex("lore a"), 2);
    EXPECT_EQ(lines.FindSubSkillIndex("Lore A:"), 2);
    EXPECT_EQ(lines.FindSubSkillIndex("Lore B"), -1);
}

TEST_F(SubSkills, AnUpdateRoundTripsThroughTheFile) {
    Parse(kSkills, kSubSkills);
    ASSERT_EQ(UpdateSubSkills("craft", {"Alchemy", "Weaving", "Zoë", "Old Ships"}),
              SubSkillsUpdate::Done);
    EXPECT_EQ(SubSkillsOf("Craft"), "Alchemy;Weaving;Zoë;Old Ships");
    // Saved trimmed.
    ASSERT_EQ(UpdateSubSkills("Perform", {" Sing", "Lute\u00a0 "}), SubSkillsUpdate::Done);
    ASSERT_EQ(UpdateSubSkills("Lore", {}), SubSkillsUpdate::Done);
    EXPECT_EQ(File(),
              "#Predefined sub skills\n"
              "Craft:\t'Alchemy'\t'Weaving'\t'Zoë'\t'Old Ships'\n"
              "Lore:\t\n"
              "Old Lore:\t'Ships'\n"
              "Perform:\t'Sing'\t'Lute'\n");
    EXPECT_TRUE(dialogs.messages.empty());

    // What the next start reads.
    const QString skills = kSkills;
    Release();
    Init();
    tmp.Write("Skills-3.5.txt", skills);
    ASSERT_EQ(LoadSkills(), 0);
    EXPECT_EQ(GetSubSkillList("Craft"), (QStringList{"Alchemy", "Weaving", "Zoë", "Old Ships"}));
    EXPECT_EQ(GetSubSkillList("Lore"), QStringList());
    EXPECT_EQ(GetSubSkillList("Old Lore"), QStringList{"Ships"});
    EXPECT_EQ(GetSubSkillList("Perform"), (QStringList{"Sing", "Lute"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// Names are compared whole and ignoring case; the editor's renames are taken as far as the
// lists bear them out, and a name a rename leads to or from is another sub-skill's after it.
TEST_F(SubSkills, WhatAnUpdateAnnounces) {
    const QString alchemy = "Craft(Alchemy)", bowmaking = "Craft(Bowmaking)";
    struct Case {
        const char* what;
        const char* skill;
        QStringList subs;
        Renames renames;
        QStringList added;
        QStringList removed;
        Renames renamed;
    } cases[] = {
        {"nothing", "Craft", {"Alchemy", "Bowmaking"}, {}, {}, {}, {}},
        {"a name replaced",
         "Craft",
         {"Alchemistry", "Bowmaking"},
         {},
         {"Craft(Alchemistry)"},
         {alchemy},
         {}},
        {"the case of names", "Craft", {"alchemy", "BOWMAKING"}, {}, {}, {}, {}},
        {"all gone", "Craft", {}, {}, {}, {alchemy, bowmaking}, {}},
        // Whole names: Old Lore(Ships) neither hides the loss of Lore(Ships) nor its return.
        {"whole names", "Lore", {}, {}, {}, {"Lore(Ships)"}, {}},
        {"another skill's name", "Perform", {"Ships"}, {}, {"Perform(Ships)"}, {}, {}},
        {"one for two", "Craft", {"Alch"}, {}, {"Craft(Alch)"}, {alchemy, bowmaking}, {}},

        {"a rename",
         "Craft",
         {"Alchemistry", "Bowmaking"},
         {{"Alchemy", "Alchemistry"}},
         {"Craft(Alchemistry)"},
         {alchemy},
         {{alchemy, "Craft(Alchemistry)"}}},
        {"a rename, in blanks and another case",
         "Craft",
         {"Alchemistry", "Bowmaking"},
         {{" alchemy", "ALCHEMISTRY\u00a0"}},
         {"Craft(Alchemistry)"},
         {alchemy},
         {{alchemy, "Craft(Alchemistry)"}}},
        {"a rename of the case alone",
         "Craft",
         {"alchemy", "Bowmaking"},
         {{"Alchemy", "alchemy"}},
         {},
         {},
         {}},
        {"typed back as it was",
         "Craft",
         {"Alchemy", "Bowmaking"},
         {{"Alchemy", "Alchemy "}},
         {},
         {},
         {}},
        {"a swap",
         "Craft",
         {"Bowmaking", "Alchemy"},
         {{"Alchemy", "Bowmaking"}, {"Bowmaking", "Alchemy"}},
         {bowmaking, alchemy},
         {alchemy, bowmaking},
         {{alchemy, bowmaking}, {bowmaking, alchemy}}},
        {"one removed, another renamed to its name",
         "Craft",
         {"Alchemy"},
         {{"Bowmaking", "Alchemy"}},
         {alchemy},
         {alchemy, bowmaking},
         {{bowmaking, alchemy}}},
        {"a rename and a new row of the old name",
         "Craft",
         {"Alch", "Alchemy", "Bowmaking"},
         {{"Alchemy", "Alch"}},
         {"Craft(Alch)", alchemy},
         {alchemy},
         {{alchemy, "Craft(Alch)"}}},
        {"from a name the skill lacks",
         "Craft",
         {"Alch", "Bowmaking"},
         {{"Glass", "Alch"}},
         {"Craft(Alch)"},
         {alchemy},
         {}},
        {"to a name the list lacks",
         "Craft",
         {"Bowmaking"},
         {{"Alchemy", "Alch"}},
         {},
         {alchemy},
         {}},
        {"a name renamed twice",
         "Craft",
         {"Alch", "Bow"},
         {{"Alchemy", "Alch"}, {"Alchemy", "Bow"}},
         {"Craft(Alch)", "Craft(Bow)"},
         {alchemy, bowmaking},
         {{alchemy, "Craft(Alch)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Init();
        Parse(kSkills, kSubSkills);
        announcements.clear();
        ASSERT_EQ(UpdateSubSkills(c.skill, c.subs, c.renames), SubSkillsUpdate::Done);
        ASSERT_EQ(announcements.size(), 1u);
        EXPECT_EQ(announcements[0].added, c.added);
        EXPECT_EQ(announcements[0].removed, c.removed);
        EXPECT_EQ(announcements[0].renamed, c.renamed);
    }

    // And a removed sub-skill come back again.
    Init();
    Parse(kSkills, kSubSkills);
    UpdateSubSkills("Lore", {});
    announcements.clear();
    UpdateSubSkills("Lore", {"Ships"});
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0].added, QStringList{"Lore(Ships)"});
}

TEST_F(SubSkills, RefusedUpdatesChangeWriteAndAnnounceNothing) {
    Parse(kSkills, kSubSkills);
    const std::pair<const char*, QStringList> cases[] = {
        {"Nothing", {"A"}},
        {"Hide", {"A"}},
        {"Craft(Alchemy)", {"A"}},
        {"Craft", {"Two\nLines"}},
        {"Craft", {"Old\r"}},
        {"Craft", {"Alchemy", "Tab\tbed"}},
        {"Craft", {"A;B"}},
        {"Craft", {"Alchemy", "Ship's"}},
        {"Craft", {"Alchemy", ""}},
        {"Craft", {"Glass", "glass"}},
        {"Craft", {"Glass (coloured)"}},
        {"Craft", {"Glass", "   "}},
        {"Craft", {"Glass", " glass "}},
    };
    for (const auto& [skill, subs] : cases) {
        EXPECT_EQ(UpdateSubSkills(skill, subs), SubSkillsUpdate::Refused) << skill;
    }
    EXPECT_EQ(SubSkillsOf("Craft"), "Alchemy;Bowmaking");
    EXPECT_EQ(SubSkillsOf("Hide"), "");
    EXPECT_FALSE(tmp.Folder().Child("SubSkills.txt").Exists());
    EXPECT_TRUE(announcements.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

// The names that the sub-skills file or the "Skill:" line would hand back changed.
TEST(SubSkillNames, ThoseTheFilesCannotCarryBackDoNotFit) {
    for (const char* name : {"Alchemy", "Old Lore", "Ölmalerei", " Lead", "a...b", "x "}) {
        EXPECT_TRUE(SubSkillNameFits(QString::fromUtf8(name))) << name;
    }
    for (const char* name :
         {"A;B", "A\tB", "A\nB", "A\rB", "A:B", "A[B", "A]B", "A,B", "A=B", "A_B", "Ship's", "",
          "   ", "\u00a0", "Glass (coloured)", "A)", "\tA"}) {
        EXPECT_FALSE(SubSkillNameFits(QString::fromUtf8(name))) << name;
    }
    // Blanks of any width go from both ends, TABs and line breaks do not.
    EXPECT_EQ(TrimSubSkillName(u" \u00a0Lute\u2003 "), u"Lute");
    EXPECT_EQ(TrimSubSkillName(u"\tLute\n"), u"\tLute\n");
    EXPECT_EQ(FirstUnfitSubSkill({"Sing", "Lute", "Sing "}), 2);
    EXPECT_EQ(FirstUnfitSubSkill({"Sing", " LUTE", "lute"}), 2);
    EXPECT_EQ(FirstUnfitSubSkill({"Sing", "Lute"}), -1);
    // Case is ignored beyond ASCII too, and across it (the Kelvin sign folds to "k").
    EXPECT_EQ(FirstUnfitSubSkill({u"Ölmalerei"_s, u"ölmalerei"_s}), 1);
    EXPECT_EQ(FirstUnfitSubSkill({"kelvin", u"\u212Aelvin"_s}), 1);
    EXPECT_EQ(FirstUnfitSubSkill({u"\u212Aelvin"_s, "Kelvin"}), 1);
}

// The file is written first: when it cannot be, nothing changes, nobody is told, and the
// message names the file and why.
TEST_F(SubSkills, AFailureAtAnyStepOfTheWriteChangesNothingAndSaysWhy) {
    Parse(kSkills, kSubSkills);
    const QByteArray old = "#Predefined sub skills\nCraft:\t'Alchemy'\t'Bowmaking'\n";
    const QString path = tmp.Folder().Child("SubSkills.txt").AbsolutePath();
    const auto faults = testsupport::EveryWriteFault([] { WriteSubSkills(); });
    // Opened, a line each for the heading and the four skills, flushed and put in place.
    ASSERT_EQ(faults.size(), 8u);
    for (const testsupport::WriteFault& fault : faults) {
        SCOPED_TRACE(testsupport::Describe(fault));
        tmp.WriteBytes("SubSkills.txt", old);
        dialogs.messages.clear();
        {
            const testsupport::FailingWrites failing(fault);
            EXPECT_EQ(UpdateSubSkills("Craft", {"Weaving"}), SubSkillsUpdate::NotWritten);
            EXPECT_TRUE(failing.failed);
            EXPECT_EQ(failing.paths.last(), path);
        }
        EXPECT_EQ(dialogs.messages,
                  std::vector<QString>{"Could not write subskill list to file \"" + path +
                                       "\": " + qt_error_string(fault.error)});
        EXPECT_EQ(File(), old);
        EXPECT_EQ(testsupport::FilesIn(tmp.Path()), QStringList{"SubSkills.txt"});
        EXPECT_EQ(SubSkillsOf("Craft"), "Alchemy;Bowmaking");
        EXPECT_TRUE(SkillExists("Craft(Alchemy)"));
        EXPECT_FALSE(SkillExists("Craft(Weaving)"));
        EXPECT_TRUE(announcements.empty());
    }
    // The next write that succeeds applies it.
    EXPECT_EQ(UpdateSubSkills("Craft", {"Weaving"}), SubSkillsUpdate::Done);
    EXPECT_TRUE(File().contains("Craft:\t'Weaving'\n"));
    EXPECT_EQ(SubSkillsOf("Craft"), "Weaving");
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0].added, QStringList{"Craft(Weaving)"});
    EXPECT_EQ(announcements[0].removed, (QStringList{"Craft(Alchemy)", "Craft(Bowmaking)"}));
}

// The same with the system refusing: a folder nobody may write into, a full disk.
TEST_F(SubSkills, AFolderOrDiskThatRefusesTheFileChangesNothing) {
    Parse(kSkills, kSubSkills);
    const QByteArray old = "#Predefined sub skills\nCraft:\t'Alchemy'\t'Bowmaking'\n";
    const QString path = tmp.Folder().Child("SubSkills.txt").AbsolutePath();
    tmp.WriteBytes("SubSkills.txt", old);
    {
        testsupport::ReadOnlyFolder readOnly(tmp.Path());
        EXPECT_EQ(UpdateSubSkills("Craft", {"Weaving"}), SubSkillsUpdate::NotWritten);
    }
    {
        testsupport::FileSizeLimit full(0);
        EXPECT_EQ(UpdateSubSkills("Craft", {"Weaving"}), SubSkillsUpdate::NotWritten);
    }
    EXPECT_EQ(
        dialogs.messages,
        (std::vector<QString>{
            "Could not write subskill list to file \"" + path + "\": " + qt_error_string(EACCES),
            "Could not write subskill list to file \"" + path + "\": " + qt_error_string(EFBIG)}));
    EXPECT_EQ(File(), old);
    EXPECT_EQ(QDir(tmp.Path()).entryList(QDir::Files), QStringList{"SubSkills.txt"});
    EXPECT_EQ(SubSkillsOf("Craft"), "Alchemy;Bowmaking");
    EXPECT_TRUE(announcements.empty());

    // Without a data folder there is no file to write.
    rules::SetDataFolder(fw::FolderItem());
    EXPECT_EQ(UpdateSubSkills("Craft", {"Weaving"}), SubSkillsUpdate::NotWritten);
    EXPECT_EQ(dialogs.messages.back(),
              "Could not write subskill list to file \"SubSkills.txt\": No file was named");
    EXPECT_TRUE(announcements.empty());
}
