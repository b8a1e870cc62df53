// Opening character documents through the character list.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "app/app.h"
#include "app/charlistwindow.h"
#include "app/renamewindow.h"
#include "apptesting.h"
#include "charactermodel/characterdocument.h"
#include "charactermodel/failingsaves.h"
#include "charactermodel/samplerules.h"
#include "childwindows/skilldrawer.h"
#include "fw/buttons.h"
#include "fw/popups.h"
#include "fw/textcontrols.h"
#include "fwcore/dialogs.h"
#include "fwcore/files.h"
#include "fwcore/text.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"
#include "testsupport.h"

namespace {

QString Document(const QString& name, const QStringList& lines = {}) {
    QStringList all = {"Version:\tv0.9", "Name:" + name,
                       "Race:\ttype=Humanoid\trace=Elf\tsize=Medium\tHD=1"};
    return (all + lines).join('\n') + '\n';
}

class OpenChar : public apptesting::CharListTest {
protected:
    std::shared_ptr<CharacterWdw> Sheet(const QString& name) const {
        return list->Registry().Lookup(CharListWindow::RegistryName(name));
    }

    testsupport::TempFolder folder;
};

}  // namespace

TEST_F(OpenChar, EveryFailureIsSaidAndLeavesNoSheet) {
    // A refused line is named by the file's name and its number.
    const QString format = "Character file format is invalid or contains an invalid line";
    const QString race = "Unknown race in file";
    const QString line4 = " (bob.tlvc, line 4)";
    struct Case {
        const char* what;
        QString text;  // null: the folder itself
        QString message;
    };
    const Case cases[] = {
        {"an empty file", "", "Invalid Character File (bob.tlvc)"},
        {"an uppercase V", "Version:\tV0.9\nName:Bob\n",
         "Tallivar cannot determine version of Character File (bob.tlvc)"},
        {"another version", "Version:\tv1.0\nName:Bob\n",
         "The version number of this Character File cannot be used by this version of Tallivar "
         "(bob.tlvc)"},
        {"a type of no rules", "Version:\tv0.9\nName:Bob\nRace:\ttype=Fiend\trace=Imp\tHD=1\n",
         race + " (bob.tlvc, line 3)"},
        {"a race of no rules", Document("Bob", {"Race:\ttype=Humanoid\trace=Orc\tHD=1"}),
         race + line4},
        {"hit dice below 1", Document("Bob", {"Race:\ttype=Humanoid\trace=Elf\tHD=0"}),
         format + line4},
        {"a negative ability", Document("Bob", {"Ability:\tStr=-1"}), format + line4},
        {"a class of no rules", Document("Bob", {"Class:\tNecromancer=1\t"}), format + line4},
        {"skills of a class it lacks", Document("Bob", {"Skill:\tElf[]\tFighter[Climb=1,]\t"}),
         format + line4},
        {"negative points", Document("Bob", {"Feat:\t", "Skill:\tElf[Hide=-2,]\t"}),
         format + " (bob.tlvc, line 5)"},
    };
    const size_t windows = app.Windows().size();
    const auto opens = [&](const fw::FolderItem& file, const QString& message) {
        dialogs.messages.clear();
        list->OpenChar(file);
        EXPECT_EQ(dialogs.messages, std::vector<QString>{message});
        EXPECT_EQ(list->GetCharCount(), 0);
        EXPECT_EQ(list->charListCombo->ListCount(), 0);
        EXPECT_EQ(app.Windows().size(), windows);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opens(folder.Write("bob.tlvc", c.text), c.message);
    }
    // What cannot be read at all is named, with why, at once.
    const qint64 bound = CharacterDocument::kMaxBytes;
    for (const testsupport::NotReadable kind : testsupport::kEveryNotReadable) {
        const QString why = testsupport::WhyNotReadable(kind, bound);
        SCOPED_TRACE(why.toStdString());
        opens(testsupport::MakeNotReadable(folder.Path() + "/bob.tlvc", kind, bound),
              "The 'bob.tlvc' file could not be read: " + why);
    }
    opens(folder.Folder().Child("missing.tlvc"),
          "The 'missing.tlvc' file could not be read: it does not exist");
}

