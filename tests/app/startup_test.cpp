#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/app.h"
#include "fw/dialogs.h"
#include "rules/races.h"
#include "testsupport.h"

namespace {

// Points the platform's Documents folder at a scratch folder through the XDG user-dirs file.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        documents_ = QDir(home_.Path()).filePath("Docs");
        QDir().mkpath(documents_);
        home_.Write("config/user-dirs.dirs", QString("XDG_DOCUMENTS_DIR=\"%1\"\n").arg(documents_));
        qputenv("XDG_CONFIG_HOME", QDir(home_.Path()).filePath("config").toUtf8());
    }
    void TearDown() override {
        qputenv("XDG_CONFIG_HOME", oldConfig_);
        App::ReleaseRules();
    }

    // Copies the sample rules into Documents/QV_Files, less the files named.
    void InstallSample(const QStringList& without = {}) {
        const QDir sample(testsupport::SampleData().AbsolutePath());
        const QDir target(QDir(documents_).filePath("QV_Files"));
        QDir().mkpath(target.path());
        for (const QString& name : sample.entryList(QDir::Files)) {
            if (!without.contains(name)) QFile::copy(sample.filePath(name), target.filePath(name));
        }
    }

    // Runs the Open event as the event loop would; the status if it quit.
    std::optional<int> Open(App& app) {
        try {
            app.Event_Open();
        } catch (const fw::QuitRequested&) {
        }
        return app.QuitStatus();
    }

    testsupport::TempFolder home_;
    QString documents_;
    QByteArray oldConfig_;
    fw::ScriptedDialogs dialogs_;
};

}  // namespace

TEST_F(Startup, AMissingDataFolderQuitsWithOneMessage) {
    App app;
    EXPECT_EQ(Open(app), 1);
    EXPECT_EQ(dialogs_.messages, std::vector<QString>{"The 'QVFolder' is missing. Tallivar will quit"});
}

TEST_F(Startup, AMissingDocumentsFolderQuitsWithTheSameMessage) {
    QDir(documents_).removeRecursively();
    App app;
    EXPECT_EQ(Open(app), 1);
    EXPECT_EQ(dialogs_.messages, std::vector<QString>{"The 'QVFolder' is missing. Tallivar will quit"});
}

TEST_F(Startup, AMissingRacesFileQuitsWithItsMessage) {
    InstallSample({"Races.txt"});
    App app;
    EXPECT_EQ(Open(app), 1);
    EXPECT_EQ(dialogs_.messages,
              std::vector<QString>{"The 'Races.txt' file is missing. Tallivar cannot proceed without it."});
}

TEST_F(Startup, TheSampleFolderLoads) {
    InstallSample();
    App app;
    EXPECT_EQ(Open(app), std::nullopt);
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(app.QVFolder.Name(), "QV_Files");
    EXPECT_EQ(app.ArrowKeys, QString::fromUtf16(u"\x1c\x1d\x1e\x1f"));
    EXPECT_TRUE(racesModule::RaceExists("Human"));
    EXPECT_NE(racesModule::GetRaceTypeList(), "");
}
