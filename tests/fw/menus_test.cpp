#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "fw/application.h"
#include "fw/menus.h"
#include "fw/textcontrols.h"
#include "fw/window.h"

using namespace fw;

namespace {

struct Doc : Window {
    explicit Doc(const QString& title) : Window(WindowKind::Document, title) { Resize(200, 100); }
    bool saveEnabled = false;
    void Event_EnableMenuItems() override {
        TheMenuBar()->Item("FileSave")->SetEnabled(saveEnabled);
    }
};

class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        SetTheMenuBar(&bar);
        bar.AddMenu("FileMenu", "&File");
        bar.AddItem("FileMenu", "FileNewCharacter", "New Character", "Cmd+N");
        bar.AddItem("FileMenu", "FileSave", "Save", "Cmd+S");
        bar.AddItem("FileMenu", "UntitledItem", "-");
        bar.AddItem("FileMenu", "FileSaveAs", "Save As...", "Cmd+Option+S");
        bar.AddMenu("EditMenu", "&Edit");
        bar.AddItem("EditMenu", "EditCopy", "&Copy", "Cmd+C");
        bar.AddMenu("WindowMenu", "Window");
        bar.AddItem("WindowMenu", "WindowCharItem", "Char Windows", "", false, 0);
        app.BindMenuHandler("FileNewCharacter", [this](int) {
            calls << "app:new";
            return false;
        });
        app.BindMenuHandler("WindowCharItem", [this](int i) {
            calls << QString("app:char%1").arg(i);
            return false;
        });
    }
    void TearDown() override { SetTheMenuBar(nullptr); }

    Application app;
    MenuBar bar;
    QStringList calls;
};

}  // namespace

TEST_F(Menus, ItemsByNameWithTheirShortcuts) {
    EXPECT_EQ(bar.Item("filesave")->Text(), "Save");
    EXPECT_EQ(bar.Item("FileSave")->Shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(bar.Item("FileSaveAs")->Shortcut(), QKeySequence("Ctrl+Alt+S"));
    EXPECT_EQ(bar.Item("EditCopy")->Text(), "&Copy");
    EXPECT_EQ(bar.Item("Nothing"), nullptr);

    MenuItem* a = bar.InstallClone("WindowCharItem", "Aragorn");
    MenuItem* b = bar.InstallClone("WindowCharItem", "Boromir");
    EXPECT_EQ(a->Index(), 1);
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(bar.Item("WindowCharItem", 2)->Text(), "Boromir");
    bar.RemoveItem(a);
    MenuItem* c = bar.InstallClone("WindowCharItem", "Cel & Co");
    EXPECT_EQ(c->Index(), 3);
    EXPECT_EQ(c->Text(), "Cel & Co");  // a name, not an access key
    EXPECT_EQ(c->Action()->text(), "Cel && Co");
    EXPECT_EQ(bar.Item("WindowCharItem")->Index(), 0);
}

TEST_F(Menus, EnablingFollowsHandlersThenTheEnablingEvents) {
    Doc doc("Doc");
    bar.EnableItems();
    EXPECT_TRUE(bar.Item("FileNewCharacter")->Enabled());
    EXPECT_FALSE(bar.Item("FileSave")->Enabled());           // no handler anywhere
    EXPECT_FALSE(bar.Item("WindowCharItem", 0)->Enabled());  // not automatic

    doc.BindMenuHandler("FileSave", [this](int) {
        calls << "doc:save";
        return true;
    });
    app.NoteActivated(&doc);
    doc.saveEnabled = true;
    bar.EnableItems();
    EXPECT_TRUE(bar.Item("FileSave")->Enabled());
    doc.saveEnabled = false;
    EXPECT_FALSE(bar.Choose("FileSave"));
    EXPECT_TRUE(calls.isEmpty());
    doc.saveEnabled = true;
    EXPECT_TRUE(bar.Choose("FileSave"));
    EXPECT_EQ(calls, QStringList{"doc:save"});
}

TEST_F(Menus, CommandsGoToTheActiveDocumentElseTheApplication) {
    Doc one("One"), two("Two");
    one.BindMenuHandler("FileNewCharacter", [this](int) {
        calls << "one:new";
        return true;
    });
    bar.Dispatch("FileNewCharacter");
    app.NoteActivated(&one);
    bar.Dispatch("FileNewCharacter");
    app.NoteActivated(&two);
    bar.Dispatch("FileNewCharacter");
    bar.Dispatch("WindowCharItem", 3);
    EXPECT_EQ(calls, (QStringList{"app:new", "one:new", "app:new", "app:char3"}));

    // A floating window never counts as the document in front.
    Window palette(WindowKind::Floating, "Palette");
    app.NoteActivated(&palette);
    EXPECT_EQ(app.ActiveDocument(), &two);
}

TEST_F(Menus, ShortcutsWorkFromEveryWindowAndLeaveTextKeysAlone) {
    Window strip(WindowKind::Floating, "Strip");
    strip.Resize(300, 40);
    auto* field = strip.Make<EditField>("Name", "Gimli");
    strip.Show();
    QTest::keyClick(field->Widget(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList{"app:new"});

    // Ctrl+C has no handler: the field copies as usual and nothing is dispatched.
    auto* line = static_cast<QLineEdit*>(field->Widget());
    line->selectAll();
    QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(calls, QStringList{"app:new"});
    EXPECT_TRUE(bar.Item("EditCopy") != nullptr);
}

TEST_F(Menus, EveryMainWindowShowsTheSameMenus) {
    Doc one("One"), two("Two");
    bar.Install(one);
    bar.Install(two);
    ASSERT_TRUE(one.MenuBar());
    EXPECT_EQ(one.MenuBar()->actions().size(), 3);
    EXPECT_EQ(one.MenuBar()->actions()[0]->menu(), two.MenuBar()->actions()[0]->menu());
    // Controls keep their places below the bar.
    EXPECT_EQ(one.Height(), 100);
}
