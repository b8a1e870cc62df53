// The character model without any window, on the sample rules.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "charactermodel/character.h"
#include "charactermodel/skillpoints.h"
#include "fwcore/text.h"
#include "rules/races.h"
#include "rules/skills.h"
#include "samplerules.h"

using sheettesting::ChooseRace;

namespace {

class CharacterModel : public ::testing::Test {
protected:
    void SetUp() override { sheettesting::LoadSampleRules(); }
    void TearDown() override { sheettesting::ReleaseRules(); }
};

}  // namespace

// The worked examples of the rules, as the sheet shows them, from a Character alone.
TEST_F(CharacterModel, TheWorkedExamples) {
    const struct Case {
        const char *type, *race, *intScore, *modifier;
        std::vector<std::pair<QString, std::int32_t>> classes;
        const char* first;
        std::int32_t racePoints;
        std::vector<std::int32_t> classPoints;
        std::int32_t total;
        std::int32_t totalHD;
    } cases[] = {
        {"Humanoid", "Human", "14", "", {{"Rogue", 2}, {"Fighter", 1}}, "Rogue", 0, {55, 5}, 60, 3},
        {"Giant", "Ogre", "9", "-2", {{"Fighter", 1}}, "race", 5, {1}, 6, 5},
        {"Humanoid", "Dwarf", "3", "", {{"Fighter", 3}}, "Fighter", 0, {6}, 6, 3},
        {"Elemental", "Air Elemental", "10", "", {}, "race", 8, {}, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        Character ch;
        ChooseRace(ch, c.type, c.race);
        ch.SetScore(3, c.intScore);
        ch.SetModifier(c.modifier);
        for (const auto& [cls, level] : c.classes) ch.AddClass(cls, level);

        EXPECT_EQ(ch.FirstClass(), c.first);
        EXPECT_EQ(ch.RacePool().TotalPoints(), c.racePoints);
        ASSERT_EQ(ch.Classes().size(), static_cast<qsizetype>(c.classes.size()));
        for (size_t i = 0; i < c.classes.size(); ++i) {
            EXPECT_EQ(ch.Classes()[i], c.classes[i].first);
            const charSkillData* rec = ch.Pool(c.classes[i].first);
            EXPECT_EQ(rec->Level(), c.classes[i].second);
            EXPECT_EQ(rec->TotalPoints(), c.classPoints[i]);
        }
        EXPECT_EQ(ch.TotalPoints(), c.total);
        EXPECT_EQ(ch.GetTotalHD(), c.totalHD);
        EXPECT_TRUE(ch.Changed());  // every edit is one to save
    }
}

TEST_F(CharacterModel, ClassesKeepTheirOrderRecordsAndDomains) {
    Character ch;
    ChooseRace(ch, "Humanoid", "Human");
    const charSkillData* cleric = ch.AddClass("Cleric", 1);
    ASSERT_TRUE(cleric);
    ch.AddClass("Fighter", 2);
    ch.SetDomain("Cleric", &DomainData::travel, true);
    ch.SpendPoints(Character::PoolName::Class("Cleric"), "Heal", true, 4);

    // Again, in another case: the same record and name, a new level, the same domains.
    EXPECT_EQ(ch.AddClass("CLERIC", 3), cleric);
    EXPECT_EQ(ch.Classes(), (QStringList{"Cleric", "Fighter"}));
    EXPECT_EQ(cleric->Level(), 3);
    EXPECT_EQ(cleric->PointsSpent(), 4);
    EXPECT_TRUE(ch.Domains().Value("Cleric").travel);
    EXPECT_FALSE(ch.Domains().HasKey("Fighter"));
    EXPECT_EQ(ch.FirstClass(), "Cleric");

    // Refused without a trace.
    EXPECT_EQ(ch.AddClass("Rogue", 0), nullptr);
    EXPECT_EQ(ch.AddClass("", 2), nullptr);
    EXPECT_EQ(ch.ClassPools().Count(), 2);

    EXPECT_FALSE(ch.RemoveClass("Wizard"));
    EXPECT_TRUE(ch.RemoveClass("cleric"));
    EXPECT_EQ(ch.Classes(), QStringList{"Fighter"});
    EXPECT_EQ(ch.IndexOfClass("fighter"), 0);
    EXPECT_EQ(ch.IndexOfClass("Cleric"), -1);
    EXPECT_FALSE(ch.HasClass("Cleric"));
    EXPECT_EQ(ch.FirstClass(), "Fighter");
    EXPECT_TRUE(ch.Domains().HasKey("Cleric"));  // the domains stay for the document

    EXPECT_TRUE(ch.Changed());  // every edit is one to save
    ch.ClearChanged();
    EXPECT_FALSE(ch.Changed());
    ch.MarkAsChanged();
    EXPECT_TRUE(ch.Changed());
    ch.ClearChanged();
    EXPECT_FALSE(ch.Changed());
}

TEST_F(CharacterModel, ValuesKeepTheirTextAndReadAsNumbers) {
    Character ch;
    EXPECT_EQ(ch.ScoreText(3), "10");
    EXPECT_EQ(ch.Size(), 0);
    EXPECT_EQ(ch.SizeName(), "Fine");
    EXPECT_EQ(ch.HitDiceText(), "");

    ch.SetHitDice("03");
    EXPECT_EQ(ch.HitDiceText(), "03");  // written back as the field holds it
    EXPECT_EQ(ch.HitDice(), 3);
    EXPECT_EQ(ch.RacePool().Level(), 3);
    ch.SetScore(3, "");
    EXPECT_EQ(ch.Score(3), 0);
    EXPECT_EQ(ch.GetIntModForSkillPoints(), -5);
    ch.SetScore(6, "18");
    EXPECT_EQ(ch.ScoreText(6), "");
    ch.SetModifier("5-");
    EXPECT_EQ(ch.Modifier(), 5);
    ch.SetSize(8);
    EXPECT_EQ(ch.SizeName(), "Colossal");
    ch.SetSize(-1);
    EXPECT_EQ(ch.SizeName(), "");

    const struct {
        const char* race;
        int size;
        bool sizeChosen;
        const char* hitDice;
        bool hitDiceChosen;
    } races[] = {
        {"Ogre", 5, false, "4", false},
        {"Gnome", 3, false, "1", false},
        {"True Dragon", 0, true, "1", true},
    };
    for (const auto& r : races) {
        const Character::RaceDefaults d = Character::RaceDefaultsFor(r.race);
        EXPECT_EQ(d.size, r.size) << r.race;
        EXPECT_EQ(d.sizeChosen, r.sizeChosen) << r.race;
        EXPECT_EQ(d.hitDice, r.hitDice) << r.race;
        EXPECT_EQ(d.hitDiceChosen, r.hitDiceChosen) << r.race;
    }
}

namespace {

using Part = Character::Part;
using Parts = Character::Parts;
using PoolName = Character::PoolName;

// What follows from a character's state, worked out afresh, agrees with what it keeps.
void ExpectDerivedValuesAgree(const Character& c) {
    EXPECT_EQ(c.FirstClass(),
              skillpoints::FirstClass(racesModule::RaceHasSkills(c.Race()), c.HitDice(),
                                      c.Classes().isEmpty() ? QString() : c.Classes().first()));
    const skillpoints::Points p = skillpoints::Compute(c);
    EXPECT_EQ(c.TotalPoints(), p.total);
    EXPECT_EQ(c.RacePool().TotalPoints(), p.race);
    EXPECT_EQ(c.RacePool().Level(), c.HitDice());
    ASSERT_EQ(c.ClassPools().Count(), c.Classes().size());
    int i = 0;
    for (const auto& [cls, pool] : c.ClassPools()) {
        EXPECT_EQ(cls, c.Classes()[i]);
        EXPECT_EQ(pool.TotalPoints(), p.classes[static_cast<size_t>(i)]) << cls.toStdString();
        EXPECT_GE(pool.Level(), 1);
        ++i;
    }
    auto spentIsTheSum = [](const charSkillData& pool) {
        std::int32_t sum = 0;
        for (const auto& [skill, points] : pool.PointsForSkill()) sum += points;
        return pool.PointsSpent() == sum;
    };
    EXPECT_TRUE(spentIsTheSum(c.RacePool()));
    for (const auto& [cls, pool] : c.ClassPools())
        EXPECT_TRUE(spentIsTheSum(pool)) << cls.toStdString();
    const auto all = c.RanksForAllSkills();
    for (const char* skill : {"Climb", "Knowledge(Arcana)", "Craft(Painting)", "Hide"})
        EXPECT_EQ(all->Value(skill), c.TotalRanksForSkill(skill)) << skill;
}

}  // namespace

// Every setter, from a character with no unsaved change: the parts it tells the windows (what
// it changed, and Unsaved when the change is one to save), and what follows from it agrees
// afterwards. A setter that changes nothing tells nothing.
TEST_F(CharacterModel, EverySetterTellsThePartsItChanged) {
    const Parts saved = Part::Unsaved;
    const Parts race = Part::Identity | Part::Points | Part::ClassSkills;
    const Parts feats = Part::Feats | Part::ClassSkills;
    const Parts subSkills = Part::SubSkills | Part::Ranks | Part::ClassSkills | Part::Feats;
    struct Case {
        const char* what;
        std::function<void(Character&)> edit;
        Parts parts;
    };
    const Case cases[] = {
        {"ChooseType", [](Character& c) { c.ChooseType("Giant"); }, race | saved},
        {"ChooseType of no rules", [](Character& c) { c.ChooseType("Fiend"); }, {}},
        {"ChooseRace", [](Character& c) { c.ChooseRace("Gnoll"); }, race | saved},
        {"SetSize", [](Character& c) { c.SetSize(6); }, Part::Identity | saved},
        {"SetSize as it is", [](Character& c) { c.SetSize(c.Size()); }, {}},
        {"SetHitDice", [](Character& c) { c.SetHitDice("6"); },
         Part::Identity | Part::Points | saved},
        {"SetScore", [](Character& c) { c.SetScore(3, "16"); },
         Part::Scores | Part::Points | saved},
        {"SetScore out of range", [](Character& c) { c.SetScore(7, "16"); }, {}},
        {"SetModifier", [](Character& c) { c.SetModifier("-2"); },
         Part::Scores | Part::Points | saved},
        {"AddClass", [](Character& c) { c.AddClass("Rogue", 2); },
         Part::Classes | Part::Points | Part::ClassSkills | saved},
        {"AddClass, a new level", [](Character& c) { c.AddClass("cleric", 4); },
         Part::Classes | Part::Points | Part::ClassSkills | saved},
        {"AddClass below level 1", [](Character& c) { c.AddClass("Rogue", 0); }, {}},
        {"RemoveClass", [](Character& c) { c.RemoveClass("Cleric"); },
         Part::Classes | Part::Points | Part::ClassSkills | Part::Ranks | saved},
        {"RemoveClass it lacks", [](Character& c) { c.RemoveClass("Wizard"); }, {}},
        {"SpendPoints",
         [](Character& c) { c.SpendPoints(PoolName::Class("Cleric"), "Heal", true, 1); },
         Part::Ranks | saved},
        {"SpendPoints refused",
         [](Character& c) { c.SpendPoints(PoolName::Class("Cleric"), "Heal", false, 9); },
         {}},
        {"ZeroAllPoints", [](Character& c) { c.ZeroAllPoints(); }, Part::Ranks | saved},
        {"ReadPoints",
         [](Character& c) {
             c.ReadPoints("Cleric", {{"Heal", 2}});
         },
         Part::Ranks | saved},
        {"ReadPoints of no pool",
         [](Character& c) {
             c.ReadPoints("Wizard", {{"Heal", 2}});
         },
         {}},
        {"SubSkillsChanged, points back",
         [](Character& c) { c.SubSkillsChanged({.removed = {"Craft(Pottery)"}}); },
         subSkills | saved},
        {"SubSkillsChanged, nothing saved changes",
         [](Character& c) {
             c.SubSkillsChanged({.added = {"Craft(Glass)"}, .removed = {"Craft(Weaving)"}});
         },
         subSkills},
        {"SetDomain", [](Character& c) { c.SetDomain("Cleric", &DomainData::travel, true); },
         Part::ClassSkills | saved},
        {"SetDomain of a class without domains",
         [](Character& c) { c.SetDomain("Fighter", &DomainData::travel, true); },
         {}},
        {"SetExpertSkill", [](Character& c) { c.SetExpertSkill("Hide", true); },
         Part::ClassSkills | saved},
        {"SetExpertSkills",
         [](Character& c) {
             c.SetExpertSkills({"Hide", "Bluff"});
         },
         Part::ClassSkills | saved},
        {"SetFeatTicked", [](Character& c) { c.SetFeatTicked("Alertness", true); }, feats | saved},
        {"AddFocusSkill", [](Character& c) { c.AddFocusSkill("Hide"); }, feats | saved},
        {"AddFocusSkill it has", [](Character& c) { c.AddFocusSkill("Spot"); }, {}},
        {"StartArtistChoice", [](Character& c) { c.StartArtistChoice(); }, feats | saved},
        {"ChooseArtistSkill", [](Character& c) { c.ChooseArtistSkill("Craft(Weaving)"); },
         feats | saved},
        {"ChooseArtistSkill refused", [](Character& c) { c.ChooseArtistSkill("Hide"); }, {}},
        {"StartEducationChoice", [](Character& c) { c.StartEducationChoice(); }, feats | saved},
        {"ChooseEducationSkill refused",
         [](Character& c) { c.ChooseEducationSkill("Knowledge(Local)"); },
         {}},
        {"SetFeatSourceShown", [](Character& c) { c.SetFeatSourceShown("Setting", true); }, feats},
        {"ReadFeatLine", [](Character& c) { c.ReadFeatLine("\tAlertness\t"); }, feats | saved},
        {"MarkAsChanged", [](Character& c) { c.MarkAsChanged(); }, saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Character ch;
        ChooseRace(ch, "Humanoid", "Human");
        ch.AddClass("Cleric", 2);
        ch.AddClass("Fighter", 1);
        ch.ReadPoints("Cleric", {{"Craft(Pottery)", 2}, {"Craft(Weaving)", 0}});
        ch.AddFocusSkill("Spot");
        ch.SetFeatTicked("Artist", true);
        ch.ChooseEducationSkill("Knowledge(Local)");
        ch.ClearChanged();

        Parts told;
        const QMetaObject::Connection watching = QObject::connect(
            &ch, &Character::changed, [&](Character::Parts parts) { told |= parts; });
        c.edit(ch);
        QObject::disconnect(watching);
        EXPECT_EQ(told, c.parts) << told.toInt() << " for " << c.parts.toInt();
        EXPECT_EQ(ch.Changed(), c.parts.testFlag(Part::Unsaved));
        ExpectDerivedValuesAgree(ch);
    }

    // ClearChanged tells of the flag alone, once.
    Character ch;
    ch.MarkAsChanged();
    Parts told;
    QObject::connect(&ch, &Character::changed, [&](Character::Parts parts) { told |= parts; });
    ch.ClearChanged();
    ch.ClearChanged();
    EXPECT_EQ(told, Parts(Part::Unsaved));
}

// What the windows show of the Expert's choices and of a pool's points, asked of the model.
TEST_F(CharacterModel, TheExpertsCountAndAPoolsFiguresAreTheModels) {
    Character ch;
    ChooseRace(ch, "Humanoid", "Human");
    ch.AddClass("Expert", 1);
    EXPECT_EQ(ch.ExpertSkillCount(), 0);
    QStringList names;
    Skills::GetSkillStringArray(names);
    ch.SetExpertSkills(names.mid(0, 10) + QStringList{"Juggling"});  // not a skill listed
    EXPECT_EQ(ch.ExpertSkillCount(), 10);
    EXPECT_TRUE(ch.ExpertSkillsWithinLimit());
    ch.SetExpertSkill(names[10], true);
    EXPECT_EQ(ch.ExpertSkillCount(), 11);
    EXPECT_FALSE(ch.ExpertSkillsWithinLimit());
    ch.SetExpertSkill(names[0], false);
    EXPECT_TRUE(ch.ExpertSkillsWithinLimit());

    // Points left: negative once a lower Int gives fewer than were spent; none for no pool.
    const std::int32_t total = ch.Pool("Expert")->TotalPoints();
    ch.ReadPoints("Expert", {{"Hide", total}});
    EXPECT_EQ(ch.PointsLeft(PoolName::Class("Expert")), 0);
    ch.SetScore(3, "8");
    EXPECT_EQ(ch.PointsLeft(PoolName::Class("Expert")), -4);
    EXPECT_EQ(ch.PointsLeft(PoolName::Class("Wizard")), std::nullopt);
    EXPECT_EQ(ch.PointsLeft(PoolName::Race()), ch.RacePool().TotalPoints());
}

// One rule for what a pool's point buys, whatever makes the skill the pool's own.
TEST_F(CharacterModel, APoolBuysFullRanksOfItsOwnSkills) {
    Character ch;
    ChooseRace(ch, "Fey", "Dryad");
    ch.AddClass("Cleric", 1);
    ch.AddClass("Expert", 1);
    ch.SetExpertSkill("Tumble", true);
    ch.SetDomain("Cleric", &DomainData::travel, true);
    const struct {
        PoolName pool;
        const char* skill;
        bool full;
    } cases[] = {
        {PoolName::Class("Cleric"), "Heal", true},                // the rules' table
        {PoolName::Class("Cleric"), "Survival", true},            // a domain's
        {PoolName::Class("Cleric"), "Tumble", false},             // the Expert's, not the cleric's
        {PoolName::Class("Expert"), "Tumble", true},              // the Expert's choice
        {PoolName::Class("Expert"), "Heal", false},               // the Expert has no table
        {PoolName::Race(), "Knowledge(Nature)", true},            // racial
        {PoolName::Race(), "Heal", false},                        //
        {PoolName::Class("Cleric"), "Knowledge(Nature)", false},  // before Education
        {PoolName::Class("Wizard"), "Heal", false},               // no such pool
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.pool.name, c.skill).toStdString());
        EXPECT_EQ(ch.BuysFullRanks(c.pool, c.skill), c.full);
        EXPECT_EQ(ch.FullRanksOf(c.pool).Has(c.skill), c.full);
    }
    // Education: every Knowledge skill, for every pool.
    ch.SetFeatTicked("Education", true);
    for (const PoolName& pool :
         {PoolName::Class("Cleric"), PoolName::Class("Expert"), PoolName::Race()})
        EXPECT_TRUE(ch.BuysFullRanks(pool, "Knowledge(Arcana)")) << pool.name.toStdString();
    EXPECT_FALSE(ch.BuysFullRanks(PoolName::Class("Cleric"), "Appraise"));
}

