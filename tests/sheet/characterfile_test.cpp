// The sheet's document: saving through the dialogs and the close prompt, and a sheet built from
// a document showing what it read.

#include <gtest/gtest.h>

#include <QFile>

#include "charactermodel/characterdocument.h"
#include "charactermodel/failingsaves.h"
#include "charactermodel/skillline.h"
#include "childwindows/skilldrawer.h"
#include "fw/popups.h"
#include "sheettesting.h"
#include "testsupport.h"

using sheettesting::Column;
using sheettesting::SheetTest;

namespace {

const QString kBree =
    QStringList{
        "Version:\tv0.9",
        "Name:Bree",
        "Ability:\tStr=12\tDex=16\tCon=10\tInt=14\tWis=9\tCha=13",
        "Race:\ttype=Humanoid\trace=Half-Elf\tsize=Large\tHD=2",
        "SkillPointMod:\t3",
        "Class:\tRogue=2\tCleric=1\tExpert=1\t",
        "Expert:\tSense Motive\t",
        "Domain:\tCleric[Travel,]\t",
        "Feat:\t",
        "Skill:\tHalf-Elf[Gather_Information=2,]\tRogue[Sleight_of_Hand=4,Hide=1,]\tCleric[]\t"
        "Expert[Sense_Motive=2,]\t",
    }
        .join('\n') +
    '\n';

}  // namespace

TEST_F(SheetTest, ASheetBuiltFromADocumentShowsItAndWritesItBack) {
    const testsupport::TempFolder folder;
    const fw::FolderItem file = folder.Write("Bree.tlvc", kBree);
    const auto sheet = sheettesting::OpenSheet(file, QColor(255, 255, 255));

    EXPECT_EQ(sheet->GetDocLocation(), file);
    EXPECT_FALSE(sheet->Model().Changed());
    EXPECT_EQ(sheet->TypePopup->Text(), "Humanoid");
    EXPECT_EQ(sheet->RacePopup->Text(), "Half-Elf");
    EXPECT_EQ(sheet->SizePopup->Text(), "Large");
    EXPECT_FALSE(sheet->SizePopup->Enabled());  // the race's size is fixed
    EXPECT_EQ(sheet->HDEdit->Text(), "2");
    QStringList scores;
    for (int i = 0; i < 6; ++i) scores << sheet->StatEdit(i)->Text();
    EXPECT_EQ(scores, (QStringList{"12", "16", "10", "14", "9", "13"}));
    EXPECT_EQ(sheet->SkillPointMod->Text(), "3");
    EXPECT_EQ(Column(*sheet->ClassList, 0), (QStringList{"Rogue", "Cleric", "Expert"}));
    EXPECT_EQ(Column(*sheet->ClassList, 1), (QStringList{"2", "1", "1"}));
    QStringList points;
    for (const QString& cls : sheet->Model().Classes())
        points << fw::Str(sheet->Model().Pool(cls)->totalSkillPointsForClass);
    EXPECT_EQ(Column(*sheet->ClassList, 2), points);
    EXPECT_EQ(sheet->TotalPtText->Text(), fw::Str(sheet->Model().TotalPoints()));
    EXPECT_EQ(sheet->Drawer().ClassPopup->ListIndex(), 0);
    EXPECT_EQ(sheet->Drawer().ClassPopup->Text(), "Half-Elf");
    // The drawer shows the ranks read, over every class, from the start.
    const fw::Listbox& drawerList = *sheet->Drawer().SkillList;
    const int sleight = Column(drawerList, 0).indexOf("Sleight of Hand");
    ASSERT_GE(sleight, 0);
    EXPECT_EQ(drawerList.Cell(sleight, 2), "4");

    // Saved again, the same bytes.
    const fw::FolderItem again = folder.Folder().Child("again.tlvc");
    EXPECT_TRUE(sheet->SaveChar(again));
    EXPECT_EQ(testsupport::ReadBytes(again).toStdString(), kBree.toStdString());
    EXPECT_TRUE(dialogs.messages.empty());
}

// The drawer shows the document's ranks, the classes' as much as the race's, and its rows
// once: every pool is read before it lists.
TEST_F(SheetTest, ADrawerBuiltFromADocumentTotalsEveryPool) {
    const testsupport::TempFolder folder;
    const auto sheet = sheettesting::OpenSheet(folder.Write("Bree.tlvc", kBree));
    const SkillDrawer& drawer = sheet->Drawer();
    int shown = 0;
    for (int row = 0; row < drawer.SkillList->ListCount(); ++row) {
        if (drawer.SkillList->RowIsFolder(row)) continue;
        const QString skill = drawer.SkillList->List(row);
        EXPECT_EQ(drawer.SkillList->Cell(row, 2),
                  fw::Str(drawer.character.TotalRanksForSkill(skill)))
            << skill.toStdString();
        shown += drawer.character.TotalRanksForSkill(skill) > 0 ? 1 : 0;
    }
    EXPECT_EQ(shown, 4);
}