// A name that could not have been typed (longer than a name may be, on two lines, or none)
// goes to the rename dialog before anything shows it, with a proposal that fits; the
// "Name Exists" question is not asked.
TEST_F(OpenChar, ANameThatCouldNotBeTypedIsRenamedFirst) {
    const QString x300(300, u'x');
    struct Case {
        const char* what;
        QString file;
        QString text;
        QString label;     // after "Original Name : "
        QString proposal;  // the colour index in each comes from the openings before
    } cases[] = {
        {"a long name", "long.tlvc", Document(x300),
         QString(CharListWindow::kNameLimit, u'x') + u'\u2026', QString(253, u'x') + "0"},
        {"a file name on two lines", "two\nlines.tlvc", "Version:\tv0.9\n", "two lines.tlvc",
         "twolines.tlvc1"},
        {"a file name of blanks", "   ", "Version:\tv0.9\nName:\t\n", "   ", "Name2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString label, proposal;
        dialogs.modalHandlers.push_back([&](fw::Window& w) {
            auto& rename = dynamic_cast<RenameWindow&>(w);
            label = rename.origNameStatic->Text();
            proposal = rename.newNameEdit->Text();
            rename.newNameBtn->Push();
        });
        list->OpenChar(folder.Write(c.file, c.text));
        EXPECT_TRUE(dialogs.dialogs.empty());
        EXPECT_EQ(label, "Original Name : " + c.label);
        EXPECT_EQ(proposal, c.proposal);
        const auto sheet = Sheet(c.proposal);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->GetName(), c.proposal);
        EXPECT_TRUE(sheet->Model().Changed());  // its document holds another name
    }
    EXPECT_EQ(list->GetCharCount(), 3);
    EXPECT_TRUE(dialogs.messages.empty());
}

// A document with one byte that is no UTF-8 is still read as UTF-8, and the user is told.
TEST_F(OpenChar, ADocumentWithABadByteReadsAsUtf8AndSaysSo) {
    const QByteArray text =
        "Version:\tv0.9\nName:Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m\nNote:\xFF\n"
        "Race:\ttype=Humanoid\trace=Elf\tsize=Medium\tHD=1\n";
    list->OpenChar(folder.WriteBytes("zoe.tlvc", text));
    EXPECT_TRUE(Sheet(QString::fromUtf8("Zoë Ångström")));
    EXPECT_EQ(
        dialogs.messages,
        std::vector<QString>{QString::fromUtf8(
            "Some characters in the 'zoe.tlvc' file could not be read; they show as \uFFFD.")});
}

// A document that names sub-skills the rules no longer hold opens without those entries, and
// the user is told which were left out; the next save writes it without them.
TEST_F(OpenChar, ADocumentOpensWithoutTheSubSkillsTheRulesLackAndSaysWhichWereLeftOut) {
    const fw::FolderItem file = folder.Write(
        "lute.tlvc",
        Document("Lute", {"Class:\tBard=2\t", "Feat:\tSkill_Focus[Perform(Lute)]\tAlertness\t",
                          "Skill:\tElf[Perform(Lute)=2,]\tBard[Perform(Lute)=4,Perform(Sing)=3,"
                          "Perform(Harp)=0,]\t"}));
    list->OpenChar(file);
    const auto sheet = Sheet("Lute");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{
                  "Some entries in the 'lute.tlvc' file name skills the rules do not hold; they "
                  "were left out, and saving the character writes it without them:\n"
                  "Skill Focus[Perform(Lute)]\nPerform(Lute), 2 points (Elf)\n"
                  "Perform(Lute), 4 points (Bard)"});
    const Character& lute = sheet->Model();
    EXPECT_FALSE(lute.Changed());
    EXPECT_EQ(lute.Pool("Bard")->PointsSpent(), 3);
    EXPECT_EQ(lute.Feats().GetSelectedFeats(), QStringList{"Alertness"});

    ASSERT_TRUE(sheet->SaveChar(file));
    const QString saved = QString::fromUtf8(testsupport::ReadBytes(file));
    EXPECT_FALSE(saved.contains("Lute)")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Bard[Perform(Sing)=3,]")) << saved.toStdString();
}

// A document whose file's name is not UTF-8 opens, and saves back into that same file; the
// user reads U+FFFD for the bytes that are no text.
TEST_F(OpenChar, ADocumentWhoseFileNameIsNotUtf8OpensAndSavesInPlace) {
    const QByteArray here = QFile::encodeName(folder.Path());
    const auto write = [&](const QByteArray& name, const QString& text) {
        const QByteArray path = here + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const QByteArray bytes = text.toUtf8();
        EXPECT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
        ::close(fd);
        return fw::FolderItem(fw::DecodeFileName(path));
    };
    const fw::FolderItem file = write("Bree \xff\xc3.tlvc", Document(""));
    list->OpenChar(file);
    EXPECT_TRUE(dialogs.messages.empty());
    const auto bree = Sheet(QString("Bree \uFFFD\uFFFD.tlvc"));
    ASSERT_TRUE(bree);
    bree->StatEdit(0)->SetText("17");
    ASSERT_TRUE(bree->SaveChar(bree->GetDocLocation()));
    EXPECT_EQ(testsupport::FilesIn(folder.Path()),
              QStringList{fw::DecodeFileName("Bree \xff\xc3.tlvc")});
    const auto reread = CharacterDocument::Load(file);
    EXPECT_EQ(reread->ScoreText(0), "17");

    list->OpenChar(write("bad \xff.tlvc", "not a character\n"));
    EXPECT_EQ(dialogs.messages, std::vector<QString>{"Invalid Character File (bad \uFFFD.tlvc)"});
}

