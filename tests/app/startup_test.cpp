#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "app/aboutwdw.h"
#include "app/app.h"
#include "app/charlistwindow.h"
#include "app/prefswdw.h"
#include "app/subskillwindow.h"
#include "charactermodel/characterfeats.h"
#include "childwindows/featwdw.h"
#include "fw/buttons.h"
#include "fw/listbox.h"
#include "fw/menus.h"
#include "fw/popups.h"
#include "fwcore/dialogs.h"
#include "fwcore/text.h"
#include "rules/allrules.h"
#include "rules/charclasses.h"
#include "rules/featmod.h"
#include "rules/races.h"
#include "rules/skills.h"
#include "sheet/characterwdw.h"
#include "sheet/classwindow.h"
#include "sheet/sheettesting.h"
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

    // A new character of that name, made as the user makes one in the character list.
    static std::shared_ptr<CharacterWdw> NewSheet(App& app, const QString& name) {
        app.mainCW->charListCombo->SetText(name);
        app.mainCW->newBtn->Push();
        return app.mainCW->Registry().Value(name);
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
    EXPECT_FALSE(wizard->classScript.IsNull());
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

namespace {

// The names of the files of a folder that are opened or read while it lives, as the kernel
// tells them (the folder itself, listed, has no name).
class FilesOpened {
public:
    explicit FilesOpened(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(fd_, 0);
        EXPECT_GE(
            inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS), 0);
    }
    ~FilesOpened() { close(fd_); }
    FilesOpened(const FilesOpened&) = delete;
    FilesOpened& operator=(const FilesOpened&) = delete;

    QStringList Names() {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                EXPECT_FALSE(event->mask & IN_Q_OVERFLOW);
                if (event->len > 0 && !names_.contains(event->name)) names_ << event->name;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return names_;
    }

private:
    int fd_;
    QStringList names_;
};

}  // namespace

// Class lines may name any number of scripts, of any size: start-up reads none of them, and a
// class with a script still offers it. Here 40 scripts of 63 MB each (sparse, so they take no
// room), half of them links to one file, beside the sample's own.
TEST_F(Startup, StartUpReadsNoScript) {
    InstallSample();
    const QDir rules(QDir(documents_).filePath("QV_Files"));
    const auto sparse = [&rules](const QString& name) {
        QFile f(rules.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(63) << 20));
    };
    sparse("shared.lua");
    QFile classes(rules.filePath("Class_Skills.txt"));
    ASSERT_TRUE(classes.open(QIODevice::Append));
    classes.write("\n#class_skills\n");
    for (int i = 0; i < 40; ++i) {
        const QString name = QString("script%1.lua").arg(i);
        if (i % 2 == 0) {
            sparse(name);
        } else {
            ASSERT_TRUE(QFile::link(rules.filePath("shared.lua"), rules.filePath(name)));
        }
        classes.write(QString("Class%1:\tPerLevel=2\tscriptFile=%2\n").arg(i).arg(name).toUtf8());
    }
    classes.close();

    FilesOpened opened(rules.path());
    App app;
    EXPECT_EQ(Open(app), std::nullopt);
    EXPECT_EQ(dialogs_.messages, std::vector<QString>());
    const QStringList names = opened.Names();
    EXPECT_TRUE(names.contains("Class_Skills.txt")) << names.join(" ").toStdString();
    EXPECT_TRUE(names.filter(".lua").isEmpty()) << names.join(" ").toStdString();
    for (const QString cls : {"Wizard", "Class0", "Class39"}) {
        CharClassPtr data;
        ASSERT_TRUE(CharClasses::GetClassData(cls, data)) << cls.toStdString();
        EXPECT_FALSE(data->classScript.IsNull()) << cls.toStdString();
    }
    const QStringList shown = fw::Split(CharClasses::GetClassList(), ";");
    app.classWindowMain->ClassPopup->SetListIndex(int(shown.indexOf("Class39")));
    EXPECT_TRUE(app.classWindowMain->EditBtn->Enabled());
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
    app.NoteActivated(NewSheet(app, "Aldo").get());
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
        NewSheet(app, name)->Model().AddClass("Wizard", 1);
    }
    const std::shared_ptr<CharacterWdw> aldo = app.mainCW->Registry().Value("Aldo");
    aldo->Model().ReadPoints("Wizard", {{"Craft(Alchemy)", 3}});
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
        for (const charSkillData* pool : {c.Pool("Wizard"), &c.RacePool()}) {
            EXPECT_FALSE(pool->PointsForSkill().HasKey("Craft(Alchemy)"));
            EXPECT_EQ(pool->PointsForSkill().Lookup("Craft(Alchemistry)", -1), 0);
            EXPECT_EQ(pool->PointsForSkill().Lookup("Craft(Glassblowing)", -1), 0);
            EXPECT_EQ(pool->PointsSpent(), 0);
        }
        // Only the character whose points went back has a change to save.
        EXPECT_EQ(c.Changed(), sheet == aldo);
    }
    EXPECT_TRUE(dialogs_.messages.empty());
    app.mainCW->DeleteAllWindows();
}

