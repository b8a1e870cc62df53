// The race, size, hit-dice and ability fields and the classes of the real sheet.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <limits>

#include "charactermodel/skillpoints.h"
#include "childwindows/featwdw.h"
#include "childwindows/skilldrawer.h"
#include "fw/listbox.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fwcore/text.h"
#include "pasting.h"
#include "sheettesting.h"
#include "testsupport.h"

using sheettesting::PasteOver;
using sheettesting::SheetTest;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

void Choose(fw::PopupMenu& pop, const QString& text) {
    for (int row = 0; row < pop.ListCount(); ++row) {
        if (pop.List(row) == text) {
            pop.Pick(row);
            return;
        }
    }
    ADD_FAILURE() << "no row " << text.toStdString();
}

void ChooseRace(CharacterWdw& sheet, const QString& type, const QString& race) {
    Choose(*sheet.TypePopup, type);
    Choose(*sheet.RacePopup, race);
}

QStringList Row(const fw::Listbox& list, int row) {
    return {list.Cell(row, 0), list.Cell(row, 1), list.Cell(row, 2)};
}

}  // namespace

TEST_F(SheetTest, TypeAndRaceSetSizeAndHitDice) {
    const auto sheet = NewSheet();
    // The first type and its first race are chosen as the sheet opens.
    EXPECT_EQ(sheet->RacePopup->Text(), "Aboleth");
    EXPECT_EQ(sheet->SizePopup->Text(), "Huge");
    EXPECT_EQ(sheet->HDEdit->Text(), "8");

    const struct {
        const char *type, *race, *size;
        bool sizeOpen;
        const char* hd;
        bool hdOpen;
    } cases[] = {
        {"Giant", "Ogre", "Large", false, "4", false},
        {"Construct", "Homunculus", "Tiny", false, "2", false},
        {"Humanoid", "Gnome", "Small", false, "1", false},
        {"Humanoid", "Human", "Medium", false, "1", false},
        {"Dragon", "True Dragon", "Fine", true, "1", true},
        {"Vermin", "Monstrous Spider", "Fine", true, "1", true},
        {"Humanoid", "Bugbear", "Medium", false, "3", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.race);
        sheet->Model().ClearChanged();
        ChooseRace(*sheet, c.type, c.race);
        EXPECT_TRUE(sheet->Model().Changed());
        EXPECT_EQ(sheet->SizePopup->Text(), c.size);
        EXPECT_EQ(sheet->SizePopup->Enabled(), c.sizeOpen);
        EXPECT_EQ(sheet->HDEdit->Text(), c.hd);
        EXPECT_EQ(sheet->HDEdit->Enabled(), c.hdOpen);
        EXPECT_EQ(sheet->Model().RacePool().Level(), fw::Val(c.hd));
        EXPECT_EQ(sheet->Drawer().ClassPopup->List(0), c.race);
    }
    // Three fixed hit dice make the race the first class.
    EXPECT_EQ(sheet->Model().FirstClass(), "race");
}

