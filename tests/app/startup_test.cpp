#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/aboutwdw.h"
#include "app/app.h"
#include "app/charlistwindow.h"
#include "app/prefswdw.h"
#include "app/subskillwindow.h"
#include "fw/buttons.h"
#include "fw/listbox.h"
#include "fw/menus.h"
#include "fw/popups.h"
#include "fwcore/dialogs.h"
#include "rules/allrules.h"
#include "rules/charclasses.h"
#include "rules/featmod.h"
#include "rules/races.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"
#include "sheet/classwindow.h"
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

// A rules file that is missing is said so; one that is there but cannot be read (a folder, a
// FIFO, a link to a device, one too long) is named with why, at once. Start-up then ends with
// status 1, but for the optional sub-skills file.
TEST_F(Startup, MissingAndUnreadableRulesFiles) {
    using testsupport::NotReadable;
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
        std::optional<NotReadable> unreadable;  // none: the file is missing
        std::optional<int> status;
        std::vector<QString> messages;
    };
    std::vector<Case> cases = {
        {"Races.txt", std::nullopt, 1, {races}},
        {"Class_Skills.txt", std::nullopt, 1, {classes}},
        {"Skills-3.5.txt", std::nullopt, 1, {skills}},
        {"SubSkills.txt", std::nullopt, std::nullopt, {}},
        {"QV_Feats.txt", std::nullopt, std::nullopt, {feats}},
    };
    const qint64 bound = fw::FolderItem::kMaxTextFileBytes;
    for (const char* file :
         {"Races.txt", "Class_Skills.txt", "Skills-3.5.txt", "SubSkills.txt", "QV_Feats.txt"}) {
        for (const NotReadable kind : testsupport::kEveryNotReadable) {
            const QString message = QString("The '%1' file could not be read: %2")
                                        .arg(file, testsupport::WhyNotReadable(kind, bound));
            const bool optional = QString(file) == "SubSkills.txt";
            cases.push_back({file, kind, optional ? std::nullopt : std::optional(1), {message}});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.file << " " << (c.unreadable ? int(*c.unreadable) : -1));
        InstallSample({c.file});
        if (c.unreadable) {
            testsupport::MakeNotReadable(QDir(documents_).filePath(QString("QV_Files/") + c.file),
                                         *c.unreadable, bound);
        }
        dialogs_.messages.clear();
        {
            App app;
            EXPECT_EQ(Open(app), c.status);
        }
        EXPECT_EQ(dialogs_.messages, c.messages);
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
    // The sub-skills window lists the skills that take sub-skills, once.
    auto* subSkills = dynamic_cast<SubSkillWindow*>(Skills::SSWindow().get());
    ASSERT_TRUE(subSkills);
    QStringList listed;
    for (int r = 0; r < subSkills->SkillList->ListCount(); ++r)
        listed << subSkills->SkillList->List(r);
    EXPECT_EQ(listed, Skills::GetSubSkillList(""));
}

// It is made before the palette and the character list, and shown; closed, it only hides,
// and both Window menu items bring the same window back.
TEST_F(Startup, TheSubSkillsWindowComesFirstAndTheWindowMenuBringsItBack) {
    InstallSample();
    App app;
    ASSERT_EQ(Open(app), std::nullopt);
    const std::shared_ptr<Skills::SubSkillsView> view = Skills::SSWindow();
    auto* window = dynamic_cast<SubSkillWindow*>(view.get());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(app.classWindowMain->Visible());
    EXPECT_TRUE(app.mainCW->Visible());
    const auto& windows = app.Windows();
    const auto at = [&](const fw::Window* w) {
        return std::find(windows.begin(), windows.end(), w) - windows.begin();
    };
    // Shown first: the palette and the list, shown after it, stand in front of it.
    EXPECT_GT(at(window), at(app.classWindowMain.get()));
    EXPECT_GT(at(window), at(app.mainCW.get()));

    fw::MenuBar* bar = fw::TheMenuBar();
    for (const char* item : {"WindowSubSkills", "WindowSkillWindow"}) {
        EXPECT_FALSE(window->Close()) << item;
        EXPECT_FALSE(window->Visible()) << item;
        EXPECT_FALSE(bar->Choose(item)) << item;
        EXPECT_TRUE(window->Visible()) << item;
        EXPECT_EQ(Skills::SSWindow(), view);
    }
    EXPECT_FALSE(window->IsClosed());

    // Quitting closes it for good.
    try {
        app.Quit(0);
    } catch (const fw::QuitRequested&) {
    }
    EXPECT_TRUE(window->IsClosed());
}

