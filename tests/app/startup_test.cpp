#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/app.h"
#include "fw/dialogs.h"
#include "rules/allrules.h"
#include "rules/charclasses.h"
#include "rules/featmod.h"
#include "rules/races.h"
#include "rules/skills.h"
#include "testsupport.h"

namespace {

class CountingView : public Skills::SubSkillsView {
public:
    void Relist() override { ++relists; }
    int relists = 0;
};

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
        rules::ReleaseAll();
        Skills::SetSubSkillsViewFactory(nullptr);
    }

    // Copies the sample rules into a fresh Documents/QV_Files, less the files named.
    void InstallSample(const QStringList& without = {}) {
        const QDir sample(testsupport::SampleData().AbsolutePath());
        QDir target(QDir(documents_).filePath("QV_Files"));
        target.removeRecursively();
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
    EXPECT_EQ(dialogs_.messages,
              std::vector<QString>{"The 'QVFolder' is missing. Tallivar will quit"});
}

TEST_F(Startup, AMissingDocumentsFolderQuitsWithTheSameMessage) {
    QDir(documents_).removeRecursively();
    App app;
    EXPECT_EQ(Open(app), 1);
    EXPECT_EQ(dialogs_.messages,
              std::vector<QString>{"The 'QVFolder' is missing. Tallivar will quit"});
}

TEST_F(Startup, MissingAndUnreadableRulesFiles) {
    const QString races = "The 'Races.txt' file is missing. Tallivar cannot proceed without it.";
    const QString classes =
        "The 'Class_Skills.txt' file is missing. Tallivar cannot proceed without it";
    const QString skills =
        "The 'Skills-3.5.txt' file is missing. Tallivar cannot proceed without it";
    const QString feats =
        "The 'QV_Feats.txt' file is missing. Tallivar can run without it, but, except for Skill "
        "Focus and Epic Skill Focus, there will be no feats available for selection";
    struct Case {
        const char* file;
        bool unreadable;  // there, but a folder: no text file can be opened
        std::optional<int> status;
        std::vector<QString> messages;
    } cases[] = {
        {"Races.txt", false, 1, {races}},
        {"Class_Skills.txt", false, 1, {classes}},
        {"Skills-3.5.txt", false, 1, {skills}},
        {"SubSkills.txt", false, std::nullopt, {}},
        {"QV_Feats.txt", false, std::nullopt, {feats}},
        {"Races.txt", true, 1, {}},
        {"Class_Skills.txt", true, 1, {}},
        {"Skills-3.5.txt", true, 1, {}},
        {"SubSkills.txt", true, std::nullopt, {}},
        {"QV_Feats.txt", true, 1, {}},
    };
    for (const Case& c : cases) {
        InstallSample({c.file});
        if (c.unreadable) QDir(documents_).mkpath(QString("QV_Files/") + c.file);
        dialogs_.messages.clear();
        {
            App app;
            EXPECT_EQ(Open(app), c.status) << c.file << " unreadable " << c.unreadable;
        }
        EXPECT_EQ(dialogs_.messages, c.messages) << c.file << " unreadable " << c.unreadable;
        rules::ReleaseAll();
    }
}

TEST_F(Startup, AFailedLoaderEndsStartUpAtOnce) {
    InstallSample({"Class_Skills.txt"});
    App app;
    EXPECT_EQ(Open(app), 1);
    EXPECT_TRUE(racesModule::RaceExists("Human"));
    EXPECT_EQ(Skills::SkillTable().Count(), 0);
    EXPECT_EQ(FeatMod::Feats().Count(), 0);
    EXPECT_EQ(app.ArrowKeys, "");
}

TEST_F(Startup, TheSampleFolderLoads) {
    auto view = std::make_shared<CountingView>();
    Skills::SetSubSkillsViewFactory([view] { return view; });
    InstallSample();
    App app;
    EXPECT_EQ(Open(app), std::nullopt);
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_EQ(app.QVFolder.Name(), "QV_Files");
    EXPECT_EQ(app.ArrowKeys, QString::fromUtf16(u"\x1c\x1d\x1e\x1f"));
    EXPECT_TRUE(racesModule::RaceExists("Human"));
    EXPECT_NE(racesModule::GetRaceTypeList(), "");
    EXPECT_NE(CharClasses::GetClassList(), "");
    CharClassPtr wizard;
    ASSERT_TRUE(CharClasses::GetClassData("Wizard", wizard));
    EXPECT_NE(wizard->classScript, "");
    EXPECT_TRUE(Skills::SkillExists("Hide"));
    EXPECT_FALSE(Skills::GetSubSkillList("Craft").isEmpty());
    EXPECT_FALSE(FeatMod::Feats().Count() == 0);
    EXPECT_EQ(Skills::SSWindow(), view);
    EXPECT_EQ(view->relists, 1);
}