// A sub-skill edit marks the character only when its document would change: points went back,
// a taken Skill Focus row went, or a choice moved or was cleared.
TEST_F(CharacterModel, ASubSkillEditMarksTheCharacterWhenItsDocumentChanges) {
    using Changes = Skills::SubSkillChanges;
    const struct Case {
        const char* what;
        Changes changes;
        bool changed;
    } cases[] = {
        {"points spent went back", {.removed = {"Craft(Pottery)"}}, true},
        {"an entry without points went", {.removed = {"Craft(Weaving)"}}, false},
        {"an added sub-skill only", {.added = {"Craft(Glass)"}}, false},
        {"a taken Skill Focus row went", {.removed = {"Perform(Sing)"}}, true},
        {"a Skill Focus row not taken went", {.removed = {"Perform(Act)"}}, false},
        {"Artist's craft renamed",
         {{"Craft(Paintings)"}, {"Craft(Painting)"}, {{"Craft(Painting)", "Craft(Paintings)"}}},
         true},
        {"Artist's craft removed", {.removed = {"Craft(Painting)"}}, true},
        {"an Expert's choice renamed",
         {{"Knowledge(Lore)"}, {"Knowledge(Local)"}, {{"Knowledge(Local)", "Knowledge(Lore)"}}},
         true},
        {"an Expert's choice removed", {.removed = {"Knowledge(Local)"}}, true},
        {"another skill's sub-skill renamed",
         {{"Profession(Cook)"}, {"Profession(Baker)"}, {{"Profession(Baker)", "Profession(Cook)"}}},
         false},
        {"two names nobody chose swapped",
         {{"Profession(Cook)", "Profession(Baker)"},
          {"Profession(Baker)", "Profession(Cook)"},
          {{"Profession(Baker)", "Profession(Cook)"}, {"Profession(Cook)", "Profession(Baker)"}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Character ch;
        ChooseRace(ch, "Humanoid", "Human");
        ch.AddClass("Expert", 1);
        ch.ReadPoints("Expert", {{"Craft(Pottery)", 2}, {"Craft(Weaving)", 0}});
        for (const char* skill : {"Perform(Sing)", "Perform(Act)"}) ch.AddFocusSkill(skill);
        ch.SetFeatTicked("Skill Focus[Perform(Sing)]", true);
        ch.SetFeatTicked("Artist", true);
        ch.ChooseArtistSkill("Craft(Painting)");
        ch.SetExpertSkill("Knowledge(Local)", true);
        ch.ClearChanged();

        ch.SubSkillsChanged(c.changes);
        EXPECT_EQ(ch.Changed(), c.changed);
    }
}

// Artist's, Education's and the Expert's choices follow a sub-skill the editor renamed, and
// only that: a removed sub-skill's choices are cleared whatever else was added, and a name
// that passed from one sub-skill to another carries the choices of the one that bears it now.
TEST_F(CharacterModel, ChoicesFollowOnlyTheRenamesOfASubSkillEdit) {
    const QString painting = "Craft(Painting)", pottery = "Craft(Pottery)",
                  paintings = "Craft(Paintings)", arcana = "Knowledge(Arcana)",
                  local = "Knowledge(Local)";
    const struct Case {
        const char* what;
        Skills::SubSkillChanges changes;
        QString artist;
        QStringList education;  // none: asked again
        QStringList expert;     // the names chosen, sorted
    } cases[] = {
        {"a rename",
         {{paintings, "Knowledge(Old Arcana)"},
          {painting, arcana},
          {{painting, paintings}, {arcana, "Knowledge(Old Arcana)"}}},
         paintings,
         {"Knowledge(Old Arcana)", local},
         {paintings, local}},
        {"one removed and another added",
         {{paintings}, {painting}, {}},
         "",
         {arcana, local},
         {local}},
        {"a rename beside an addition",
         {{"Craft(Glass)", paintings}, {painting}, {{painting, paintings}}},
         paintings,
         {arcana, local},
         {paintings, local}},
        {"a swap",
         {{arcana, local}, {arcana, local}, {{arcana, local}, {local, arcana}}},
         painting,
         {local, arcana},
         {painting, arcana}},
        {"one removed, another renamed to its name",
         {{painting}, {painting, pottery}, {{pottery, painting}}},
         "",
         {arcana, local},
         {local}},
        {"one of Education's removed, the other renamed to its name",
         {{arcana}, {arcana, local}, {{local, arcana}}},
         painting,
         {},
         {painting, arcana}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Character ch;
        ChooseRace(ch, "Humanoid", "Human");
        ch.AddClass("Expert", 1);
        for (const char* feat : {"Artist", "Education"}) ch.SetFeatTicked(feat, true);
        ASSERT_TRUE(ch.ChooseArtistSkill(painting));
        ASSERT_TRUE(ch.ChooseEducationSkill(arcana));
        ASSERT_TRUE(ch.ChooseEducationSkill(local));
        ch.SetExpertSkills({painting, local});
        ch.SetExpertSkill(pottery, false);
        ch.ClearChanged();

        ch.SubSkillsChanged(c.changes);
        const CharacterFeats& feats = ch.Feats();
        EXPECT_EQ(feats.ArtistSkill(), c.artist);
        EXPECT_EQ(feats.ArtistChoiceWanted(), c.artist.isEmpty());
        const QStringList education{feats.EducationSkillOne(), feats.EducationSkillTwo()};
        EXPECT_EQ(education, (c.education.isEmpty() ? QStringList{"", ""} : c.education));
        EXPECT_EQ(feats.EducationChoiceWanted(), c.education.isEmpty());
        QStringList expert;
        for (const auto& [skill, chosen] : ch.ExpertSkills()) {
            if (chosen) expert << skill;
        }
        expert.sort();
        EXPECT_EQ(expert, c.expert);
        EXPECT_TRUE(ch.Changed());
    }
}
