// The character document written from and read into the model, without any window.

#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "charactermodel/character.h"
#include "charactermodel/characterdocument.h"
#include "charactermodel/characterfeats.h"
#include "charactermodel/charrecords.h"
#include "charactermodel/skillline.h"
#include "failingsaves.h"
#include "fwcore/exceptions.h"
#include "fwcore/text.h"
#include "rules/charclasses.h"
#include "rules/featmod.h"
#include "rules/races.h"
#include "rules/skills.h"
#include "samplerules.h"
#include "testsupport.h"

using sheettesting::ChooseRace;

namespace {

// The sample rules, with a domain-using class whose name has a blank and a class, a race and
// a skill whose names have a "_" of their own.
class Document : public ::testing::Test {
protected:
    void SetUp() override {
        sheettesting::LoadSampleRules();
        CharClasses::ParseClassLine("Dread Warden:\tPerLevel=2\tskills[Hide]\tDomains");
        CharClasses::ParseClassLine("Shadow_Dancer:\tPerLevel=6\tskills[Hide]");
        racesModule::ParseRacesLines({"#race", "Sea_Elf:\ttype=Humanoid\tsize=M"});
        Skills::ParseSkillLine("Rope_Walking:\tAbility=Dex");
    }
    void TearDown() override { sheettesting::ReleaseRules(); }
};

// A character that uses every line.
void MakeAldo(Character& c) {
    c.SetName("Aldo the Bold");
    ChooseRace(c, "Magical Beast", "Blink Dog");
    const char* scores[] = {"14", "12", "13", "15", "10", "8"};
    for (int i = 0; i < 6; ++i) c.SetScore(i, scores[i]);
    c.SetModifier("-2");
    c.AddClass("Cleric", 3);
    c.AddClass("Expert", 2);
    c.AddClass("Dread Warden", 1);
    c.SetDomain("Cleric", &DomainData::knowledge, true);
    c.SetDomain("Cleric", &DomainData::travel, true);
    for (bool DomainData::*domain :
         {&DomainData::animal, &DomainData::knowledge, &DomainData::plant, &DomainData::travel,
          &DomainData::trickery}) {
        c.SetDomain("Dread Warden", domain, true);
    }
    c.SetExpertSkill("Bluff", true);
    c.SetExpertSkill("Climb", false);
    c.SetExpertSkill("Sense Motive", true);
    c.ReadPoints("Blink Dog", {{"Hide", 2}, {"Knowledge(The Planes)", 0}});
    c.ReadPoints("Cleric", {{"Knowledge(The Planes)", 4}});
    c.ReadPoints("Expert", {{"Sense Motive", 3}});
    c.SetFeatTicked("Alertness", true);
    c.SetFeatTicked("Education", true);
    c.ChooseEducationSkill("Knowledge(Local)");
    c.ChooseEducationSkill("Knowledge(The Planes)");
    c.AddFocusSkill("Move Silently");
    c.SetFeatTicked("Epic Skill Focus[Move Silently]", true);
}

const QString kAldo =
    QStringList{
        "Version:\tv0.9",
        "Name:Aldo the Bold",
        "Ability:\tStr=14\tDex=12\tCon=13\tInt=15\tWis=10\tCha=8",
        "Race:\ttype=Magical_Beast\trace=Blink_Dog\tsize=Medium\tHD=4",
        "SkillPointMod:\t-2",
        "Class:\tCleric=3\tExpert=2\tDread_Warden=1\t",
        "Expert:\tBluff\tSense Motive\t",
        "Domain:\tCleric[Knowledge,Travel,]\tDread_Warden[Plant,Knowledge,Animal,Travel,Trickery,]"
        "\t",
        "Feat:\tAlertness\tEducation[Knowledge(Local);Knowledge(The_Planes)]\t"
        "Epic_Skill_Focus[Move_Silently]\t",
        "Skill:\tBlink_Dog[Hide=2,Knowledge(The_Planes)=0,]\tCleric[Knowledge(The_Planes)=4,]\t"
        "Expert[Sense_Motive=3,]\tDread_Warden[]\t",
    }
        .join('\n') +
    '\n';

QStringList Lines(const QString& text) {
    QStringList lines = text.split('\n');
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

}  // namespace

TEST_F(Document, WritesEveryLineInItsPlace) {
    Character aldo;
    MakeAldo(aldo);
    EXPECT_EQ(CharacterDocument(aldo).Text().toStdString(), kAldo.toStdString());

    const testsupport::TempFolder folder;
    const fw::FolderItem file = folder.Folder().Child("Aldo.tlvc");
    QString error;
    ASSERT_TRUE(CharacterDocument(aldo).Save(file, &error)) << error.toStdString();
    EXPECT_EQ(testsupport::ReadBytes(file), kAldo.toUtf8());
}

TEST_F(Document, WhatIsWrittenReadsBackToTheSameBytes) {
    const testsupport::TempFolder folder;
    const fw::FolderItem file = folder.Write("Aldo.tlvc", kAldo);
    const std::shared_ptr<Character> loaded = CharacterDocument::Load(file);
    Character& read = *loaded;
    EXPECT_EQ(read.Name(), "Aldo the Bold");  // from the header
    EXPECT_FALSE(read.Changed());
    EXPECT_EQ(CharacterDocument(read).Text().toStdString(), kAldo.toStdString());

    // What the lines restored, beyond their bytes.
    EXPECT_EQ(read.Type(), "Magical Beast");
    EXPECT_EQ(read.Race(), "Blink Dog");
    EXPECT_EQ(read.Classes(), (QStringList{"Cleric", "Expert", "Dread Warden"}));
    EXPECT_EQ(read.Pool("Cleric")->Level(), 3);
    EXPECT_EQ(read.RacePool().Level(), 4);
    EXPECT_EQ(read.RacePool().PointsSpent(), 2);
    EXPECT_EQ(read.Pool("Cleric")->PointsSpent(), 4);
    EXPECT_TRUE(read.IsClassSkill("Expert", "Sense Motive"));
    EXPECT_TRUE(read.IsDomainSkill("Cleric", "Survival"));
    EXPECT_EQ(read.ModifierText(), "-2");
    EXPECT_EQ(read.Feats().GetModiferForSkill("Move Silently"), 10);
    EXPECT_EQ(read.Feats().GetModiferForSkill("Listen"), 2);
    // Reading shows Education's source, so it counts as it did when it was saved; hidden
    // again, it gives no bonus, but its Knowledge skills stay class skills.
    EXPECT_EQ(read.Feats().GetModiferForSkill("Knowledge(The Planes)"), 2);
    read.SetFeatSourceShown(FeatMod::GetDataForFeat("Education")->source, false);
    EXPECT_EQ(read.Feats().GetModiferForSkill("Knowledge(The Planes)"), 0);
    EXPECT_TRUE(read.Feats().Feats_IsClassSkill("Knowledge(The Planes)"));
    Character aldo;
    MakeAldo(aldo);
    EXPECT_EQ(read.TotalPoints(), aldo.TotalPoints());
    EXPECT_EQ(read.RacePool().TotalPoints(), aldo.RacePool().TotalPoints());
}

// A document saved before its sub-skills changed opens without the entries the rules no longer
// hold and says which: the points and the Skill Focus rows. Saving writes it without them.
TEST_F(Document, EntriesOfSkillsTheRulesLackAreLeftOutAndTold) {
    Character aldo;
    MakeAldo(aldo);
    aldo.ReadPoints("Blink Dog", {{"Craft(Painting)", 1}});
    aldo.ReadPoints("Cleric", {{"Craft(Painting)", 3}, {"Craft(Sculpture)", 0}});
    aldo.AddFocusSkill("Craft(Painting)");
    aldo.SetFeatTicked("Skill Focus[Craft(Painting)]", true);
    aldo.SetFeatTicked("Epic Skill Focus[Craft(Painting)]", true);
    const testsupport::TempFolder folder;
    const fw::FolderItem file = folder.Write("Aldo.tlvc", CharacterDocument(aldo).Text());

    Skills::GetSkillData("Craft")->SetSubSkills("Alchemy;Weaving");
    QStringList leftOut;
    const std::shared_ptr<Character> read = CharacterDocument::Load(file, nullptr, &leftOut);
    // In the document's order; an entry without points loses nothing and is not told.
    EXPECT_EQ(leftOut,
              (QStringList{"Epic Skill Focus[Craft(Painting)]", "Skill Focus[Craft(Painting)]",
                           "Craft(Painting), 1 point (Blink Dog)",
                           "Craft(Painting), 3 points (Cleric)"}));
    EXPECT_FALSE(read->Changed());
    EXPECT_EQ(read->Pool("Cleric")->PointsLeft(), aldo.Pool("Cleric")->PointsLeft() + 3);
    EXPECT_EQ(CharacterDocument(*read).Text().toStdString(), kAldo.toStdString());

    EXPECT_EQ(CharacterDocument::LeftOutNotice("Aldo.tlvc", leftOut),
              "Some entries in the 'Aldo.tlvc' file name skills the rules do not hold; they were "
              "left out, and saving the character writes it without them:\n"
              "Epic Skill Focus[Craft(Painting)]\nSkill Focus[Craft(Painting)]\n"
              "Craft(Painting), 1 point (Blink Dog)\nCraft(Painting), 3 points (Cleric)");
    EXPECT_EQ(CharacterDocument::LeftOutNotice("Aldo.tlvc", {}), "");
}

TEST_F(Document, LinesOfACharacterWithoutThem) {
    Character c;
    ChooseRace(c, "Humanoid", "Human");
    EXPECT_EQ(Lines(CharacterDocument(c).Text()).mid(2, 4),
              (QStringList{"Ability:\tStr=10\tDex=10\tCon=10\tInt=10\tWis=10\tCha=10",
                           "Race:\ttype=Humanoid\trace=Human\tsize=Medium\tHD=1",
                           "SkillPointMod:\t", "Class:\t"}));
    EXPECT_EQ(Lines(CharacterDocument(c).Text()).mid(6),
              (QStringList{"Domain:\t", "Feat:\t", "Skill:\tHuman[]\t"}));

    // Expert skills are written for the Expert alone, none chosen giving an empty line.
    c.SetExpertSkill("Bluff", true);
    EXPECT_FALSE(CharacterDocument(c).Text().contains("Expert:"));
    c.SetExpertSkill("Bluff", false);
    c.AddClass("Expert", 1);
    EXPECT_TRUE(Lines(CharacterDocument(c).Text()).contains("Expert:\t"));
    // An empty field is written empty.
    c.SetScore(0, "");
    EXPECT_TRUE(CharacterDocument(c).Text().contains("Ability:\tStr=\tDex=10"));
}

TEST_F(Document, RefusesToWriteWhatItsReaderWouldRefuse) {
    struct Case {
        const char* what;
        std::function<void(Character&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"hit dice 0", [](Character& c) { c.SetHitDice("0"); },
         "the hit dice (HD) must be 1 or more"},
        {"no hit dice", [](Character& c) { c.SetHitDice(""); },
         "the hit dice (HD) must be 1 or more"},
        {"no race", [](Character& c) { c.ChooseRace(""); }, "no race is chosen"},
        {"negative ability", [](Character& c) { c.SetScore(4, "-1"); },
         "the Wis score must not be negative"},
        {"class of no rules", [](Character& c) { c.AddClass("Necromancer", 1); },
         "the class \"Necromancer\" is not in the rules"},
    };
    const testsupport::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Character aldo;
        MakeAldo(aldo);
        c.spoil(aldo);
        const fw::FolderItem file = folder.Folder().Child(QString(c.what) + ".tlvc");
        QString error;
        EXPECT_FALSE(CharacterDocument(aldo).Save(file, &error));
        EXPECT_EQ(error, c.reason);
        EXPECT_FALSE(file.Exists());
    }
    // A character never given a creature type.
    Character blank;
    QString error;
    EXPECT_FALSE(CharacterDocument(blank).Save(folder.Folder().Child("blank.tlvc"), &error));
    EXPECT_EQ(error, "no creature type is chosen");
}