// A hand-edited sub-skills file: each name the editor would refuse is left out with a message
// naming it and its line, start-up goes on, and the names taken keep their points and Skill
// Focus through a saved document.
TEST_F(Startup, HandEditedSubSkillNamesTheEditorRefusesAreLeftOutAndTheRestKeepTheirPoints) {
    InstallSample();
    const QString path = QDir(documents_).filePath("QV_Files/SubSkills.txt");
    QStringList lines = QString::fromUtf8(testsupport::ReadBytes(fw::FolderItem(path))).split('\n');
    ASSERT_TRUE(lines[2].startsWith("Knowledge:") && lines[3].startsWith("Perform:"));
    lines[2] += "\t'Lore, Old'\t'Deep=Arcane'\t'Old_Tongue'";
    lines[3] += "\t' Lute'\t'Sing '";
    home_.Write("Docs/QV_Files/SubSkills.txt", lines.join('\n'));
    App app;
    ASSERT_EQ(Open(app), std::nullopt);
    const QString rule =
        " is left out: a sub-skill's name may not be empty, be another's of its skill, or hold "
        "a TAB, a line break or any of ; : [ ] , = _ ' ( ) (SubSkills.txt, line ";
    EXPECT_EQ(dialogs_.messages, (std::vector<QString>{
                                     "The sub-skill \"Lore, Old\" of Knowledge" + rule + "3)",
                                     "The sub-skill \"Deep=Arcane\" of Knowledge" + rule + "3)",
                                     "The sub-skill \"Old_Tongue\" of Knowledge" + rule + "3)",
                                     "The sub-skill \"Sing \" of Perform" + rule + "4)",
                                 }));
    EXPECT_EQ(Skills::GetSubSkillList("Knowledge").last(), "The Planes");
    const QStringList perform = Skills::GetSubSkillList("Perform");
    EXPECT_EQ(perform.last(), "Lute");
    EXPECT_EQ(perform.count("Sing"), 1);

    std::shared_ptr<CharacterWdw> bree = NewSheet(app, "Bree");
    Character& c = bree->Model();
    c.AddClass("Bard", 4);
    const QStringList spentOn = {"Knowledge(Arcana)", "Knowledge(The Planes)", "Perform(Lute)",
                                 "Perform(Sing)"};
    for (const QString& skill : spentOn) {
        ASSERT_TRUE(c.SpendPoints(Character::PoolName::Class("Bard"), skill, true, 3).taken)
            << skill.toStdString();
    }
    c.AddFocusSkill("Perform(Lute)");
    c.SetFeatTicked(CharacterFeats::FocusRow("Perform(Lute)"), true);
    const std::int32_t spent = c.Pool("Bard")->PointsSpent();
    EXPECT_EQ(spent, 12);
    const fw::FolderItem file(QDir(documents_).filePath("Bree.tlvc"));
    ASSERT_TRUE(bree->SaveChar(file));
    bree.reset();
    ASSERT_TRUE(app.mainCW->DeleteAllWindows());

    dialogs_.messages.clear();
    app.mainCW->OpenChar(file);
    EXPECT_TRUE(dialogs_.messages.empty());
    const std::shared_ptr<CharacterWdw> opened = app.mainCW->Registry().Value("Bree");
    ASSERT_TRUE(opened);
    const Character& read = opened->Model();
    EXPECT_EQ(read.Pool("Bard")->PointsSpent(), spent);
    for (const QString& skill : spentOn) {
        EXPECT_EQ(read.Pool("Bard")->PointsForSkill().Lookup(skill, -1), 3) << skill.toStdString();
    }
    EXPECT_EQ(read.Feats().GetModiferForSkill("Perform(Lute)"), 3);
    app.mainCW->DeleteAllWindows();
}