TEST_F(SheetTest, SizeLettersAndATypeWithoutRaces) {
    racesModule::Init();
    racesModule::ParseRacesLines({
        "#type",
        "Beast:",
        "Nothing:",
        "#race",
        "Mite:\ttype=Beast\tsize=F",
        "Speck:\ttype=Beast\tsize=D",
        "Imp:\ttype=Beast\tsize=T",
        "Fox:\ttype=Beast\tsize=S",
        "Pony:\ttype=Beast\tsize=m",
        "Bear:\ttype=Beast\tsize=L",
        "Mammoth:\ttype=Beast\tsize=H",
        "Roc:\ttype=Beast\tsize=G",
        "Kraken:\ttype=Beast\tsize=C",
        "Shifter:\ttype=Beast\tsize=v",
    });
    const auto sheet = NewSheet();
    const struct {
        const char *race, *size;
        bool open;
    } cases[] = {
        {"Mite", "Fine", false},    {"Speck", "Diminuitive", false}, {"Imp", "Tiny", false},
        {"Fox", "Small", false},    {"Pony", "Medium", false},       {"Bear", "Large", false},
        {"Mammoth", "Huge", false}, {"Roc", "Gargantuan", false},    {"Kraken", "Colossal", false},
        {"Shifter", "Fine", true},
    };
    for (const auto& c : cases) {
        Choose(*sheet->RacePopup, c.race);
        EXPECT_EQ(sheet->SizePopup->Text(), c.size) << c.race;
        EXPECT_EQ(sheet->SizePopup->Enabled(), c.open) << c.race;
    }

    sheet->Model().ClearChanged();
    Choose(*sheet->TypePopup, "Nothing");
    EXPECT_TRUE(sheet->Model().Changed());
    EXPECT_EQ(sheet->RacePopup->ListCount(), 0);
    EXPECT_EQ(sheet->RacePopup->Text(), "");
    EXPECT_FALSE(sheet->RacePopup->Enabled());
    EXPECT_FALSE(sheet->UpdateBtn->Enabled());
    EXPECT_EQ(sheet->Drawer().ClassPopup->List(0), "");

    Choose(*sheet->TypePopup, "Beast");
    EXPECT_EQ(sheet->RacePopup->Text(), "Mite");
    EXPECT_TRUE(sheet->RacePopup->Enabled());
    EXPECT_TRUE(sheet->UpdateBtn->Enabled());
}

TEST_F(SheetTest, ChoosingASizeMarksTheCharacterChanged) {
    const auto sheet = NewSheet();
    ChooseRace(*sheet, "Dragon", "True Dragon");
    sheet->Model().ClearChanged();
    sheet->SizePopup->Pick(6);
    EXPECT_EQ(sheet->SizePopup->Text(), "Huge");
    EXPECT_TRUE(sheet->Model().Changed());
}

TEST_F(SheetTest, TheHitDiceOfAVariableRaceAreTheUsers) {
    const auto sheet = NewSheet();
    ChooseRace(*sheet, "Elemental", "Air Elemental");
    EXPECT_EQ(sheet->TotalPtText->Text(), "8");  // (1 + 3) x 2
    sheet->Model().AddClass("Fighter", 1);
    EXPECT_EQ(sheet->Model().FirstClass(), "race");

    sheet->Model().ClearChanged();
    sheet->HDEdit->SetText("5");
    EXPECT_TRUE(sheet->Model().Changed());
    EXPECT_EQ(sheet->Model().RacePool().Level(), 5);
    EXPECT_EQ(sheet->Model().RacePool().TotalPoints(), 16);
    EXPECT_EQ(sheet->TotalPtText->Text(), "18");
    EXPECT_EQ(sheet->Model().GetTotalHD(), 6);
}

TEST_F(SheetTest, KeysTheNumericFieldsTake) {
    const auto sheet = NewSheet();
    const QString bs = fw::Chr(8), tab = fw::Chr(9), del = fw::Chr(127), left = fw::Chr(28),
                  down = fw::Chr(31);
    const struct {
        QString key;
        bool hd, stat, mod;  // taken by each field
    } cases[] = {
        {"0", true, true, true},   {"7", true, true, true},    {"a", false, false, false},
        {"-", false, false, true}, {".", false, false, false}, {" ", false, false, false},
        {bs, true, true, true},    {tab, true, true, true},    {del, true, false, true},
        {left, true, true, false}, {down, true, true, false},  {fw::Chr(13), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::Asc(c.key));
        EXPECT_EQ(!sheet->HDEdit_KeyDown(c.key), c.hd);
        for (int index = 0; index < 6; ++index)
            EXPECT_EQ(!sheet->StatEdit_KeyDown(index, c.key), c.stat);
        EXPECT_EQ(!sheet->SkillPointMod_KeyDown(c.key), c.mod);
    }
    // Through the fields' own key handling.
    sheet->StatEdit(0)->SetText("");
    for (const char* key : {"1", "x", "-", "8"}) sheet->StatEdit(0)->TypeKey(key);
    EXPECT_EQ(sheet->StatEdit(0)->Text(), "18");
}