// Start-up makes neither window; each is made the first time its menu item is chosen, then
// only hidden and shown again.
TEST_F(Startup, TheAboutAndPreferencesWindowsAreMadeWhenFirstAskedFor) {
    InstallSample();
    App app;
    fw::MenuBar* bar = fw::TheMenuBar();
    bar->Choose("FileAboutTallivar");  // before start-up: nothing to show
    EXPECT_FALSE(app.abt);
    ASSERT_EQ(Open(app), std::nullopt);
    EXPECT_FALSE(app.abt);
    EXPECT_FALSE(app.prefs);
    const auto shown = [bar](const char* item, auto& window) -> fw::Window* {
        bar->Choose(item);
        if (!window || !window->Visible()) return nullptr;
        fw::Window* const made = window.get();
        EXPECT_FALSE(window->Close());  // hides it
        bar->Choose(item);
        EXPECT_TRUE(window->Visible());
        return made == window.get() ? made : nullptr;
    };
    EXPECT_TRUE(shown("FileAboutTallivar", app.abt));
    EXPECT_TRUE(shown("FilePreferences", app.prefs));
}

// The Skills menu's items belong to the sub-skills window while it is in front.
TEST_F(Startup, TheSkillsMenuActsOnTheSubSkillsWindowInFront) {
    InstallSample();
    App app;
    ASSERT_EQ(Open(app), std::nullopt);
    auto* window = dynamic_cast<SubSkillWindow*>(Skills::SSWindow().get());
    ASSERT_TRUE(window);
    fw::MenuBar* bar = fw::TheMenuBar();
    const auto states = [bar] {
        bar->EnableItems();
        std::vector<bool> on;
        for (const char* item : {"SkillsNewSubSkill", "SkillsUpdate", "SkillsAutoUpdate"})
            on.push_back(bar->Item(item)->Enabled());
        return on;
    };

    app.NoteActivated(window);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, true}));
    window->SkillList->ClickCell(0, 0);
    ASSERT_EQ(window->prevMother, "Craft");
    EXPECT_EQ(states(), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(bar->Choose("SkillsNewSubSkill"));
    EXPECT_EQ(window->SubSkillList->List(window->SubSkillList->LastIndex()), "subskill 0");
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(bar->Choose("SkillsUpdate"));
    EXPECT_EQ(Skills::GetSubSkillList("Craft").last(), "subskill 0");
    EXPECT_EQ(states(), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(bar->Choose("SkillsAutoUpdate"));
    EXPECT_TRUE(window->AutoUpdateRadio->Value());

    // A character sheet in front has none of them.
    app.mainCW->charListCombo->SetText("Aldo");
    app.mainCW->newBtn->Push();
    app.NoteActivated(app.mainCW->Registry().Value("Aldo").get());
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    app.mainCW->DeleteAllWindows();
}

// Saved in the editor, a rename and an addition reach the pools of every open character: the
// points spent on the old name go back, and the new names start at 0 in every pool.
TEST_F(Startup, ASavedSubSkillEditReachesEveryOpenCharacter) {
    InstallSample();
    App app;
    ASSERT_EQ(Open(app), std::nullopt);
    auto* window = dynamic_cast<SubSkillWindow*>(Skills::SSWindow().get());
    ASSERT_TRUE(window);
    for (const char* name : {"Aldo", "Brin", "Cora"}) {
        app.mainCW->charListCombo->SetText(name);
        app.mainCW->newBtn->Push();
        app.mainCW->Registry().Value(name)->Model().AddClass("Wizard", 1);
    }
    const std::shared_ptr<CharacterWdw> aldo = app.mainCW->Registry().Value("Aldo");
    const CharSkillDataPtr spent = aldo->Model().Pool("Wizard");
    spent->pointsForSkill.SetValue("Craft(Alchemy)", 3);
    spent->pointsSpent = 3;
    for (const auto& sheet : app.mainCW->Registry().Values()) sheet->Model().ClearChanged();

    window->SkillList->ClickCell(0, 0);
    ASSERT_EQ(window->SubSkillList->List(0), "Alchemy");
    window->SubSkillList->TypeInCell(0, 0, "Alchemistry");
    window->NewBtn->Push();
    window->SubSkillList->TypeInCell(window->SubSkillList->LastIndex(), 0, "Glassblowing");
    window->UpdateBtn->Push();

    ASSERT_EQ(app.mainCW->GetCharCount(), 3);
    for (const auto& sheet : app.mainCW->Registry().Values()) {
        SCOPED_TRACE(sheet->GetName().toStdString());
        const Character& c = sheet->Model();
        for (const CharSkillDataPtr& pool : {c.Pool("Wizard"), c.RacePool()}) {
            EXPECT_FALSE(pool->pointsForSkill.HasKey("Craft(Alchemy)"));
            EXPECT_EQ(pool->pointsForSkill.Lookup("Craft(Alchemistry)", -1), 0);
            EXPECT_EQ(pool->pointsForSkill.Lookup("Craft(Glassblowing)", -1), 0);
            EXPECT_EQ(pool->pointsSpent, 0);
        }
        EXPECT_FALSE(c.Changed());
    }
    EXPECT_TRUE(dialogs_.messages.empty());
    app.mainCW->DeleteAllWindows();
}