// With the sub-skills file refused at any step of its write, a saved edit changes no open
// character (nor the rules): the points stay where they were spent, and the edit stays in the
// editor, which asks before it is dropped. Written at last, it reaches every character.
TEST_F(Startup, ASubSkillEditTheFileRefusesChangesNobody) {
    InstallSample();
    App app;
    ASSERT_EQ(Open(app), std::nullopt);
    auto* window = dynamic_cast<SubSkillWindow*>(Skills::SSWindow().get());
    ASSERT_TRUE(window);
    for (const char* name : {"Aldo", "Brin"}) {
        Character& c = NewSheet(app, name)->Model();
        c.AddClass("Bard", 4);
        ASSERT_TRUE(
            c.SpendPoints(Character::PoolName::Class("Bard"), "Craft(Alchemy)", true, 3).taken);
        c.ClearChanged();
    }
    const QString file = QDir(documents_).filePath("QV_Files/SubSkills.txt");
    const QByteArray before = testsupport::ReadBytes(fw::FolderItem(file));
    const QStringList craft = Skills::GetSubSkillList("Craft");
    const auto unchanged = [&] {
        for (const auto& sheet : app.mainCW->Registry().Values()) {
            SCOPED_TRACE(sheet->GetName().toStdString());
            const Character& c = sheet->Model();
            EXPECT_EQ(c.Pool("Bard")->PointsForSkill().Lookup("Craft(Alchemy)", -1), 3);
            EXPECT_FALSE(c.Pool("Bard")->PointsForSkill().HasKey("Craft(Alchemistry)"));
            EXPECT_EQ(c.Pool("Bard")->PointsSpent(), 3);
            EXPECT_FALSE(c.Changed());
        }
        EXPECT_EQ(Skills::GetSubSkillList("Craft"), craft);
        EXPECT_EQ(testsupport::ReadBytes(fw::FolderItem(file)), before);
        EXPECT_EQ(window->prevMother, "Craft");
        EXPECT_EQ(window->SubSkillList->List(0), "Alchemistry");
        EXPECT_TRUE(window->updated);
    };

    window->SkillList->ClickCell(0, 0);
    window->SubSkillList->TypeInCell(0, 0, "Alchemistry");
    const auto faults = testsupport::EveryWriteFault([] { Skills::WriteSubSkills(); });
    for (const testsupport::WriteFault& fault : faults) {
        SCOPED_TRACE(testsupport::Describe(fault));
        dialogs_.messages.clear();
        {
            const testsupport::FailingWrites failing(fault);
            window->UpdateBtn->Push();
        }
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages[0], "Could not write subskill list to file \"" + file +
                                            "\": " + qt_error_string(fault.error));
        unchanged();
        window->SkillList->ClickCell(1, 0);  // asked, and kept
        unchanged();
    }
    EXPECT_EQ(dialogs_.dialogs.size(), faults.size());

    window->UpdateBtn->Push();
    for (const auto& sheet : app.mainCW->Registry().Values()) {
        const Character& c = sheet->Model();
        EXPECT_FALSE(c.Pool("Bard")->PointsForSkill().HasKey("Craft(Alchemy)"));
        EXPECT_EQ(c.Pool("Bard")->PointsForSkill().Lookup("Craft(Alchemistry)", -1), 0);
        EXPECT_EQ(c.Pool("Bard")->PointsSpent(), 0);
        EXPECT_TRUE(c.Changed());  // its points went back
    }
    for (const auto& sheet : app.mainCW->Registry().Values()) sheet->Model().ClearChanged();
    app.mainCW->DeleteAllWindows();
}

// A craft renamed in the editor stays Artist's choice under its new name, and the character
// asks to be saved when it closes: its document would change.
TEST_F(Startup, ARenamedCraftStaysArtistsChoiceAndTheCharacterAsksToBeSaved) {
    InstallSample();
    App app;
    ASSERT_EQ(Open(app), std::nullopt);
    auto* window = dynamic_cast<SubSkillWindow*>(Skills::SSWindow().get());
    ASSERT_TRUE(window);
    const std::shared_ptr<CharacterWdw> aldo = NewSheet(app, "Aldo");
    const std::shared_ptr<CharacterWdw> brin = NewSheet(app, "Brin");
    aldo->Model().SetFeatSourceShown(FeatMod::GetDataForFeat("Artist")->source, true);
    aldo->Model().SetFeatTicked("Artist", true);
    ASSERT_TRUE(aldo->Model().ChooseArtistSkill("Craft(Painting)"));
    aldo->Model().ClearChanged();
    brin->Model().ClearChanged();

    window->SkillList->ClickCell(0, 0);
    ASSERT_EQ(window->SkillList->List(0), "Craft");
    const int painting =
        static_cast<int>(Skills::GetSubSkillList("Craft").indexOf(QStringLiteral("Painting")));
    ASSERT_GE(painting, 0);
    window->SubSkillList->TypeInCell(painting, 0, "Paintings");
    window->UpdateBtn->Push();

    EXPECT_EQ(aldo->Model().Feats().ArtistSkill(), "Craft(Paintings)");
    EXPECT_EQ(aldo->Model().Feats().GetModiferForSkill("Craft(Paintings)"), 2);
    EXPECT_TRUE(aldo->Model().Changed());
    EXPECT_FALSE(brin->Model().Changed());

    dialogs_.dialogAnswers.push_back(fw::DialogButton::Cancel);
    aldo->Close();
    ASSERT_EQ(dialogs_.dialogs.size(), 1u);
    EXPECT_EQ(dialogs_.dialogs[0].message, "Do you wish to save changes to this character?");
    EXPECT_EQ(app.mainCW->GetCharCount(), 2);
    app.mainCW->Registry().Value("Aldo")->Model().ClearChanged();
    app.mainCW->DeleteAllWindows();
}

