#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include "app/app.h"
#include "app/charlistwindow.h"
#include "apptesting.h"
#include "fw/buttons.h"
#include "fw/menus.h"
#include "fw/popups.h"
#include "fwcore/dialogs.h"
#include "sheet/characterwdw.h"
#include "sheet/classwindow.h"
#include "testsupport.h"

namespace {

struct ItemCase {
    const char* name;
    const char* caption;
    const char* shortcut;  // as Qt writes it
    bool enabledWithNone;
    bool enabledWithOne;
};

// Without a character sheet in front: Save and Close have no handler then.
const ItemCase kItems[] = {
    {"FileNewCharacter", "New Character", "Ctrl+N", true, true},
    {"FileOpenCharacter", "Open Character", "Ctrl+O", true, true},
    {"FileClose", "Close", "Ctrl+W", false, false},
    {"FileSave", "Save", "Ctrl+S", false, false},
    {"FileSaveAs", "Save As...", "Ctrl+Alt+S", false, true},
    {"FileSaveAll", "Save All", "Ctrl+Shift+S", false, true},
    {"FilePreferences", "Preferences", "Ctrl+,", true, true},
    {"FileAboutTallivar", "About Tallivar...", "", true, true},
    {"FileQuit", "Quit", "Ctrl+Q", true, true},
    {"EditUndo", "&Undo", "Ctrl+Z", false, false},
    {"EditCut", "Cu&t", "Ctrl+X", false, false},
    {"EditCopy", "&Copy", "Ctrl+C", false, false},
    {"EditPaste", "&Paste", "Ctrl+V", false, false},
    {"EditClear", "Clear", "", false, false},
    {"WindowSkillWindow", "Skill Window", "Ctrl+1", true, true},
    {"WindowClassWindow", "Classes", "Ctrl+2", true, true},
    {"WindowFeatWindow", "Feats", "Ctrl+3", true, true},
    {"WindowSubSkills", "SubSkills", "Ctrl+4", true, true},
    {"WindowCharItem", "Char Windows", "", false, false},
    {"SkillsNewSubSkill", "New SubSkill", "Ctrl+L", false, false},
    {"SkillsUpdate", "Update", "Ctrl+U", false, false},
    {"SkillsAutoUpdate", "Auto Update", "Ctrl+Shift+U", false, false},
};

}  // namespace

TEST(AppMenus, EveryItemWithItsCaptionShortcutAndEnabling) {
    fw::ScriptedDialogs dialogs;
    App app;
    app.mainCW = std::make_shared<CharListWindow>();
    fw::MenuBar* bar = fw::TheMenuBar();
    ASSERT_TRUE(bar);

    bar->EnableItems();
    for (const ItemCase& c : kItems) {
        fw::MenuItem* item = bar->Item(c.name);
        ASSERT_TRUE(item) << c.name;
        EXPECT_EQ(item->Text(), c.caption) << c.name;
        EXPECT_EQ(item->Shortcut().toString(), c.shortcut) << c.name;
        EXPECT_EQ(item->Enabled(), c.enabledWithNone) << c.name << " with no character";
    }

    app.mainCW->charListCombo->SetText("Aldo");
    app.mainCW->newBtn->Push();
    ASSERT_EQ(app.mainCW->GetCharCount(), 1);
    ASSERT_EQ(app.ActiveDocument(), nullptr);
    bar->EnableItems();
    for (const ItemCase& c : kItems) {
        EXPECT_EQ(bar->Item(c.name)->Enabled(), c.enabledWithOne)
            << c.name << " with one character";
    }
}

TEST(AppMenus, OpenCharacterCancelledDoesNothingAndIsHandled) {
    const testsupport::TempFolder home;
    QDir(home.Path()).mkdir("Documents");
    const testsupport::ScopedEnv env({{"HOME", home.Path()}, {"XDG_CONFIG_HOME", home.Path()}});
    fw::ScriptedDialogs dialogs;
    App app;
    EXPECT_TRUE(app.FileOpenCharacter_MenuAction());
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    const fw::FileDialogSpec& spec = dialogs.fileDialogs[0];
    EXPECT_EQ(spec.title, "Open Character");
    EXPECT_EQ(spec.prompt, "Select Character to open");
    EXPECT_EQ(spec.initialFolder, home.Folder().Child("Documents"));
    ASSERT_EQ(spec.filters.size(), 2u);
    EXPECT_EQ(spec.filters[0].name, "TallivarChar");
    EXPECT_EQ(spec.filters[0].patterns, QStringList{"*.tlvc"});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(AppMenus, AMissingDocumentsFolderIsReportedAtTheOpenDialog) {
    const testsupport::TempFolder home;
    const testsupport::ScopedEnv env({{"HOME", home.Path()}, {"XDG_CONFIG_HOME", home.Path()}});
    fw::ScriptedDialogs dialogs;
    App app;
    EXPECT_TRUE(app.FileOpenCharacter_MenuAction());
    EXPECT_EQ(dialogs.messages,
              std::vector<QString>{"The Documents folder is missing; choose the character from "
                                   "another folder."});
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_TRUE(dialogs.fileDialogs[0].initialFolder.IsNull());
}

TEST(AppMenus, NewCharacterOnlyProposesANameAndShortcutsReachTheApplication) {
    fw::ScriptedDialogs dialogs;
    App app;
    app.mainCW = std::make_shared<CharListWindow>();
    EXPECT_TRUE(fw::TheMenuBar()->Choose("FileNewCharacter") == false);
    EXPECT_EQ(app.mainCW->GetCharCount(), 0);
    EXPECT_EQ(app.mainCW->charListCombo->Text(), "Name 0");
    fw::TheMenuBar()->Choose("FileNewCharacter");
    EXPECT_EQ(app.mainCW->charListCombo->Text(), "Name 1");
}

namespace {

using ClassesPalette = apptesting::CharListTest;

}  // namespace

// Ctrl+2 (Window > Classes) from a sheet brings the palette forward with the keyboard, so that
// a class can be added without the mouse.
TEST_F(ClassesPalette, CtrlTwoGivesThePaletteTheKeyboard) {
    app.classWindowMain = std::make_shared<ClassWindow>();
    app.classWindowMain->Show();  // as start-up shows it
    New("Aldo");
    CharacterWdw& sheet = *list->Registry().Value("Aldo");
    sheet.Activate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.Widget()));
    ASSERT_TRUE(app.classWindowMain->ClassPopup->Enabled());  // bound to Aldo

    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : sheet.Widget(), Qt::Key_2, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.classWindowMain->Widget()));
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->window(), app.classWindowMain->Widget());
}
