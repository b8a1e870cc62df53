#include <gtest/gtest.h>

#include <QDir>
#include <optional>

#include "rules/featmod.h"
#include "rulestesting.h"

using namespace FeatMod;

namespace {

class FeatsFile : public rulestesting::RulesFileTest {
protected:
    void SetUp() override {
        RulesFileTest::SetUp();
        Init();
        rulestesting::UseSkills({"Hide:", "Listen:", "Move Silently:", "Knowledge:\tsubskill"},
                                {"Knowledge:\t'Arcana'\t'Local'"});
    }
    void TearDown() override {
        Release();
        RulesFileTest::TearDown();
    }
    void Parse(const QString& text) { ParseFeatsLines(text.split('\n')); }
};

struct Bonus {
    int modifier;
    bool circumstantial;
    const char* text;
};

}  // namespace

TEST_F(FeatsFile, SectionsAndComments) {
    Parse(
        "Early:\tHide+2\n"
        "#FEATS\n"
        "Alertness:\tListen+2\n"
        "# a comment leaves the section open\n"
        "Stealthy:\tHide+2\n"
        "\n"
        "no colon");
    QStringList names;
    GetFeatListAsArray(names);
    EXPECT_EQ(names, (QStringList{"Alertness", "Stealthy"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FeatsFile, SkillBonusFields) {
    struct Case {
        const char* field;
        const char* skill;
        std::optional<Bonus> bonus;
    } cases[] = {
        {"Listen+2", "Listen", Bonus{2, false, ""}},
        {"Move_Silently+2", "Move Silently", Bonus{2, false, ""}},
        {"Not_A_Skill+1", "Not A Skill", Bonus{1, false, ""}},  // plain bonuses are not checked
        {"Hide-2", "Hide", std::nullopt},
        {"Hide[-2]", "Hide", Bonus{-2, false, ""}},
        {"Hide+-2", "Hide", Bonus{-2, false, ""}},
        {"Hide+x", "Hide", Bonus{0, false, ""}},
        {"Hide[+2", "Hide", Bonus{0, false, ""}},
        {"Hide[]", "Hide", std::nullopt},
        {"Hide[", "Hide", std::nullopt},
        {"Move_Silently[+2]", "Move_Silently", std::nullopt},
        {"Move Silently[+2]", "Move Silently", Bonus{2, false, ""}},
        {"Knowledge(Local)[+1]", "Knowledge(Local)", Bonus{1, false, ""}},
        {"Knowledge(Nature)[+1]", "Knowledge(Nature)", std::nullopt},
        {"Hide[2,Circumstantial,\"in forests\"]", "Hide", Bonus{2, true, "in forests"}},
        {"Hide[2, circumstantial ,  \"in \"\"forests\"]", "Hide", Bonus{2, true, "in forests"}},
        {"Hide[2,Circumstantial]", "Hide", Bonus{2, true, ""}},
        {"Hide[2,\"in forests\"]", "Hide", Bonus{2, false, ""}},
        {"Hide[2,Circumstantial,\"in forests, at night\"]", "Hide", Bonus{2, true, "in forests"}},
        {"Source=AB", "Source", std::nullopt},
        {"Hide", "Hide", std::nullopt},
    };
    for (const Case& c : cases) {
        Init();
        Parse(QString("#feats\nF:\t") + c.field);
        const FeatPtr f = GetDataForFeat("F");
        ASSERT_TRUE(f) << c.field;
        const auto s = f->skillModifier->Lookup(c.skill);
        ASSERT_EQ(bool(s), c.bonus.has_value()) << c.field;
        EXPECT_EQ(f->skillModifier->Count(), c.bonus ? 1 : 0) << c.field;
        if (!s) continue;
        EXPECT_EQ(s->name, c.skill) << c.field;
        EXPECT_EQ(s->modifier, c.bonus->modifier) << c.field;
        EXPECT_EQ(s->circumstantial, c.bonus->circumstantial) << c.field;
        EXPECT_EQ(s->CircumstanceString, c.bonus->text) << c.field;
    }
}

TEST_F(FeatsFile, ALineOfSeveralFields) {
    Parse(
        "#feats\n"
        "Stealthy:\tHide+2\tMove_Silently+2\tSource=AB\n"
        "Alertness: Listen+2\tSpot+2\tHide+1\tHIDE+3");
    const FeatPtr stealthy = GetDataForFeat("stealthy");
    ASSERT_TRUE(stealthy);
    EXPECT_EQ(stealthy->source, "AB");
    EXPECT_EQ(stealthy->skillModifier->Keys(), (QStringList{"Hide", "Move Silently"}));

    const FeatPtr alertness = GetDataForFeat("Alertness");
    EXPECT_EQ(alertness->source, "SRD");
    // Without the TAB after ":" the first skill keeps a leading blank.
    EXPECT_TRUE(alertness->skillModifier->HasKey(" Listen"));
    EXPECT_FALSE(alertness->skillModifier->HasKey("Listen"));
    EXPECT_EQ(alertness->skillModifier->Value("hide")->modifier, 3);
}

TEST_F(FeatsFile, Sources) {
    struct Case {
        QStringList lines;
        QStringList sources;
    } cases[] = {
        {{"A:\tHide+2"}, {}},
        {{"A:\tSource=AB", "B:\tSource=CD", "C:\tsource=ab"}, {"", "AB", "CD"}},
        {{"A:\tSource=AB2", "B:\tSource=AB"}, {"", "AB2", "AB"}},
        {{"A:\tSource=AB", "B:\tSource=AB2"}, {"", "AB", "AB2"}},
        {{"A:\tSource=SRD"}, {"", "SRD"}},
        {{"A:\tHide+1 Source=XY trailing"}, {"", "XY"}},
        {{"A:\tSource=\tHide+1"}, {}},
    };
    for (const Case& c : cases) {
        Release();
        Init();
        ParseFeatsLines(QStringList{"#feats"} + c.lines);
        EXPECT_EQ(GetSourcesAsArray(), c.sources) << c.lines.join(" | ").toStdString();
    }
    EXPECT_EQ(GetDataForFeat("A")->source, "");

    // A replaced feat's source stays listed.
    Release();
    Init();
    Parse("#feats\nA:\tSource=Old\nA:\tHide+1");
    EXPECT_EQ(GetDataForFeat("A")->source, "SRD");
    EXPECT_EQ(GetSourcesAsArray(), (QStringList{"", "Old"}));
    EXPECT_EQ(GetDataForFeat("A")->skillModifier->Count(), 1);
}

TEST_F(FeatsFile, GetSkillModForFeat) {
    Parse(
        "#feats\n"
        "Alertness:\tListen+2\n"
        "Stealthy:\tHide[2,Circumstantial,\"in forests\"]\n"
        "Artist:\tPerform+2\n"
        "education:\tListen+1");
    struct Case {
        const char* feat;
        const char* skill;
        int modifier;
        bool circumstantial;
        const char* text;
    } cases[] = {
        {"Alertness", "Listen", 2, false, ""},
        {"alertness", "LISTEN", 2, false, ""},
        {"Alertness", "Hide", 0, false, ""},
        {"Stealthy", "Hide", 2, true, "in forests"},
        {"Nothing", "Listen", 0, false, ""},
        {"Artist", "Perform", kBonusForChosenSkills, true, "kept"},
        {"ARTIST", "Hide", kBonusForChosenSkills, true, "kept"},
        {"Education", "Listen", kBonusForChosenSkills, true, "kept"},
    };
    for (const Case& c : cases) {
        bool circumstantial = true;
        QString text = "kept";
        EXPECT_EQ(GetSkillModForFeat(c.feat, c.skill, circumstantial, text), c.modifier) << c.feat;
        EXPECT_EQ(circumstantial, c.circumstantial) << c.feat << " " << c.skill;
        EXPECT_EQ(text, c.text) << c.feat << " " << c.skill;
    }
    EXPECT_EQ(GetDataForFeat("Nothing"), nullptr);
}

TEST_F(FeatsFile, GetFeatListAsArrayAppends) {
    Parse("#feats\nAlertness:\tListen+2\nStealthy:\tHide+2");
    QStringList names{"Skill Focus", "Epic Skill Focus"};
    GetFeatListAsArray(names);
    EXPECT_EQ(names, (QStringList{"Skill Focus", "Epic Skill Focus", "Alertness", "Stealthy"}));
}

TEST_F(FeatsFile, AMissingFeatsFileIsOnlyAWarning) {
    EXPECT_EQ(LoadAllFeats(), 0);
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{
                  "The 'QV_Feats.txt' file is missing. Tallivar can run without it, but, except "
                  "for Skill Focus and Epic Skill Focus, there will be no feats available for "
                  "selection"});
    QStringList names;
    GetFeatListAsArray(names);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_TRUE(GetSourcesAsArray().isEmpty());
}

TEST_F(FeatsFile, LoadAllFeatsFromTheDataFolder) {
    tmp.WriteBytes("qv_feats.txt", "#feats\r\nAlertness:\tListen+2\tSource=AB\r\n");
    EXPECT_EQ(LoadAllFeats(), 0);
    EXPECT_TRUE(GetDataForFeat("Alertness"));
    EXPECT_EQ(GetSourcesAsArray(), (QStringList{"", "AB"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FeatsFile, AFeatsFileThatCannotBeReadFailsNamingIt) {
    QDir(tmp.Path()).mkdir("QV_Feats.txt");
    EXPECT_EQ(LoadAllFeats(), 1);
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{"The 'QV_Feats.txt' file could not be read: it is a folder"});
}