TEST_F(OpenChar, ADocumentOpensUnderItsNameAndOnceOnly) {
    New("Aldo");  // never saved: not a document anyone can open
    const fw::FolderItem file =
        folder.Write("bree.tlvc", Document("  Bree  ", {"Class:\tBard=2\t"}));
    list->OpenChar(file);
    const auto bree = Sheet("Bree");
    ASSERT_TRUE(bree);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(bree->GetName(), "Bree");
    EXPECT_EQ(bree->GetDocLocation(), file);
    EXPECT_TRUE(bree->Visible());
    EXPECT_FALSE(bree->Model().Changed());
    EXPECT_EQ(bree->Model().Classes(), QStringList{"Bard"});
    EXPECT_EQ(list->charListCombo->List(1), "Bree");

    // The same file again, by any of its names: its sheet comes to the front with its
    // changes, and nothing is read.
    bree->StatEdit(0)->SetText("17");
    QDir(folder.Path()).mkdir("sub");
    QFile::link(file.AbsolutePath(), folder.Path() + "/link.tlvc");
    for (const QString& path :
         {file.AbsolutePath(), folder.Path() + "/sub/../bree.tlvc", folder.Path() + "/link.tlvc"}) {
        SCOPED_TRACE(path.toStdString());
        bree->Hide();
        list->OpenChar(fw::FolderItem(path));
        EXPECT_TRUE(bree->Visible());
        EXPECT_EQ(list->GetCharCount(), 2);
        EXPECT_EQ(bree->Model().ScoreText(0), "17");
        EXPECT_TRUE(dialogs.dialogs.empty());
    }

    // A file whose name differs in case is another document: its name is taken.
    list->OpenChar(folder.Write("Bree.tlvc", Document("Bree")));
    EXPECT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(list->GetCharCount(), 2);

    // Without a name, the file's.
    list->OpenChar(folder.Write("Nameless.tlvc", "Version:\tv0.9\nName:\t\n"));
    EXPECT_TRUE(Sheet("Nameless.tlvc"));
}

TEST_F(OpenChar, ANameWithBlanksIsShownAsWrittenAndReachedWithoutThem) {
    list->OpenChar(folder.Write("aldo.tlvc", Document("Aldo the Bold")));
    EXPECT_EQ(list->Registry().Keys(), QStringList{"AldotheBold"});
    const auto aldo = Sheet("Aldo the Bold");
    ASSERT_TRUE(aldo);
    EXPECT_EQ(aldo->GetName(), "Aldo the Bold");
    EXPECT_EQ(list->charListCombo->List(0), "Aldo the Bold");
    // The box names the character opened, and Delete means it.
    EXPECT_EQ(list->charListCombo->Text(), "Aldo the Bold");
    EXPECT_TRUE(list->DeleteBtn->Enabled());
    EXPECT_FALSE(list->newBtn->Enabled());

    // Another document of that name, blanks or none, clashes with it.
    list->OpenChar(folder.Write("aldo2.tlvc", Document("AldotheBold")));
    EXPECT_EQ(dialogs.dialogs.size(), 1u);
    EXPECT_EQ(list->GetCharCount(), 1);

    // The box reaches it as shown, and its close forgets it.
    list->charListCombo->SetText("Aldo the Bold");
    list->DeleteBtn->Push();
    EXPECT_EQ(list->GetCharCount(), 0);
    EXPECT_EQ(list->charListCombo->ListCount(), 0);
}

