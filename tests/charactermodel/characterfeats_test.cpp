// A character's feats without any window, on the sample rules: the modifier each skill gets,
// the class skills of Education, and the "Feat:" line written and read back.

#include <gtest/gtest.h>

#include "charactermodel/characterfeats.h"
#include "rules/featmod.h"
#include "samplerules.h"

namespace {

class CharacterFeatsTest : public ::testing::Test {
protected:
    void SetUp() override { sheettesting::LoadSampleRules(); }
    void TearDown() override { sheettesting::ReleaseRules(); }

    // Takes the feats as the sheet would, with the setting's feats shown.
    static void Take(CharacterFeats& f, const QStringList& feats) {
        for (const QString& feat : feats) f.SetRowTicked(feat, true);
    }
};

TEST_F(CharacterFeatsTest, ModifiersComeFromTheTakenListedFeatsAndSkillFocus) {
    CharacterFeats f;
    f.SetSourceShown("Setting", true);
    Take(f, {"Alertness", "Stealthy", "Endurance", "Sea Legs", "Brash", "Artist", "Education",
             "Epic Reputation"});  // the last one's source stays hidden
    f.artistFeatSkill = "Craft(Painting)";
    f.EducationFeatSkillOne = "Knowledge(Local)";
    f.EducationFeatSkillTwo = "Knowledge(History)";
    for (const char* skill : {"Hide", "Spot", "Climb", "Jump"}) f.AddFocusSkill(skill);
    f.SetRowTicked("Skill Focus[Hide]", true);
    f.SetRowTicked("Epic Skill Focus[Hide]", true);
    f.SetRowTicked("Epic Skill Focus[Spot]", true);
    f.SetRowTicked("Skill Focus[Climb]", true);

    struct Case {
        const char* skill;
        int expected;
    };
    const Case cases[] = {
        {"Hide", 2 + 13},         // Stealthy, both Skill Focus rows
        {"hide", 2 + 13},         // names ignore case
        {"Spot", 2 + 10},         // Alertness, Epic Skill Focus only
        {"Climb", 3},             // Skill Focus only
        {"Jump", 0},              // rows added, neither ticked
        {"Swim", 2},              // Sea Legs; Endurance's +4 is circumstantial
        {"Balance", 0},           // Sea Legs' only bonus here is circumstantial
        {"Diplomacy", -2},        // Brash: a penalty counts too
        {"Bluff", 0},             // Epic Reputation: taken, but its source is hidden
        {"Perform(Act)", 2},      // Artist: every Perform skill
        {"Craft(Painting)", 2},   // Artist: the chosen craft
        {"Craft(Weaving)", 0},    // another craft
        {"Knowledge(Local)", 2},  // Education; Street Savvy is not taken
        {"Knowledge(History)", 2},
        {"Knowledge(Arcana)", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(f.GetModiferForSkill(c.skill), c.expected) << c.skill;

    // A Perform skill that is also the chosen one gets +2 once; both Education picks the same
    // skill give +2 once.
    f.artistFeatSkill = "Perform(Sing)";
    EXPECT_EQ(f.GetModiferForSkill("Perform(Sing)"), 2);
    f.EducationFeatSkillTwo = "Knowledge(Local)";
    EXPECT_EQ(f.GetModiferForSkill("Knowledge(Local)"), 2);

    // Unticked, Artist and Education give nothing, their skills kept.
    f.SetRowTicked("Artist", false);
    f.SetRowTicked("Education", false);
    EXPECT_EQ(f.GetModiferForSkill("Perform(Act)"), 0);
    EXPECT_EQ(f.GetModiferForSkill("Knowledge(History)"), 0);
    EXPECT_EQ(f.artistFeatSkill, "Perform(Sing)");

    // A taken name the rules do not hold adds nothing and takes nothing away.
    f.featValue.SetValue("Lost Feat", true);
    EXPECT_EQ(f.GetModiferForSkill("Hide"), 2 + 13);
}

TEST_F(CharacterFeatsTest, EducationMakesEveryKnowledgeAClassSkillEvenWhenHidden) {
    CharacterFeats f;
    EXPECT_FALSE(f.Feats_IsClassSkill("Knowledge(Arcana)"));  // no entry yet
    f.SetSourceShown("Setting", true);
    f.SetRowTicked("Education", true);
    f.EducationFeatSkillOne = "Knowledge(Local)";
    f.SetSourceShown("Setting", false);
    EXPECT_TRUE(f.Feats_IsClassSkill("Knowledge(Arcana)"));
    EXPECT_TRUE(f.Feats_IsClassSkill("knowledge(the planes)"));
    EXPECT_FALSE(f.Feats_IsClassSkill("Craft(Painting)"));
    EXPECT_EQ(f.GetModiferForSkill("Knowledge(Local)"), 0);  // the bonus stops while hidden
    EXPECT_EQ(f.GetSelectedFeats(), QStringList{"Education"});
}

TEST_F(CharacterFeatsTest, RowsListTheShownSourcesAndEachFocusSkillTwice) {
    CharacterFeats f;
    f.AddFocusSkill("Hide");
    EXPECT_FALSE(f.AddFocusSkill("hide"));  // it has its rows
    EXPECT_FALSE(f.AddFocusSkill(""));
    f.SetRowTicked("Epic Skill Focus[Hide]", true);
    QStringList texts;
    for (const CharacterFeats::Row& r : f.ListRows()) {
        texts << r.text;
        EXPECT_EQ(r.ticked, r.text == "Epic Skill Focus[Hide]") << r.text.toStdString();
    }
    EXPECT_TRUE(texts.contains("Alertness"));
    EXPECT_FALSE(texts.contains("Skill Focus"));  // the rules' own Skill Focus feats
    EXPECT_FALSE(texts.contains("Artist"));       // a hidden source
    EXPECT_EQ(texts.mid(texts.size() - 2),
              (QStringList{"Skill Focus[Hide]", "Epic Skill Focus[Hide]"}));
}

TEST_F(CharacterFeatsTest, AFeatOfASourceWithoutACheckBoxIsListed) {
    FeatMod::Release();
    FeatMod::Init();
    FeatMod::ParseFeatsLines({"#feats", "Blank:\tListen+1\tSource=", "Odd:\tSource=Odd"});
    CharacterFeats f;
    std::vector<CharacterFeats::Row> rows = f.ListRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "Blank");
    f.SetRowTicked("Blank", true);
    EXPECT_EQ(f.GetModiferForSkill("Listen"), 1);
}

TEST_F(CharacterFeatsTest, TheFeatLineKeepsEveryTakenFeatAndChoice) {
    CharacterFeats f;
    f.SetSourceShown("Setting", true);
    Take(f, {"Alertness", "Artist", "Mercantile Background", "Education", "Brash"});
    f.artistFeatSkill = "Craft(Painting)";
    f.mercantileFeatSkill = "Profession(Innkeeper)";
    f.EducationFeatSkillOne = "Knowledge(The Planes)";
    f.EducationFeatSkillTwo = "Knowledge(Local)";
    f.AddFocusSkill("Move Silently");
    f.AddFocusSkill("Hide");
    Take(f, {"Skill Focus[Hide]", "Epic Skill Focus[Hide]", "Epic Skill Focus[Move Silently]"});
    f.SetSourceShown("Setting", false);  // hidden feats are kept in the document

    const QString body = f.FeatLineBody();
    EXPECT_EQ(body,
              "Alertness\tArtist[Craft(Painting)]\tBrash\t"
              "Education[Knowledge(The Planes);Knowledge(Local)]\t"
              "Epic Skill Focus[Hide]\tEpic Skill Focus[Move Silently]\t"
              "Mercantile Background[Profession(Innkeeper)]\tSkill Focus[Hide]\t");

    // Read back as the document holds it: blanks as "_", after the key and a TAB.
    CharacterFeats read;
    read.ReadFeatLine("\t" + QString(body).replace(' ', '_'));
    EXPECT_EQ(read.FeatLineBody(), body);
    EXPECT_EQ(read.artistFeatSkill, "Craft(Painting)");
    EXPECT_EQ(read.mercantileFeatSkill, "Profession(Innkeeper)");
    EXPECT_EQ(read.EducationFeatSkillOne, "Knowledge(The Planes)");
    EXPECT_EQ(read.EducationFeatSkillTwo, "Knowledge(Local)");
    EXPECT_EQ(read.FocusSkills.Value("Hide"), 13);
    EXPECT_EQ(read.FocusSkills.Value("Move Silently"), 10);
    EXPECT_FALSE(read.featValue.Value("Skill Focus[Move Silently]"));
    EXPECT_EQ(read.GetModiferForSkill("Hide"), 13);

    EXPECT_EQ(CharacterFeats().FeatLineBody(), "");
}

TEST_F(CharacterFeatsTest, ReadingSkipsWhatIsNoFeatAndCountsAnItemOnce) {
    CharacterFeats f;
    // An older line: plain Education, empty items, Skill Focus of no skill of the rules, the
    // same item twice; the whole line is accepted too.
    f.ReadFeatLine(
        "Feat:\t\tEducation\tSkill_Focus\tEpic_Skill_Focus[Juggling]\tSkill_Focus[hide]\t"
        "Skill_Focus[hide]\tArtist[]\tDeft_Hands\t\t");
    EXPECT_EQ(f.GetSelectedFeats(),
              (QStringList{"Education", "Skill Focus[hide]", "Artist", "Deft Hands"}));
    EXPECT_EQ(f.FocusSkills.Keys(), QStringList{"hide"});
    EXPECT_EQ(f.FocusSkills.Value("Hide"), 3);
    EXPECT_TRUE(f.EducationFeatSkillOne.isEmpty() && f.EducationFeatSkillTwo.isEmpty());
    EXPECT_TRUE(f.artistFeatSkill.isEmpty());

    // A second line goes on top of the first; "_" in a name reads as a blank.
    f.ReadFeatLine("\tEpic_Skill_Focus[Hide]\tEducation[Knowledge(Arcana);]\t");
    EXPECT_EQ(f.FocusSkills.Value("Hide"), 13);
    EXPECT_EQ(f.EducationFeatSkillOne, "Knowledge(Arcana)");
    EXPECT_EQ(f.EducationFeatSkillTwo, "");
    EXPECT_TRUE(f.featValue.Value("Education"));

    // A ":" inside an item belongs to the item: the items before it stay. A bracket without
    // a name is no feat.
    CharacterFeats colon;
    colon.ReadFeatLine("\tAlertness\tOdd:Name\t_[Hide]\t[Hide]\tRun\t");
    EXPECT_EQ(colon.GetSelectedFeats(), (QStringList{"Alertness", "Odd:Name", "Run"}));

    // So does a "]" inside a chosen skill: only the closing one is dropped.
    CharacterFeats bracket;
    bracket.ReadFeatLine("\tArtist[Craft(a]b)]\t");
    EXPECT_EQ(bracket.artistFeatSkill, "Craft(a]b)");
    EXPECT_EQ(bracket.FeatLineBody(), "Artist[Craft(a]b)]\t");

    // Only the feat's own item chooses its skill, wherever the others stand.
    CharacterFeats own;
    own.ReadFeatLine("\tArtistry[Hide]\tArtist[Perform(Sing)]\tNo_Education[a;b]\t");
    EXPECT_EQ(own.artistFeatSkill, "Perform(Sing)");
    EXPECT_TRUE(own.EducationFeatSkillOne.isEmpty());
    own.ReadFeatLine("\tArtistry[Hide]\t");
    EXPECT_EQ(own.artistFeatSkill, "Perform(Sing)");
    // So does a Skill Focus: another name holding the words is no row and gives no bonus.
    CharacterFeats focus;
    focus.ReadFeatLine("\tEpic_Skill_Focus[Hide]\tLesser_Skill_Focus[HIDE]\t");
    EXPECT_EQ(focus.FeatLineBody(), "Epic Skill Focus[Hide]\t");
    EXPECT_EQ(focus.GetModiferForSkill("Hide"), 10);
}

}  // namespace
