// The open characters' documents without any window: the file each character lives in, and no
// save going into the file of another open character.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "charactermodel/character.h"
#include "charactermodel/characterdocument.h"
#include "charactermodel/opendocuments.h"
#include "failingsaves.h"
#include "samplerules.h"
#include "testsupport.h"

namespace {

class Documents : public ::testing::Test {
protected:
    void SetUp() override { sheettesting::LoadSampleRules(); }
    void TearDown() override { sheettesting::ReleaseRules(); }

    static std::shared_ptr<Character> New(const QString& name) {
        auto c = std::make_shared<Character>();
        c->StartNew(name);
        return c;
    }

    testsupport::TempFolder folder;
};

}  // namespace

TEST_F(Documents, SaveAsWritesTheFileWhichIsThenTheCharacters) {
    OpenDocuments documents;
    const auto aldo = documents.Add(New("Aldo"));
    EXPECT_TRUE(aldo->File().IsNull());
    EXPECT_EQ(OpenDocument::ProposedFolder(), fw::FolderItem::Documents());
    EXPECT_EQ(aldo->ProposedName(), "Aldo.tlvc");

    aldo->Model().SetScore(0, "14");
    const fw::FolderItem file = folder.Folder().Child("Aldo.tlvc");
    QString error;
    ASSERT_TRUE(aldo->SaveAs(file, &error)) << error.toStdString();
    EXPECT_EQ(aldo->File(), file);
    EXPECT_FALSE(aldo->Model().Changed());
    EXPECT_EQ(testsupport::ReadBytes(file), CharacterDocument(aldo->Model()).Text().toUtf8());

    // A save that fails leaves the files, the character's file and its change as they were.
    aldo->Model().SetScore(0, "18");
    const fw::FolderItem other = folder.Folder().Child("Other.tlvc");
    {
        const sheettesting::FailingSaves failing(folder.Path());
        SCOPED_TRACE(failing.how.toStdString());
        EXPECT_FALSE(aldo->SaveAs(other, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    aldo->Model().SetHitDice("");
    EXPECT_FALSE(aldo->SaveAs(other, &error));
    EXPECT_EQ(error, "the hit dice (HD) must be 1 or more");
    EXPECT_FALSE(other.Exists());
    EXPECT_EQ(aldo->File(), file);
    EXPECT_TRUE(aldo->Model().Changed());
    EXPECT_TRUE(testsupport::ReadBytes(file).contains("Str=14\t"));
}

// A file is one whatever name it is given; two names that differ in case are two files.
TEST_F(Documents, NoSaveGoesIntoTheFileOfAnotherOpenCharacter) {
    OpenDocuments documents;
    const fw::FolderItem pipFile = folder.Folder().Child("Pip.tlvc");
    auto pip = documents.Add(New("Pip"));
    ASSERT_TRUE(pip->SaveAs(pipFile, nullptr));
    const QByteArray saved = testsupport::ReadBytes(pipFile);
    const auto tam = documents.Add(New("Tam"));
    tam->Model().MarkAsChanged();
    ASSERT_TRUE(QDir(folder.Path()).mkdir("sub"));
    ASSERT_TRUE(QFile::link(pipFile.AbsolutePath(), folder.Path() + "/link.tlvc"));

    for (const QString& path : {pipFile.AbsolutePath(), folder.Path() + "/./Pip.tlvc",
                                folder.Path() + "/sub/../Pip.tlvc", folder.Path() + "/link.tlvc"}) {
        SCOPED_TRACE(path.toStdString());
        const fw::FolderItem named(path);
        QString error;
        EXPECT_FALSE(tam->SaveAs(named, &error));
        EXPECT_EQ(error, "it is the file of the open character \"Pip\"");
        // As opening that file asks it: the character already open.
        EXPECT_EQ(documents.UsingFile(named), pip.get());
        EXPECT_EQ(documents.UsingFile(named, pip.get()), nullptr);
    }
    EXPECT_EQ(testsupport::ReadBytes(pipFile), saved);
    EXPECT_TRUE(tam->File().IsNull());
    EXPECT_TRUE(tam->Model().Changed());

    // Its own file a character saves again; a null file is nobody's.
    EXPECT_TRUE(pip->SaveAs(pipFile, nullptr));
    EXPECT_EQ(documents.UsingFile(fw::FolderItem()), nullptr);
    const fw::FolderItem upper(folder.Path() + "/PIP.tlvc");
    EXPECT_EQ(documents.UsingFile(upper), nullptr);
    EXPECT_TRUE(tam->SaveAs(upper, nullptr));
    EXPECT_EQ(documents.UsingFile(upper), tam.get());

    // Closed or released, a character's file is free for the others.
    pip->Close();
    EXPECT_FALSE(pip->IsOpen());
    EXPECT_EQ(documents.UsingFile(pipFile), nullptr);
    EXPECT_TRUE(tam->SaveAs(pipFile, nullptr));
    EXPECT_TRUE(testsupport::ReadBytes(pipFile).contains("Name:Tam\n"));
    auto bo = documents.Add(New("Bo"), upper);
    EXPECT_FALSE(tam->SaveAs(upper, nullptr));
    bo.reset();
    EXPECT_TRUE(tam->SaveAs(upper, nullptr));
}

TEST_F(Documents, ADocumentOutlivesItsList) {
    std::shared_ptr<OpenDocument> aldo;
    {
        OpenDocuments documents;
        aldo = documents.Add(New("Aldo"));
        EXPECT_TRUE(aldo->IsOpen());
    }
    EXPECT_FALSE(aldo->IsOpen());
    EXPECT_TRUE(aldo->SaveAs(folder.Folder().Child("Aldo.tlvc"), nullptr));
    aldo->Close();
}