TEST_F(SheetTest, PastedTextObeysTheKeyFilters) {
    const auto sheet = NewSheet();
    sheet->Show();
    ChooseRace(*sheet, "Elemental", "Air Elemental");
    fw::EditField& intField = *sheet->StatEdit(3);

    PasteOver(intField, "-5");
    EXPECT_EQ(intField.Text(), "10");
    PasteOver(intField, "1e5");
    EXPECT_EQ(intField.Text(), "10");
    PasteOver(intField, "14");
    EXPECT_EQ(intField.Text(), "14");
    EXPECT_EQ(sheet->TotalPtText->Text(), "16");  // (1 + 3) x (2 + 2)

    PasteOver(*sheet->HDEdit, "-3");
    EXPECT_EQ(sheet->HDEdit->Text(), "1");
    PasteOver(*sheet->SkillPointMod, "-3");
    EXPECT_EQ(sheet->SkillPointMod->Text(), "-3");
    EXPECT_EQ(sheet->TotalPtText->Text(), "13");
    PasteOver(*sheet->SkillPointMod, "4x");
    EXPECT_EQ(sheet->SkillPointMod->Text(), "-3");
}

// The modifier field takes one minus sign, first, then digits, however they come: typed
// anywhere in the field or pasted. The text saved is the number that counts, and a document's
// text reads as the number it counts as.
TEST_F(SheetTest, TheModifierTakesOneMinusSignFirstThenDigits) {
    const testsupport::TempFolder folder;
    const auto sheet = NewSheet();
    sheet->Show();
    ChooseRace(*sheet, "Elemental", "Air Elemental");  // 8 points of its own
    auto* line = static_cast<QLineEdit*>(sheet->SkillPointMod->Widget());
    line->setFocus();
    // Keys: "<" Home, ">" End, "*" the whole text selected; any other character is typed.
    const auto keys = [&](const QString& script) {
        for (const QChar c : script) {
            if (c == u'<') {
                QTest::keyClick(line, Qt::Key_Home);
            } else if (c == u'>') {
                QTest::keyClick(line, Qt::Key_End);
            } else if (c == u'*') {
                line->selectAll();
            } else {
                QTest::keyClicks(line, QString(c));
            }
        }
    };
    const struct {
        const char *before, *keys, *pasted, *after;
    } cases[] = {
        {"", "--3", "", "-3"},     {"", "3-", "", "3"},       {"", "3-4-", "", "34"},
        {"3", "<-", "", "-3"},     {"-3", "<-", "", "-3"},    {"-3", "<5", "", "-3"},
        {"-3", "<>-", "", "-3"},   {"-3", "*-", "", "-"},     {"-", "7", "", "-7"},
        {"12", "<", "-", "-12"},   {"12", "", "-", "12"},     {"12", "*", "--3", "12"},
        {"12", "*", "3-4-", "12"}, {"12", "*", "-40", "-40"}, {"-4", "<", "5", "-4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " | " + c.keys + " | " + c.pasted);
        sheet->SkillPointMod->SetText(c.before);
        line->setCursorPosition(line->text().size());
        keys(c.keys);
        if (*c.pasted) {
            QApplication::clipboard()->setText(c.pasted);
            QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_EQ(sheet->SkillPointMod->Text(), c.after);
        EXPECT_EQ(sheet->Model().ModifierText(), c.after);
    }

    sheet->SkillPointMod->SetText("");
    keys("-3");
    EXPECT_EQ(sheet->TotalPtText->Text(), "5");
    const fw::FolderItem file = folder.Folder().Child("Aldo.tlvc");
    ASSERT_TRUE(sheet->SaveChar(file));
    QByteArray saved = testsupport::ReadBytes(file);
    EXPECT_TRUE(saved.contains("SkillPointMod:\t-3\n"));
    EXPECT_EQ(sheettesting::OpenSheet(file)->TotalPtText->Text(), "5");

    // Written by hand: the number it counts as, saved as that number.
    saved.replace("SkillPointMod:\t-3", "SkillPointMod:\t3-4-");
    const fw::FolderItem edited = folder.WriteBytes("Edited.tlvc", saved);
    const auto reopened = sheettesting::OpenSheet(edited);
    EXPECT_EQ(reopened->SkillPointMod->Text(), "3");
    EXPECT_EQ(reopened->TotalPtText->Text(), "11");
    ASSERT_TRUE(reopened->SaveChar(edited));
    EXPECT_TRUE(testsupport::ReadBytes(edited).contains("SkillPointMod:\t3\n"));
}

// The worked examples of the rules, on the sample races and classes.
TEST_F(SheetTest, TheWorkedExamplesOnTheSheet) {
    const struct Case {
        const char *type, *race, *intScore, *modifier;
        std::vector<std::pair<QString, std::int32_t>> classes;
        const char* first;
        std::int32_t race_;
        QStringList points;
        const char* total;
        std::int32_t totalHD;
    } cases[] = {
        {"Humanoid",
         "Human",
         "14",
         "",
         {{"Rogue", 2}, {"Fighter", 1}},
         "Rogue",
         0,
         {"55", "5"},
         "60",
         3},
        {"Giant", "Ogre", "9", "-2", {{"Fighter", 1}}, "race", 5, {"1"}, "6", 5},
        {"Humanoid", "Dwarf", "3", "", {{"Fighter", 3}}, "Fighter", 0, {"6"}, "6", 3},
        {"Elemental", "Air Elemental", "10", "", {}, "race", 8, {}, "8", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        const auto sheet = NewSheet();
        ChooseRace(*sheet, c.type, c.race);
        sheet->StatEdit(3)->SetText(c.intScore);
        sheet->SkillPointMod->SetText(c.modifier);
        for (const auto& [cls, level] : c.classes) sheet->Model().AddClass(cls, level);
        EXPECT_EQ(sheet->Model().FirstClass(), c.first);
        EXPECT_EQ(sheet->Model().RacePool().TotalPoints(), c.race_);
        ASSERT_EQ(sheet->ClassList->ListCount(), static_cast<int>(c.classes.size()));
        for (int row = 0; row < sheet->ClassList->ListCount(); ++row) {
            const QString cls = c.classes[row].first;
            EXPECT_EQ(Row(*sheet->ClassList, row),
                      (QStringList{cls, fw::Str(c.classes[row].second), c.points[row]}));
            EXPECT_EQ(sheet->Model().Pool(cls)->TotalPoints(), fw::Val(c.points[row]));
        }
        EXPECT_EQ(sheet->TotalPtText->Text(), c.total);
        EXPECT_EQ(sheet->Model().GetTotalHD(), c.totalHD);
    }
}

TEST_F(SheetTest, IntelligenceAndModifierChangeEveryPointAtOnce) {
    const auto sheet = NewSheet();
    ChooseRace(*sheet, "Humanoid", "Human");
    sheet->Model().AddClass("Rogue", 2);
    sheet->Model().AddClass("Fighter", 1);
    EXPECT_EQ(sheet->TotalPtText->Text(), "48");  // 5 x 9 + 1 x 3

    sheet->Model().ClearChanged();
    sheet->StatEdit(3)->SetText("");  // score 0, modifier -5
    EXPECT_TRUE(sheet->Model().Changed());
    EXPECT_EQ(sheet->Model().GetIntModForSkillPoints(), -5);
    EXPECT_EQ(Row(*sheet->ClassList, 0), (QStringList{"Rogue", "2", "20"}));
    EXPECT_EQ(Row(*sheet->ClassList, 1), (QStringList{"Fighter", "1", "1"}));
    EXPECT_EQ(sheet->TotalPtText->Text(), "21");
    EXPECT_EQ(sheet->Model().FirstClass(), "Rogue");  // abilities do not choose it

    sheet->Model().ClearChanged();
    sheet->SkillPointMod->TypeKey("-");
    sheet->SkillPointMod->TypeKey("4");
    EXPECT_TRUE(sheet->Model().Changed());
    EXPECT_EQ(sheet->Model().RacePool().TotalPoints(), -4);
    EXPECT_EQ(sheet->TotalPtText->Text(), "17");
    sheet->SkillPointMod->SetText("5-");  // the leading number is what the character keeps
    EXPECT_EQ(sheet->SkillPointMod->Text(), "5");
    EXPECT_EQ(sheet->TotalPtText->Text(), "26");
}

// Whatever the user edits, every pool's points are worked out again and shown: the class list's
// points and the total are what the arithmetic gives for the character as it now stands.
TEST_F(SheetTest, EveryEditRecomputesEveryPoolAndTheSheetShowsThem) {
    const auto sheet = NewSheet();
    const auto shownRight = [&] {
        const skillpoints::Points p = skillpoints::Compute(sheet->Model());
        const QStringList& classes = sheet->Model().Classes();
        bool right = sheet->TotalPtText->Text() == fw::Str(p.total) &&
                     sheet->Model().RacePool().TotalPoints() == p.race &&
                     sheet->ClassList->ListCount() == classes.size();
        for (int row = 0; right && row < classes.size(); ++row) {
            right = sheet->ClassList->Cell(row, 2) == fw::Str(p.classes[row]) &&
                    sheet->Model().Pool(classes[row])->TotalPoints() == p.classes[row];
        }
        return right;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"race", [&] { ChooseRace(*sheet, "Humanoid", "Human"); }},
        {"class", [&] { sheet->Model().AddClass("Rogue", 2); }},
        {"second class", [&] { sheet->Model().AddClass("Fighter", 1); }},
        {"modifier", [&] { sheet->SkillPointMod->SetText("-2"); }},
        {"Int", [&] { sheet->StatEdit(3)->SetText("17"); }},
        {"level", [&] { sheet->Model().AddClass("Fighter", 4); }},
        {"first class removed", [&] { sheet->Model().RemoveClass("Rogue"); }},
        {"variable race", [&] { ChooseRace(*sheet, "Elemental", "Air Elemental"); }},
        {"hit dice", [&] { sheet->HDEdit->SetText("6"); }},
    };
    for (const auto& [what, edit] : edits) {
        edit();
        EXPECT_TRUE(shownRight()) << what;
    }
}

TEST_F(SheetTest, ClassesAddedAgainRemovedAndNamedInAnotherCase) {
    const auto sheet = NewSheet();
    ChooseRace(*sheet, "Humanoid", "Dwarf");
    sheet->Model().AddClass("Fighter", 3);
    const charSkillData* fighter = sheet->Model().Pool("Fighter");
    sheet->Model().SpendPoints(Character::PoolName::Class("Fighter"), "Climb", true, 4);
    sheet->Model().AddClass("Fighter", 5);
    ASSERT_EQ(sheet->ClassList->ListCount(), 1);
    EXPECT_EQ(Row(*sheet->ClassList, 0), (QStringList{"Fighter", "5", "16"}));
    EXPECT_EQ(sheet->Model().Pool("Fighter"), fighter);
    EXPECT_EQ(fighter->Level(), 5);
    EXPECT_EQ(fighter->PointsSpent(), 4);

    sheet->Model().AddClass("FIGHTER", 2);
    ASSERT_EQ(sheet->ClassList->ListCount(), 1);
    EXPECT_EQ(Row(*sheet->ClassList, 0), (QStringList{"Fighter", "2", "10"}));
    EXPECT_TRUE(sheet->Model().HasClass("fighter"));

    // Refused without a trace: a level below 1, and a class without a name.
    sheet->Model().ClearChanged();
    sheet->Model().AddClass("Rogue", 0);
    sheet->Model().AddClass("", 3);
    EXPECT_EQ(sheet->ClassList->ListCount(), 1);
    EXPECT_EQ(sheet->Model().ClassPools().Count(), 1);
    EXPECT_FALSE(sheet->Model().Changed());

    sheet->Model().AddClass("Rogue", 1);
    EXPECT_TRUE(sheet->Model().Changed());
    EXPECT_EQ(sheet->TotalPtText->Text(), "18");  // Fighter 5 x 2, Rogue 1 x 8
    EXPECT_EQ(sheet->Model().IndexOfClass("rogue"), 1);
    EXPECT_EQ(sheet->Model().IndexOfClass("Wizard"), -1);

    // With the first class gone the next one gets the first-level bonus.
    sheet->Model().ClearChanged();
    sheet->Model().RemoveClass("Fighter");
    EXPECT_TRUE(sheet->Model().Changed());
    EXPECT_EQ(sheet->Model().FirstClass(), "Rogue");
    EXPECT_EQ(Row(*sheet->ClassList, 0), (QStringList{"Rogue", "1", "32"}));
    EXPECT_EQ(sheet->TotalPtText->Text(), "32");

    sheet->Model().RemoveClass("Wizard");
    EXPECT_EQ(sheet->ClassList->ListCount(), 1);
    sheet->Model().RemoveClass("Rogue");
    EXPECT_EQ(sheet->Model().FirstClass(), "");
    EXPECT_EQ(sheet->TotalPtText->Text(), "0");
}

TEST_F(SheetTest, ADomainClassAddedAnewStartsWithoutDomains) {
    const auto sheet = NewSheet();
    sheet->Model().AddClass("Cleric", 1);
    sheet->Model().AddClass("Fighter", 1);
    ASSERT_TRUE(sheet->Model().Domains().HasKey("Cleric"));
    EXPECT_FALSE(sheet->Model().Domains().HasKey("Fighter"));
    sheet->Model().SetDomain("Cleric", &DomainData::travel, true);
    sheet->Model().AddClass("Cleric", 2);
    EXPECT_TRUE(sheet->Model().Domains().Value("Cleric").travel);  // a new level keeps them
    sheet->Model().SetDomain("Cleric", &DomainData::plant, true);
    sheet->Model().RemoveClass("Cleric");
    EXPECT_TRUE(sheet->Model().Domains().Value("Cleric").plant);  // kept after the class goes
    sheet->Model().AddClass("Cleric", 1);
    EXPECT_FALSE(sheet->Model().Domains().Value("Cleric").plant);
}

TEST_F(SheetTest, TotalHitDiceAndTheCharactersOwnSkills) {
    const auto sheet = NewSheet();
    ChooseRace(*sheet, "Elemental", "Air Elemental");
    EXPECT_TRUE(sheet->Model().IsCharSkill("Listen"));  // racial
    EXPECT_FALSE(sheet->Model().IsCharSkill("Knowledge(Arcana)"));
    sheet->Model().SetFeatTicked("Education", true);
    EXPECT_TRUE(sheet->Model().IsCharSkill("Knowledge(Arcana)"));  // a feat, with no class at all
    EXPECT_FALSE(sheet->Model().IsCharSkill("Climb"));

    sheet->Model().AddClass("Fighter", 2);
    sheet->Model().AddClass("Wizard", 3);
    EXPECT_TRUE(sheet->Model().IsCharSkill("Climb"));
    EXPECT_TRUE(sheet->Model().IsCharSkill("Spellcraft"));
    EXPECT_EQ(sheet->Model().GetTotalHD(), 5);  // one racial hit die does not count
    sheet->HDEdit->SetText("2");
    EXPECT_EQ(sheet->Model().GetTotalHD(), 7);
}

TEST_F(SheetTest, HugeLevelsScoresAndHitDiceSaturate) {
    const auto sheet = NewSheet();
    ChooseRace(*sheet, "Elemental", "Air Elemental");
    sheet->HDEdit->SetText("99999999999");
    sheet->StatEdit(3)->SetText("99999999999");
    sheet->Model().AddClass("Rogue", kMax);
    sheet->Model().AddClass("Fighter", kMax);
    const QString max = fw::Str(kMax);
    EXPECT_EQ(Row(*sheet->ClassList, 0), (QStringList{"Rogue", max, max}));
    EXPECT_EQ(sheet->Model().RacePool().TotalPoints(), kMax);
    EXPECT_EQ(sheet->TotalPtText->Text(), max);
    EXPECT_EQ(sheet->Model().GetTotalHD(), kMax);
}