TEST_F(Document, AFailedSaveLeavesTheOldFileAsItWas) {
    Character aldo;
    MakeAldo(aldo);
    const testsupport::TempFolder folder;
    const QByteArray old = "Version:\tv0.9\nName:Aldo\n";
    const fw::FolderItem file = folder.WriteBytes("Aldo.tlvc", old);
    QString error;

    {
        const sheettesting::FailingSaves failing(folder.Path());
        error.clear();
        const bool saved = CharacterDocument(aldo).Save(file, &error);
        EXPECT_FALSE(saved) << failing.how.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(testsupport::ReadBytes(file), old);
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files), QStringList{"Aldo.tlvc"});

    // A folder that is a file, and a file that is a folder.
    error.clear();
    EXPECT_FALSE(CharacterDocument(aldo).Save(file.Child("Aldo.tlvc"), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(CharacterDocument(aldo).Save(folder.Folder(), &error));
    EXPECT_EQ(error, "It is a folder");
}

TEST_F(Document, TheHeaderCheck) {
    const char* const invalid = "Invalid Character File";
    const char* const noVersion = "Tallivar cannot determine version of Character File";
    const char* const otherVersion =
        "The version number of this Character File cannot be used by this version of Tallivar";
    struct Case {
        const char* text;
        const char* name;     // null when refused
        const char* message;  // null when read
    };
    const Case cases[] = {
        {"Version:\tv0.9\nName:Bob\n", "Bob", nullptr},
        {"", nullptr, invalid},
        {"version:\tv0.9\nName:Bob\n", "Bob", nullptr},
        {" Version:\tv0.9\nName:Bob\n", nullptr, invalid},
        {"Name:Bob\nVersion:\tv0.9\n", nullptr, invalid},
        {"Version:\tV0.9\nName:Bob\n", nullptr, noVersion},
        {"Version:\tv0.90\nName:Bob\n", "Bob", nullptr},
        {"Version:v0.9\nName:Bob\n", "Bob", nullptr},
        {"Version:\tv 0.9\nName:Bob\n", "Bob", nullptr},
        {"Version:\tv1.0\nName:Bob\n", nullptr, otherVersion},
        {"Version:\tv0.8\nName:Bob\n", nullptr, otherVersion},
        {"Version:\tv0.9\nName:\tBob\t\n", "Bob", nullptr},
        {"Version:\tv0.9\nAbility:\tStr=10\nName:  Bob  Smith \n", "Bob  Smith", nullptr},
        {"Version:\tv0.9\r\nName:Bob\r\n", "Bob", nullptr},
        {"Version:\tv0.9\nName:   \n", "", nullptr},
        {"Version:\tv0.9\nAbility:\tStr=10\n", "", nullptr},
        {"Version:\tv0.9", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fw::ReplaceAll(c.text, "\t", "<TAB>").toStdString());
        fw::TextInputStream in(c.text);
        if (c.message) {
            try {
                CharacterDocument::ReadHeader(in);
                ADD_FAILURE() << "read";
            } catch (const fw::UnsupportedFormatException& e) {
                EXPECT_STREQ(e.what(), c.message);
            }
        } else {
            EXPECT_EQ(CharacterDocument::ReadHeader(in), c.name);
        }
    }
}

TEST_F(Document, TheReadersLines) {
    enum Outcome { Reads, UnknownRace, InvalidFormat };
    using Check = std::function<void(const Character&)>;
    struct Case {
        const char* what;
        QStringList lines;
        Outcome outcome;
        Check check;
    };
    const auto untouched = [](const Character& c) {
        EXPECT_EQ(c.Type(), "");
        EXPECT_EQ(c.Race(), "");
    };
    const auto humanoid = QString("Race:\ttype=Humanoid\trace=Human\tsize=Medium\tHD=1");
    const Case cases[] = {
        // Keys
        {"a key in capitals",
         {"RACE:\ttype=Humanoid\trace=Elf"},
         Reads,
         [](const Character& c) { EXPECT_EQ(c.Race(), "Elf"); }},
        {"a blank after the key", {"Race :\ttype=Humanoid\trace=Elf"}, Reads, untouched},
        {"a blank before the key", {" Race:\ttype=Humanoid\trace=Elf"}, Reads, untouched},
        {"other lines",
         {"no colon", "", "Name:Bob", "Version:\tv2", "Other:\tx=1"},
         Reads,
         untouched},
        // Race line
        {"no type", {"Race:\trace=Elf\tHD=3"}, Reads, untouched},
        {"a type alone brings its first race",
         {"Race:\ttype=Humanoid\tHD=5\tsize=Large"},
         Reads,
         [](const Character& c) {
             EXPECT_EQ(c.Type(), "Humanoid");
             EXPECT_EQ(c.Race(), "Human");
             EXPECT_EQ(c.HitDiceText(), Character::RaceDefaultsFor("Human").hitDice);
             EXPECT_EQ(c.SizeName(), "Medium");
         }},
        {"a type of no rules", {"Race:\ttype=Fiend\trace=Imp"}, UnknownRace, {}},
        {"an empty race", {"Race:\ttype=Humanoid\trace=\tHD=1"}, UnknownRace, {}},
        {"a race of no rules", {"Race:\ttype=Humanoid\trace=Orc\tHD=1"}, UnknownRace, {}},
        {"a race of another type",
         {"Race:\ttype=Humanoid\trace=Wolf\tsize=Large\tHD=3"},
         Reads,
         [](const Character& c) {
             EXPECT_EQ(c.Race(), "Human");
             EXPECT_EQ(c.HitDiceText(), "3");
             EXPECT_EQ(c.SizeName(), "Large");
         }},
        {"names with blanks",
         {"Race:\ttype=Magical_Beast\trace=Blink_Dog\tHD=4"},
         Reads,
         [](const Character& c) { EXPECT_EQ(c.Race(), "Blink Dog"); }},
        {"a race with a _ of its own",
         {"Race:\ttype=Humanoid\trace=Sea_Elf\tHD=1"},
         Reads,
         [](const Character& c) { EXPECT_EQ(c.Race(), "Sea_Elf"); }},
        {"hit dice 0", {"Race:\ttype=Humanoid\trace=Elf\tHD=0"}, InvalidFormat, {}},
        {"no hit dice", {"Race:\ttype=Humanoid\trace=Elf\tHD=\tsize=Small"}, InvalidFormat, {}},
        {"hit dice of no number", {"Race:\ttype=Humanoid\trace=Elf\tHD=x"}, InvalidFormat, {}},
        {"hit dice 03",
         {"Race:\ttype=Humanoid\trace=Elf\tHD=03"},
         Reads,
         [](const Character& c) {
             EXPECT_EQ(c.HitDiceText(), "03");
             EXPECT_EQ(c.RacePool().Level(), 3);
         }},
        {"a size of none",
         {"Race:\ttype=Humanoid\trace=Gnome\tsize=Enormous\tHD=1"},
         Reads,
         [](const Character& c) { EXPECT_EQ(c.SizeName(), "Small"); }},
        // Ability line
        {"abilities",
         {"Ability:\tCha=7\tStr=\tInt=abc"},
         Reads,
         [](const Character& c) {
             EXPECT_EQ(c.ScoreText(0), "");
             EXPECT_EQ(c.ScoreText(3), "abc");
             EXPECT_EQ(c.ScoreText(5), "7");
             EXPECT_EQ(c.ScoreText(1), "10");
         }},
        {"a negative ability", {"Ability:\tStr=12\tDex=-1"}, InvalidFormat, {}},
        {"values holding another field's name",
         {"Race:\ttype=Humanoid\trace=Elf\tHD=2size=Large\tsize=Small",
          "Ability:\tStr=1Con=5\tCon=12\tDex=Int=-3"},
         Reads,
         [](const Character& c) {
             EXPECT_EQ(c.HitDiceText(), "2size=Large");
             EXPECT_EQ(c.SizeName(), "Small");
             EXPECT_EQ(c.ScoreText(0), "1Con=5");
             EXPECT_EQ(c.ScoreText(2), "12");
             EXPECT_EQ(c.ScoreText(3), "10");
         }},
        // Class line
        {"a class of no rules", {"Class:\tNecromancer=2\t"}, InvalidFormat, {}},
        {"levels below 1 and none",
         {humanoid, "Class:\tFighter=0\tRogue\tBard=-2\t"},
         Reads,
         [](const Character& c) { EXPECT_TRUE(c.Classes().isEmpty()); }},
        {"a class twice, a blank before a level, names with blanks and _",
         {humanoid, "Class:\tFighter=1\tFighter=3\tRogue= 2\tDread_Warden=1\tShadow_Dancer=1\t"},
         Reads,
         [](const Character& c) {
             EXPECT_EQ(c.Classes(),
                       (QStringList{"Fighter", "Rogue", "Dread Warden", "Shadow_Dancer"}));
             EXPECT_EQ(c.Pool("Fighter")->Level(), 3);
             EXPECT_EQ(c.Pool("Rogue")->Level(), 2);
         }},
        // Racial point modifier
        {"the racial point modifier",
         {"SkillPointMod:\t-3"},
         Reads,
         [](const Character& c) { EXPECT_EQ(c.ModifierText(), "-3"); }},
        {"no racial point modifier",
         {humanoid},
         Reads,
         [](const Character& c) { EXPECT_EQ(c.ModifierText(), ""); }},
        // Domain line
        {"domains",
         {humanoid, "Class:\tCleric=1\tDread_Warden=1\t",
          "Domain:\tCleric[plant,TRAVEL]\tDread_Warden[Knowledge,\tFighter[Animal,]\t",
          "Domain:\tCleric[ Animal,Trickery,]\tCleric[Knowledge]\tnothing\t"},
         Reads,
         [](const Character& c) {
             const DomainData& cleric = c.Domains().Value("Cleric");
             EXPECT_TRUE(cleric.plant && cleric.travel && cleric.trickery && cleric.knowledge);
             EXPECT_FALSE(cleric.animal);
             EXPECT_TRUE(c.Domains().Value("Dread Warden").knowledge);
             EXPECT_FALSE(c.Domains().HasKey("Fighter"));
         }},
        {"domains before their class",
         {humanoid, "Domain:\tCleric[Plant,]\t", "Class:\tCleric=1\t"},
         Reads,
         [](const Character& c) { EXPECT_FALSE(c.Domains().Value("Cleric").plant); }},
        // Expert line
        {"expert skills, the last line's",
         {"Expert:\tClimb\t", "Expert:\tBluff\tSense Motive\t"},
         Reads,
         [](const Character& c) {
             EXPECT_EQ(c.ExpertSkills().Keys(), (QStringList{"Bluff", "Sense Motive"}));
             EXPECT_TRUE(c.ExpertSkills().Value("Sense Motive"));
         }},
        // Skill line
        {"skills",
         {humanoid, "Class:\tFighter=1\t",
          "Skill:\tHuman[Knowledge(Local)=1,Craft(Underwater Basketry)=3,Rope_Walking=1,]\t"
          "Fighter[Climb=2,Climb=5,Swim=2x,Jump=1.7,Sense_Motive,]\t",
          "Skill:\tFighter[Swim=4,]"},
         Reads,
         [](const Character& c) {
             const charSkillData& race = c.RacePool();
             EXPECT_EQ(race.PointsForSkill().Keys(),
                       (QStringList{"Knowledge(Local)", "Rope_Walking"}));
             EXPECT_EQ(race.PointsSpent(), 2);
             const charSkillData& fighter = *c.Pool("Fighter");
             EXPECT_EQ(fighter.Points("Climb"), 5);
             EXPECT_EQ(fighter.Points("Swim"), 4);
             EXPECT_EQ(fighter.Points("Jump"), 1);
             EXPECT_EQ(fighter.PointsForSkill().Value("Sense Motive"), 0);
             EXPECT_EQ(fighter.PointsSpent(), 10);
         }},
        {"a colon inside a name keeps the race's group",
         {humanoid, "Skill:\tHuman[Hide=1,Craft(A:B)=2,]\t"},
         Reads,
         [](const Character& c) { EXPECT_EQ(c.RacePool().PointsSpent(), 1); }},
        {"a whole line",
         {humanoid, "Skill:Skill:\tHuman[Hide=1,]\t"},
         Reads,
         [](const Character& c) { EXPECT_EQ(c.RacePool().PointsSpent(), 1); }},
        {"an empty skill line",
         {humanoid, "Skill:\t"},
         Reads,
         [](const Character& c) { EXPECT_EQ(c.RacePool().PointsForSkill().Count(), 0); }},
        {"skills before their class",
         {humanoid, "Skill:\tFighter[Climb=2,]\t", "Class:\tFighter=1\t"},
         InvalidFormat,
         {}},
        {"skills of a class the character lacks",
         {humanoid, "Class:\tFighter=1\t", "Skill:\tRogue[Climb=2,]\t"},
         InvalidFormat,
         {}},
        {"negative points", {humanoid, "Skill:\tHuman[Hide=-1,]\t"}, InvalidFormat, {}},
        {"points beyond a pool",
         {humanoid, "Skill:\tHuman[Hide=99999999999,]\t"},
         InvalidFormat,
         {}},
        {"a sum beyond a pool",
         {humanoid, "Skill:\tHuman[Hide=2147483647,Spot=1,]\t"},
         InvalidFormat,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Character character;
        CharacterDocument doc(character);
        try {
            doc.Read(c.lines);
            EXPECT_EQ(c.outcome, Reads);
            if (c.check) c.check(character);
        } catch (const InvalidRaceException&) {
            EXPECT_EQ(c.outcome, UnknownRace);
        } catch (const InvalidCharFormatException&) {
            EXPECT_EQ(c.outcome, InvalidFormat);
        }
    }
}

TEST_F(Document, ADocumentThatCannotBeReadRaises) {
    const testsupport::TempFolder folder;
    EXPECT_THROW(CharacterDocument::Load(folder.Folder()), fw::UnreadableFileException);
    EXPECT_THROW(CharacterDocument::Load(folder.Folder().Child("none.tlvc")),
                 fw::UnreadableFileException);
}

TEST_F(Document, TheSkillLineBody) {
    Character aldo;
    MakeAldo(aldo);
    EXPECT_EQ(SkillLine::GetSkillStringForSave(aldo),
              "Blink Dog[Hide=2,Knowledge(The Planes)=0,]\tCleric[Knowledge(The Planes)=4,]\t"
              "Expert[Sense Motive=3,]\tDread Warden[]\t");
}

// Whatever sub-skill name the editor lets through (it saves a list only when
// Skills::FirstUnfitSubSkill finds nothing wrong) comes back from the sub-skills file and from
// a document with its points and its Skill Focus.
TEST_F(Document, EverySubSkillNameTheEditorAcceptsReadsBackWithItsPointsAndFeats) {
    QStringList candidates = {" Lead", "Trail ", "In side", "Zoë", "日本", "a...b", "...",
                              "x",     "Sing",   "Singing", "sin", "Ω",    "Craft", "Knowledge"};
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        candidates << QString(QChar(c)) << "Sub" + QString(QChar(c)) + "x";
    }
    QStringList names;
    for (const QString& name : candidates) {
        QStringList tried = names;
        tried << Skills::TrimSubSkillName(name).toString();  // as the editor saves it
        if (Skills::FirstUnfitSubSkill(tried) < 0) names = tried;
    }
    ASSERT_GT(names.size(), 100);

    const testsupport::TempFolder rulesFolder;
    const QDir sample(testsupport::SampleData().AbsolutePath());
    for (const QString& file : sample.entryList(QDir::Files))
        rulesFolder.WriteBytes(file, testsupport::ReadBytes(fw::FolderItem(sample.filePath(file))));
    sheettesting::ReleaseRules();
    rules::SetDataFolder(rulesFolder.Folder());
    rules::InitAll();
    ASSERT_EQ(rules::LoadAll(), 0);
    ASSERT_EQ(Skills::UpdateSubSkills("Craft", names), Skills::SubSkillsUpdate::Done);
    // The next run reads them from the file.
    rules::ReleaseAll();
    rules::InitAll();
    ASSERT_EQ(rules::LoadAll(), 0);
    ASSERT_EQ(Skills::GetSubSkillList("Craft"), names);

    Character c;
    c.SetName("Crafty");
    ChooseRace(c, "Humanoid", "Human");
    c.AddClass("Expert", 20);
    int points = 0;
    for (const QString& name : names) {
        const QString skill = "Craft(" + name + ")";
        c.ReadPoints("Expert", {{skill, ++points % 7 + 1}});
        c.AddFocusSkill(skill);
        c.SetFeatTicked(CharacterFeats::FocusRow(skill), true);
    }
    const QString text = CharacterDocument(c).Text();
    const fw::FolderItem file = rulesFolder.Write("Crafty.tlvc", text);
    QStringList leftOut;
    const std::shared_ptr<Character> read = CharacterDocument::Load(file, nullptr, &leftOut);
    EXPECT_TRUE(leftOut.isEmpty());
    for (const QString& name : names) {
        const QString skill = "Craft(" + name + ")";
        SCOPED_TRACE(skill.toStdString());
        EXPECT_EQ(read->Pool("Expert")->PointsForSkill().Lookup(skill, -1),
                  c.Pool("Expert")->Points(skill));
        EXPECT_EQ(read->Feats().GetModiferForSkill(skill), 3);
    }
    EXPECT_EQ(CharacterDocument(*read).Text().toStdString(), text.toStdString());
}