TEST_F(OpenChar, ATakenNameIsChangedOrTheOpeningCancelled) {
    New("Bree");
    const fw::FolderItem file = folder.Write("bree.tlvc", Document("Bree"));

    list->OpenChar(file);  // the scripted answer is the cancel button
    ASSERT_EQ(dialogs.dialogs.size(), 1u);
    const fw::MessageDialogSpec& spec = dialogs.dialogs[0];
    EXPECT_EQ(spec.title, "Name Exists");
    EXPECT_EQ(spec.message, "A Character with the name 'Bree' already exists");
    EXPECT_EQ(spec.explanation, "Do you wish to rename it or cancel opening?");
    EXPECT_EQ(spec.actionCaption, "New Name");
    EXPECT_TRUE(spec.cancelVisible);
    EXPECT_FALSE(spec.alternateVisible);
    EXPECT_EQ(list->GetCharCount(), 1);
    EXPECT_TRUE(dialogs.modalWindows.empty());

    dialogs.dialogAnswers = {fw::DialogButton::Action};
    dialogs.modalHandlers.push_back([](fw::Window& w) {
        auto& rename = dynamic_cast<RenameWindow&>(w);
        // The proposal carries the colour index before this opening takes a colour.
        // Both as the registry holds names: without blanks.
        EXPECT_EQ(rename.newNameEdit->Text(), "Bree1");
        EXPECT_EQ(rename.origNameStatic->Text(), "Original Name : Bree");
        rename.newNameEdit->SetText("Bree of Staddle");
        rename.newNameBtn->Push();
    });
    list->OpenChar(file);
    const auto renamed = Sheet("BreeofStaddle");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->GetName(), "BreeofStaddle");
    EXPECT_TRUE(renamed->Model().Changed());  // its document still names Bree
    EXPECT_EQ(renamed->charCol, QColor::fromHsvF(0.125f, 1.0f, 0.75f));
}

