#include <gtest/gtest.h>

#include <QDir>
#include <cerrno>

#include "rules/skills.h"
#include "rulestesting.h"

using namespace Skills;

namespace {

struct Announcement {
    QStringList added;
    QStringList removed;
};

class SubSkills : public rulestesting::RulesFileTest {
protected:
    void SetUp() override {
        RulesFileTest::SetUp();
        SetSubSkillsListener([this](const QStringList& added, const QStringList& removed) {
            announcements.push_back({added, removed});
        });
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

    std::vector<Announcement> announcements;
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
    const std::pair<const char*, const char*> cases[] = {
        {"Craft:\t'Alchemy'\t'Bowmaking'", "Alchemy;Bowmaking"},
        {"Craft:  Alchemy\tBowmaking", "Alchemy;Bowmaking"},
        {"Craft:\tAlchemy\t", "Alchemy"},
        {"Craft:\tAlchemy\t\t", "Alchemy;"},
        {"Craft:\tA\t\tB", "A;;B"},
        {"Craft:\t", ""},
        {"Craft:", ""},
        {"Craft:\t'Bow maker''s'", "Bow makers"},
        {"Craft Alchemy", "Craft Alchemy"},
        {"Craft:\t'a:b'", "a:b"},
    };
    for (const auto& [line, list] : cases) {
        SkillClass s;
        s.subskills = "old";
        s.LoadSubSkills(line);
        EXPECT_EQ(s.subskills, list) << line;
    }
    SkillClass s;
    s.subskills = "old";
    s.LoadSubSkills("");
    EXPECT_EQ(s.subskills, "old");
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
    ASSERT_TRUE(UpdateSubSkills("craft", {"Alchemy", "Weaving", "Zoë", "Old Ships"}));
    EXPECT_EQ(SubSkillsOf("Craft"), "Alchemy;Weaving;Zoë;Old Ships");
    ASSERT_TRUE(UpdateSubSkills("Perform", {"Sing"}));
    ASSERT_TRUE(UpdateSubSkills("Lore", {}));
    EXPECT_EQ(File(),
              "#Predefined sub skills\n"
              "Craft:\t'Alchemy'\t'Weaving'\t'Zoë'\t'Old Ships'\n"
              "Lore:\t\n"
              "Old Lore:\t'Ships'\n"
              "Perform:\t'Sing'\n");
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
    EXPECT_EQ(GetSubSkillList("Perform"), QStringList{"Sing"});
}

TEST_F(SubSkills, WhatAnUpdateAnnounces) {
    struct Case {
        const char* skill;
        QStringList subs;
        QStringList added;
        QStringList removed;
    } cases[] = {
        {"Craft", {"Alchemy", "Bowmaking"}, {}, {}},
        {"Craft", {"Alchemistry", "Bowmaking"}, {"Craft(Alchemistry)"}, {"Craft(Alchemy)"}},
        {"Craft", {"alchemy", "BOWMAKING"}, {}, {}},
        {"Craft", {}, {}, {"Craft(Alchemy)", "Craft(Bowmaking)"}},
        // Whole names: Old Lore(Ships) neither hides the loss of Lore(Ships) nor its return.
        {"Lore", {}, {}, {"Lore(Ships)"}},
        {"Perform", {"Ships"}, {"Perform(Ships)"}, {}},
        {"Craft", {"Alch"}, {"Craft(Alch)"}, {"Craft(Alchemy)", "Craft(Bowmaking)"}},
    };
    for (const Case& c : cases) {
        Init();
        Parse(kSkills, kSubSkills);
        announcements.clear();
        ASSERT_TRUE(UpdateSubSkills(c.skill, c.subs)) << c.skill;
        ASSERT_EQ(announcements.size(), 1u) << c.skill << " " << c.subs.join(';').toStdString();
        EXPECT_EQ(announcements[0].added, c.added) << c.subs.join(';').toStdString();
        EXPECT_EQ(announcements[0].removed, c.removed) << c.subs.join(';').toStdString();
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
    };
    for (const auto& [skill, subs] : cases) {
        EXPECT_FALSE(UpdateSubSkills(skill, subs)) << skill;
    }
    EXPECT_EQ(SubSkillsOf("Craft"), "Alchemy;Bowmaking");
    EXPECT_EQ(SubSkillsOf("Hide"), "");
    EXPECT_FALSE(tmp.Folder().Child("SubSkills.txt").Exists());
    EXPECT_TRUE(announcements.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

// The names that the sub-skills file or the "Skill:" line would hand back changed.
TEST(SubSkillNames, ThoseTheFilesCannotCarryBackDoNotFit) {
    for (const char* name : {"Alchemy", "Old Lore", "Ölmalerei", " Lead", "a...b"}) {
        EXPECT_TRUE(SubSkillNameFits(QString::fromUtf8(name))) << name;
    }
    for (const char* name : {"A;B", "A\tB", "A\nB", "A\rB", "A:B", "A[B", "A]B", "A,B", "A=B",
                             "A_B", "Ship's", "", "Glass (coloured)", "A)"}) {
        EXPECT_FALSE(SubSkillNameFits(name)) << name;
    }
}

TEST_F(SubSkills, AFailedWriteKeepsTheOldFileAndTheUpdateGoesOn) {
    Parse(kSkills, kSubSkills);
    const QByteArray old = "#Predefined sub skills\nCraft:\t'Alchemy'\t'Bowmaking'\n";
    tmp.WriteBytes("SubSkills.txt", old);

    bool updated = false;
    {
        testsupport::ReadOnlyFolder readOnly(tmp.Path());
        updated = UpdateSubSkills("Craft", {"Weaving"});
    }

    EXPECT_TRUE(updated);
    EXPECT_EQ(dialogs.messages, std::vector<QString>{"Could not write subskill list to file"});
    EXPECT_EQ(File(), old);
    EXPECT_EQ(QDir(tmp.Path()).entryList(QDir::Files), QStringList{"SubSkills.txt"});
    EXPECT_EQ(SubSkillsOf("Craft"), "Weaving");
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_EQ(announcements[0].added, QStringList{"Craft(Weaving)"});
    EXPECT_EQ(announcements[0].removed, (QStringList{"Craft(Alchemy)", "Craft(Bowmaking)"}));
}

TEST_F(SubSkills, AWriteThatFailsMidwayKeepsTheOldFile) {
    Parse(kSkills, kSubSkills);
    const QByteArray old = "#Predefined sub skills\nCraft:\t'Alchemy'\t'Bowmaking'\n";
    tmp.WriteBytes("SubSkills.txt", old);
    {
        testsupport::FileSizeLimit full(0);
        UpdateSubSkills("Craft", {"Weaving"});
    }
    EXPECT_EQ(dialogs.messages, std::vector<QString>{"Could not write subskill list to file"});
    EXPECT_EQ(File(), old);
}

TEST_F(SubSkills, AFailureAtAnyStepOfTheWriteKeepsTheOldFileAndSaysSo) {
    Parse(kSkills, kSubSkills);
    const QByteArray old = "#Predefined sub skills\nCraft:\t'Alchemy'\t'Bowmaking'\n";
    const auto faults = testsupport::EveryWriteFault([] { WriteSubSkills(); });
    // Opened, a line each for the heading and the four skills, flushed and put in place.
    ASSERT_EQ(faults.size(), 8u);
    int n = 0;
    for (const testsupport::WriteFault& fault : faults) {
        SCOPED_TRACE(testsupport::Describe(fault));
        tmp.WriteBytes("SubSkills.txt", old);
        dialogs.messages.clear();
        announcements.clear();
        const QString sub = "Weaving " + QString::number(++n);
        bool written = true;
        {
            const testsupport::FailingWrites failing(fault);
            EXPECT_TRUE(UpdateSubSkills("Craft", {sub}, &written));
            EXPECT_TRUE(failing.failed);
            EXPECT_EQ(failing.paths.last(), tmp.Folder().Child("SubSkills.txt").AbsolutePath());
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(dialogs.messages, std::vector<QString>{"Could not write subskill list to file"});
        EXPECT_EQ(File(), old);
        EXPECT_EQ(testsupport::FilesIn(tmp.Path()), QStringList{"SubSkills.txt"});
        // The rules hold the new list, and the characters were told.
        EXPECT_EQ(SubSkillsOf("Craft"), sub);
        ASSERT_EQ(announcements.size(), 1u);
        EXPECT_EQ(announcements[0].added, QStringList{"Craft(" + sub + ")"});
    }
    // The next write that succeeds writes it.
    bool written = false;
    EXPECT_TRUE(UpdateSubSkills("Craft", {"Weaving"}, &written));
    EXPECT_TRUE(written);
    EXPECT_TRUE(File().contains("Craft:\t'Weaving'\n"));
}

TEST_F(SubSkills, WithoutADataFolderTheWriteFailsWithItsMessage) {
    Parse(kSkills, kSubSkills);
    rules::SetDataFolder(fw::FolderItem());
    EXPECT_TRUE(UpdateSubSkills("Craft", {"Weaving"}));
    EXPECT_EQ(dialogs.messages, std::vector<QString>{"Could not write subskill list to file"});
    EXPECT_EQ(announcements.size(), 1u);
}