TEST_F(SheetTest, SaveAsAsksForTheFileAndKeepsItOnceWritten) {
    const testsupport::TempFolder folder;
    const auto sheet = NewSheet("Aldo");
    sheet->MarkAsChanged();

    // Cancelled: nothing written, no file.
    EXPECT_FALSE(sheet->SaveCharAs());
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    const fw::FileDialogSpec& spec = dialogs.fileDialogs[0];
    EXPECT_EQ(spec.title, "Save Character");
    EXPECT_EQ(spec.prompt, "Select a directory to save the character in");
    EXPECT_EQ(spec.suggestedName, "Aldo.tlvc");
    EXPECT_EQ(spec.defaultSuffix, "tlvc");
    EXPECT_EQ(spec.initialFolder, fw::FolderItem::Documents());
    ASSERT_EQ(spec.filters.size(), 1u);
    EXPECT_EQ(spec.filters[0].name, "TallivarChar");
    EXPECT_EQ(spec.filters[0].patterns, QStringList{"*.tlvc"});
    EXPECT_TRUE(sheet->GetDocLocation().IsNull());
    EXPECT_TRUE(sheet->Model().Changed());

    // A file that cannot be written: said, and the sheet keeps no file.
    const fw::FolderItem blocked = folder.Write("plain", "").Child("Aldo.tlvc");
    dialogs.fileAnswers = {blocked};
    EXPECT_FALSE(sheet->SaveCharAs());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith("Could not save the character to \"" +
                                               blocked.AbsolutePath() + "\": "))
        << dialogs.messages[0].toStdString();
    EXPECT_TRUE(sheet->GetDocLocation().IsNull());
    EXPECT_TRUE(sheet->Model().Changed());

    const fw::FolderItem file = folder.Folder().Child("Aldo.tlvc");
    dialogs.fileAnswers = {file};
    EXPECT_TRUE(sheet->SaveCharAs());
    EXPECT_EQ(sheet->GetDocLocation(), file);
    EXPECT_FALSE(sheet->Model().Changed());
    EXPECT_TRUE(testsupport::ReadBytes(file).startsWith("Version:\tv0.9\nName:Aldo\n"));
}

// The longest name a character may have proposes a file name the system can hold, and the
// save dialog's answer with it is saved.
TEST_F(SheetTest, AVeryLongNameProposesAFileNameThatFits) {
    const testsupport::TempFolder folder;
    const QString name = QString(QChar(0xE9)).repeated(255);
    const auto sheet = NewSheet(name);
    EXPECT_FALSE(sheet->SaveCharAs());
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    const QString proposed = dialogs.fileDialogs[0].suggestedName;
    EXPECT_TRUE(proposed.endsWith(".tlvc"));
    EXPECT_TRUE(name.startsWith(proposed.chopped(5)));
    EXPECT_LE(QFile::encodeName(proposed).size(), 255);

    dialogs.fileAnswers = {folder.Folder().Child(proposed)};
    EXPECT_TRUE(sheet->SaveCharAs());
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(testsupport::ReadBytes(folder.Folder().Child(proposed)).contains(name.toUtf8()));
}

TEST_F(SheetTest, ASaveThatFailsNamesTheFieldAndKeepsTheCharacterChanged) {
    const testsupport::TempFolder folder;
    const fw::FolderItem file = folder.Write("Aldo.tlvc", "");
    const auto sheet = NewSheet("Aldo");
    sheet->HDEdit->SetText("");  // typed away: the reader would refuse it
    EXPECT_FALSE(sheet->SaveChar(file));
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{"Could not save the character to \"" + file.AbsolutePath() +
                                   "\": the hit dice (HD) must be 1 or more"});
    EXPECT_TRUE(sheet->Model().Changed());
    EXPECT_EQ(testsupport::ReadBytes(file), QByteArray());
}

TEST_F(SheetTest, AFailedSaveInTheClosePromptKeepsTheWindow) {
    const testsupport::TempFolder folder;
    const fw::FolderItem file = folder.Write("Bree.tlvc", kBree);
    const QByteArray old = testsupport::ReadBytes(file);
    const auto sheet = sheettesting::OpenSheet(file, QColor(255, 255, 255));
    sheet->StatEdit(0)->SetText("18");
    ASSERT_TRUE(sheet->Model().Changed());

    {
        const sheettesting::FailingSaves failing(folder.Path());
        SCOPED_TRACE(failing.how.toStdString());
        dialogs.dialogAnswers = {fw::DialogButton::Action};  // Save
        EXPECT_FALSE(sheet->Close());
    }
    EXPECT_FALSE(sheet->IsClosed());
    EXPECT_TRUE(sheet->Model().Changed());
    EXPECT_EQ(testsupport::ReadBytes(file), old);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].startsWith("Could not save the character to \"" +
                                               file.AbsolutePath() + "\": "));

    // Save As, cancelled, keeps it too; once saved it closes.
    dialogs.dialogAnswers = {fw::DialogButton::Alternate};
    EXPECT_FALSE(sheet->Close());
    dialogs.dialogAnswers = {fw::DialogButton::Action};
    EXPECT_TRUE(sheet->Close());
    EXPECT_NE(testsupport::ReadBytes(file), old);
    EXPECT_TRUE(testsupport::ReadBytes(file).contains("Str=18\t"));
}