TEST_F(OpenChar, AFailedSaveAtQuitStopsTheQuit) {
    const fw::FolderItem file = folder.Write("bree.tlvc", Document("Bree"));
    list->OpenChar(file);
    const auto bree = Sheet("Bree");
    ASSERT_TRUE(bree);
    bree->StatEdit(0)->SetText("17");
    {
        const sheettesting::FailingSaves failing(folder.Path());
        dialogs.dialogAnswers = {fw::DialogButton::Action};
        EXPECT_TRUE(app.FileQuit_MenuAction());  // handled: the quit stops
    }
    EXPECT_FALSE(app.QuitStatus().has_value());
    EXPECT_EQ(list->Registry().Keys(), QStringList{"Bree"});
    EXPECT_FALSE(bree->IsClosed());
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// The same documents read by the reader alone and opened through the character list into a
// sheet: the same class skills, caps, points per pool and totals, and the sheet and its drawer
// show exactly those.
TEST_F(OpenChar, ADocumentOpenedIntoASheetIsTheCharacterItsReaderReads) {
    const QString base =
        "Race:\ttype=Humanoid\trace=Human\tsize=Medium\tHD=1\n"
        "Ability:\tStr=12\tDex=14\tCon=10\tInt=13\tWis=8\tCha=15\n";
    const struct Case {
        const char* what;
        QString lines;
    } cases[] = {
        {"Education",
         "Class:\tFighter=1\t\nFeat:\tEducation[Knowledge(Arcana);Knowledge(Local)]\t\n"
         "Skill:\tHuman[]\tFighter[Knowledge(Arcana)=4,]\t\n"},
        {"domains",
         "Class:\tCleric=3\t\nDomain:\tCleric[Knowledge,Travel,Trickery,]\t\n"
         "Skill:\tHuman[Survival=2,]\tCleric[Survival=4,Knowledge(Local)=6,Hide=2,]\t\n"},
        {"Expert",
         "Class:\tExpert=2\tRogue=1\t\nExpert:\tAppraise\tHeal\tKnowledge(Nature)\t\n"
         "Skill:\tHuman[]\tExpert[Appraise=5,Heal=3,]\tRogue[Appraise=2,Heal=2,]\t\n"},
        {"Artist and Skill Focus",
         "Class:\tBard=2\t\nFeat:\tArtist[Craft(Painting)]\tSkill_Focus[Perform(Sing)]\t"
         "Epic_Skill_Focus[Perform(Sing)]\tAlertness\t\n"
         "Skill:\tHuman[]\tBard[Perform(Sing)=5,Craft(Painting)=2,Listen=1,]\t\n"},
        {"hidden-source feat and sub-skills",
         "Class:\tWizard=4\tRogue=2\t\nFeat:\tMercantile_Background[Appraise]\tStealthy\t\n"
         "Skill:\tHuman[Knowledge(The_Planes)=3,]\tWizard[Craft(Alchemy)=7,"
         "Knowledge(Arcana)=7,Spellcraft=7,]\tRogue[Hide=5,Tumble=5,Balance=2,]\t\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fw::FolderItem file =
            folder.Write(QString(c.what).replace(' ', '_') + ".tlvc",
                         "Version:\tv0.9\nName:" + QString(c.what) + "\n" + base + c.lines);
        const std::shared_ptr<Character> alone = CharacterDocument::Load(file);
        list->OpenChar(file);
        const std::shared_ptr<CharacterWdw> sheet = Sheet(c.what);
        ASSERT_TRUE(sheet);
        ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().toStdString();
        const Character& opened = sheet->Model();

        QStringList skills;
        Skills::GetSkillStringArray(skills);
        ASSERT_EQ(opened.Classes(), alone->Classes());
        for (const QString& cls : alone->Classes()) {
            EXPECT_EQ(opened.Pool(cls)->TotalPoints(), alone->Pool(cls)->TotalPoints());
            EXPECT_EQ(opened.Pool(cls)->PointsSpent(), alone->Pool(cls)->PointsSpent());
            for (const QString& skill : skills)
                EXPECT_EQ(opened.IsClassSkill(cls, skill), alone->IsClassSkill(cls, skill))
                    << cls.toStdString() << " " << skill.toStdString();
        }
        EXPECT_EQ(opened.RacePool().TotalPoints(), alone->RacePool().TotalPoints());
        for (const QString& skill : skills) {
            EXPECT_EQ(opened.CalcMaxRanks(skill), alone->CalcMaxRanks(skill))
                << skill.toStdString();
            EXPECT_EQ(opened.IsCharSkill(skill), alone->IsCharSkill(skill)) << skill.toStdString();
        }

        // What the sheet lists is what the reader's character totals.
        sheet->UpdateBtn->Push();
        const std::vector<Character::Total> totals = alone->Totals();
        ASSERT_EQ(sheet->SkillList->ListCount(), static_cast<int>(totals.size()));
        for (const Character::Total& t : totals) {
            const int row = static_cast<int>(
                std::find_if(sheet->ShownTotals().begin(), sheet->ShownTotals().end(),
                             [&](const auto& s) { return s.skill == t.skill; }) -
                sheet->ShownTotals().begin());
            ASSERT_LT(row, static_cast<int>(sheet->ShownTotals().size())) << t.skill.toStdString();
            EXPECT_EQ(sheet->ShownTotals()[row].ranks, t.ranks) << t.skill.toStdString();
            EXPECT_EQ(sheet->ShownTotals()[row].total, t.total) << t.skill.toStdString();
        }
        // The drawer: each pool's points left, and its class skills in bold.
        SkillDrawer& drawer = sheet->Drawer();
        drawer.Show();
        for (int pool = 0; pool < drawer.ClassPopup->ListCount(); ++pool) {
            drawer.ClassPopup->Pick(pool);
            const Character::PoolName shown =
                pool == 0 ? Character::PoolName::Race()
                          : Character::PoolName::Class(drawer.ClassPopup->Text());
            const charSkillData& rec = *alone->Pool(shown);
            EXPECT_EQ(drawer.PointsText->Text(),
                      "Points left = " + fw::Str(rec.TotalPoints() - rec.PointsSpent()));
            for (int row = 0; row < drawer.SkillList->ListCount(); ++row) {
                if (drawer.SkillList->RowIsFolder(row)) continue;
                const QString skill = drawer.SkillList->List(row);
                EXPECT_EQ(drawer.SkillList->CellBold(row, 0), alone->BuysFullRanks(shown, skill))
                    << skill.toStdString();
            }
        }
        EXPECT_FALSE(opened.Changed());
    }
}

// Opened while a sheet's drawer is open, the question and the New Name dialog stand above the
// drawer, which stays above every sheet: the user sees what holds the keyboard.
TEST_F(OpenChar, TheNewNameDialogStandsAboveAnOpenDrawer) {
    New("Bree");
    const auto bree = Sheet("Bree");
    bree->SkillDisclosure->Click();
    ASSERT_TRUE(bree->Drawer().Visible());
    fw::InstallDialogs(nullptr);  // the real dialogs
    QStringList shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || (!shown.isEmpty() && shown.back() == modal->windowTitle())) return;
        shown << modal->windowTitle();
        EXPECT_TRUE(bree->Drawer().Visible());
        EXPECT_TRUE(modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            << shown.back().toStdString();
        for (auto* button : modal->findChildren<QAbstractButton*>()) {
            if (button->text() == "New Name") button->click();
        }
    });
    answer.start(10);
    list->OpenChar(folder.Write("bree.tlvc", Document("Bree")));
    answer.stop();
    fw::InstallDialogs(&dialogs);
    EXPECT_EQ(shown, QStringList({"Name Exists", "New Name"}));
    EXPECT_TRUE(Sheet("Bree1"));
}
