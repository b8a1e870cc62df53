#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/aboutwdw.h"
#include "app/app.h"
#include "app/prefswdw.h"
#include "app/renamewindow.h"
#include "fw/buttons.h"
#include "fw/textcontrols.h"
#include "fwcore/dialogs.h"

namespace {

QString Selected(fw::EditField* field) {
    return static_cast<QLineEdit*>(field->Widget())->selectedText();
}

}  // namespace

// The dialog judges names as the strip registers them: without blanks, on one line.
TEST(RenameWindow, OffersOnlyNamesThatAreFree) {
    fw::ScriptedDialogs dialogs;
    RenameWindow::Names open;
    open.SetValue("Bob", nullptr);
    open.SetValue("BobSmith", nullptr);
    RenameWindow w("Bob", "Bob 3", open);
    EXPECT_EQ(w.Title(), "New Name");
    EXPECT_EQ(w.origNameStatic->Text(), "Original Name : Bob");
    // The proposal is the name the registry will hold.
    EXPECT_EQ(w.newNameEdit->Text(), "Bob3");
    EXPECT_EQ(Selected(w.newNameEdit), "Bob3");

    struct Case {
        const char* text;
        bool enabled;
    } cases[] = {
        {"Bob3", true},       {"Bob 3", true},      {"bob", false},     {"BOB", false},
        {"bobs", true},       {"", false},          {"   ", false},     {" Bob", false},
        {"Bob Smith", false}, {"bob smith", false}, {"Bob\nby", false}, {"Bob\r", false},
    };
    for (const Case& c : cases) {
        w.newNameEdit->SetText(c.text);
        EXPECT_EQ(w.newNameBtn->Enabled(), c.enabled) << "[" << c.text << "]";
    }
    // Reached all the same, the button refuses such a name with a beep.
    w.newNameEdit->SetText("Bob\nby");
    w.Show();
    w.newNameBtn->Action();
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_TRUE(w.Visible());
}

TEST(RenameWindow, AProposalThatIsTakenStartsDisabledAndOnlyTheButtonEndsIt) {
    fw::ScriptedDialogs dialogs;
    RenameWindow::Names open;
    open.SetValue("Bob3", nullptr);
    RenameWindow w("Bob", "Bob 3", open);
    EXPECT_FALSE(w.newNameBtn->Enabled());

    dialogs.modalHandlers.push_back([&](fw::Window& shown) {
        EXPECT_FALSE(shown.Close());  // the frame cannot end it
        EXPECT_TRUE(shown.Visible());
        w.newNameEdit->SetText("Rob Ert");
        w.newNameBtn->Push();
        EXPECT_FALSE(shown.Visible());
    });
    w.ShowModal();
    EXPECT_EQ(w.NewName(), "RobErt");
}

TEST(AboutAndPrefs, HideWhenClosedAndCloseWithTheApplication) {
    App app;
    AboutWdw about;
    PrefsWdw prefs;
    EXPECT_EQ(about.Title(), "Orvemar");
    EXPECT_FALSE(about.Visible());
    about.Show();
    EXPECT_FALSE(about.Close());
    EXPECT_FALSE(about.Visible());
    about.Show();
    EXPECT_TRUE(about.Visible());
    EXPECT_EQ(&AppIconv2(), &AppIconv2());
    EXPECT_FALSE(AppIconv2().isNull());

    EXPECT_TRUE(prefs.colourCheck->Value());
    EXPECT_FALSE(prefs.colourCheck->Enabled());
    EXPECT_EQ(prefs.colourCheck->Caption(), "Use Colour");

    EXPECT_THROW(app.Quit(0), fw::QuitRequested);
    EXPECT_TRUE(about.IsClosed());
    EXPECT_TRUE(prefs.IsClosed());
}

// Escape does what the close box does: the window hides, and comes back as it was.
TEST(AboutAndPrefs, EscapeHidesThem) {
    App app;
    AboutWdw about;
    PrefsWdw prefs;
    for (fw::Window* w : std::initializer_list<fw::Window*>{&about, &prefs}) {
        SCOPED_TRACE(w->Title().toStdString());
        w->Activate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->Widget()));
        QTest::keyClick(w->Widget(), Qt::Key_Escape);
        EXPECT_FALSE(w->Visible());
        EXPECT_FALSE(w->IsClosed());
        w->Show();
        EXPECT_TRUE(w->Visible());
    }
}

TEST(AboutAndPrefs, TheAboutTextIsCentredInTheLayoutsPointSizes) {
    AboutWdw about;
    const double standard = QApplication::font().pointSizeF();
    const struct {
        const char* name;
        int compared;  // to the standard size
    } cases[] = {{"StaticText1", 1}, {"StaticText2", 0}, {"StaticText3", -1}};
    for (const auto& c : cases) {
        const auto* label = static_cast<const QLabel*>(about.FindControl(c.name)->Widget());
        const double size = label->font().pointSizeF();
        EXPECT_EQ((size > standard) - (size < standard), c.compared) << c.name;
        EXPECT_EQ(label->alignment(), Qt::AlignHCenter | Qt::AlignTop) << c.name;
    }
    EXPECT_TRUE(static_cast<const QLabel*>(about.FindControl("StaticText3")->Widget())->wordWrap());
}