// Only a row edited in the editor renames its craft. Renamed, Artist's choice and its +2 and
// the Expert's choice follow it; removed while another craft is added in the same Update, they
// are cleared, not passed on, and the feats sheet asks for Artist's craft again.
TEST_F(Startup, ChoicesFollowARenamedCraftButNotARemovalBesideAnAddition) {
    InstallSample();
    App app;
    ASSERT_EQ(Open(app), std::nullopt);
    auto* window = dynamic_cast<SubSkillWindow*>(Skills::SSWindow().get());
    ASSERT_TRUE(window);
    const std::shared_ptr<CharacterWdw> aldo = NewSheet(app, "Aldo");
    Character& c = aldo->Model();
    c.AddClass("Expert", 1);
    c.SetFeatSourceShown(FeatMod::GetDataForFeat("Artist")->source, true);
    c.SetFeatTicked("Artist", true);
    ASSERT_TRUE(c.ChooseArtistSkill("Craft(Painting)"));
    c.SetExpertSkill("Craft(Painting)", true);
    const auto rowOf = [&](const QString& name) {
        const int row = sheettesting::RowOf(*window->SubSkillList, name);
        EXPECT_GE(row, 0) << name.toStdString();
        return row;
    };
    window->SkillList->ClickCell(0, 0);
    ASSERT_EQ(window->prevMother, "Craft");

    window->SubSkillList->TypeInCell(rowOf("Painting"), 0, "Paintings");
    window->UpdateBtn->Push();
    EXPECT_EQ(c.Feats().ArtistSkill(), "Craft(Paintings)");
    EXPECT_EQ(c.Feats().GetModiferForSkill("Craft(Paintings)"), 2);
    EXPECT_TRUE(c.IsClassSkill("Expert", "Craft(Paintings)"));

    c.ClearChanged();
    window->SubSkillList->ClickCell(rowOf("Paintings"), 0);
    window->RemoveBtn->Push();
    window->NewBtn->Push();
    window->SubSkillList->TypeInCell(window->SubSkillList->LastIndex(), 0, "Glassblowing");
    window->UpdateBtn->Push();
    ASSERT_TRUE(dialogs_.messages.empty());
    ASSERT_EQ(Skills::GetSubSkillList("Craft").last(), "Glassblowing");
    EXPECT_TRUE(c.Feats().ArtistSkill().isEmpty());
    EXPECT_TRUE(c.Feats().ArtistChoiceWanted());
    EXPECT_EQ(c.Feats().GetModiferForSkill("Craft(Glassblowing)"), 0);
    EXPECT_FALSE(c.IsClassSkill("Expert", "Craft(Glassblowing)"));
    EXPECT_FALSE(c.IsClassSkill("Expert", "Craft(Paintings)"));
    EXPECT_TRUE(c.Changed());

    featWdw& feats = aldo->FeatsSheet();
    bool asked = false;
    dialogs_.modalHandlers.push_back([&](fw::Window&) {
        asked = feats.MsgText->Text() == "Select one Craft skill for the +2 feat bonus";
        sheettesting::Choose(*feats.SkillListPop, "Craft(Weaving)");
        feats.CloseBtn->Push();
    });
    aldo->FeatBtn->Push();
    EXPECT_TRUE(asked);
    EXPECT_EQ(c.Feats().ArtistSkill(), "Craft(Weaving)");
    c.ClearChanged();
    app.mainCW->DeleteAllWindows();
}
