#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "fw/application.h"
#include "fw/window.h"
#include "fwcore/dialogs.h"
#include "fwcore/guard.h"
#include "testsupport.h"

namespace {

class HidingWindow : public fw::Window {
public:
    HidingWindow() : fw::Window(fw::WindowKind::Floating, "Palette") {}
    int closes = 0;

protected:
    bool Event_CancelClose(bool appQuitting) override {
        if (appQuitting) return false;
        Hide();
        return true;
    }
    void Event_Close() override { ++closes; }
};

class RefusingWindow : public fw::Window {
public:
    RefusingWindow() : fw::Window(fw::WindowKind::Document, "Doc") {}
    bool refuse = true;

protected:
    bool Event_CancelClose(bool) override { return refuse; }
};

}  // namespace

TEST(Application, QuitClosesEveryWindowAndRecordsTheStatus) {
    fw::Application app;
    HidingWindow palette;
    palette.Show();
    EXPECT_FALSE(palette.Close());  // the user's close only hides it
    EXPECT_FALSE(palette.Visible());
    EXPECT_FALSE(palette.IsClosed());
    EXPECT_EQ(palette.closes, 0);

    EXPECT_THROW(app.Quit(3), fw::QuitRequested);
    EXPECT_EQ(app.QuitStatus(), 3);
    EXPECT_TRUE(palette.IsClosed());
    EXPECT_EQ(palette.closes, 1);
    EXPECT_TRUE(app.Windows().empty());
}

TEST(Application, AWindowThatRefusesStopsTheQuit) {
    fw::Application app;
    RefusingWindow doc;
    app.Quit(0);  // returns: the quit was called off
    EXPECT_FALSE(app.QuitStatus().has_value());
    EXPECT_FALSE(app.Quitting());
    EXPECT_FALSE(doc.IsClosed());
    doc.refuse = false;
    EXPECT_THROW(app.Quit(0), fw::QuitRequested);
    EXPECT_TRUE(doc.IsClosed());
}

TEST(Application, RunDeliversOpenThenDocumentsAndReturnsTheQuitStatus) {
    struct Recorder : fw::Application {
        QStringList events;
        void Event_Open() override { events << "open"; }
        void Event_OpenDocument(const fw::FolderItem& item) override {
            events << item.Name();
            if (item.Name() == "b.tlvc") Quit(7);
        }
    } app;
    EXPECT_EQ(app.Run({"/tmp/a.tlvc", "/tmp/b.tlvc", "/tmp/c.tlvc"}), 7);
    EXPECT_EQ(app.events, (QStringList{"open", "a.tlvc", "b.tlvc"}));
}

TEST(Application, QuitAfterOpenEndsTheRunOnceTheWindowsAreUp) {
    struct Opener : fw::Application {
        std::unique_ptr<HidingWindow> palette;
        QStringList events;
        void Event_Open() override {
            palette = std::make_unique<HidingWindow>();
            palette->Show();
            events << "open";
        }
        void Event_OpenDocument(const fw::FolderItem& item) override { events << item.Name(); }
    } app;
    app.SetQuitAfterOpen(true);
    EXPECT_EQ(app.Run({"/tmp/a.tlvc"}), 0);
    EXPECT_EQ(app.events, (QStringList{"open", "a.tlvc"}));
    EXPECT_EQ(app.palette->closes, 1);  // closed as a quit closes it
}

// A start-up that raises ends the run with status 1, its windows closed and its instance
// socket gone, instead of leaving a program without windows that later launches hand to.
TEST(Application, AStartUpThatRaisesEndsTheRunWithStatusOne) {
    testsupport::TempFolder dir;
    struct Failing : fw::Application {
        std::unique_ptr<HidingWindow> palette;
        void Event_Open() override {
            palette = std::make_unique<HidingWindow>();
            palette->Show();
            throw std::bad_alloc();
        }
    } app;
    app.SetInstanceName(dir.Path() + "/instance");
    QObject timer;
    QTimer::singleShot(20000, &timer, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(app.Run({"/tmp/a.tlvc"}), 1);
    EXPECT_EQ(app.palette->closes, 1);
    EXPECT_FALSE(QFileInfo::exists(dir.Path() + "/instance"));
}

namespace {

QStringList g_warnings;

void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) g_warnings << message;
}

}  // namespace

TEST(Application, HandlerBoundaryDropsAndLogsExceptions) {
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
    bool after = false;
    fw::Guard("FileSave", [] { throw fw::KeyNotFoundException("no key Bob"); });
    fw::Guard([] { throw 42; });
    fw::Guard([] { throw fw::QuitRequested(0); });  // a quit that went ahead is no fault
    fw::Guard([&] { after = true; });
    qInstallMessageHandler(previous);

    EXPECT_TRUE(after);
    ASSERT_EQ(g_warnings.size(), 2) << g_warnings.join('\n').toStdString();
    EXPECT_TRUE(g_warnings[0].contains("FileSave")) << g_warnings[0].toStdString();
    EXPECT_TRUE(g_warnings[0].contains("no key Bob")) << g_warnings[0].toStdString();
    // Unnamed, the log names the function and line that guarded the handler.
    EXPECT_TRUE(g_warnings[1].contains("HandlerBoundaryDropsAndLogsExceptions"))
        << g_warnings[1].toStdString();
    EXPECT_TRUE(g_warnings[1].contains("application_test.cpp:")) << g_warnings[1].toStdString();
}

TEST(Dialogs, ScriptedSeamRecordsAndAnswers) {
    fw::ScriptedDialogs dialogs;
    fw::MsgBox("hello");
    dialogs.dialogAnswers.push_back(fw::DialogButton::Alternate);
    fw::MessageDialogSpec spec;
    spec.message = "Save?";
    spec.cancelVisible = true;
    EXPECT_EQ(fw::Dialogs().ShowMessageDialog(spec, nullptr), fw::DialogButton::Alternate);
    EXPECT_EQ(fw::Dialogs().ShowMessageDialog(spec, nullptr), fw::DialogButton::Cancel);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "hello");
    EXPECT_EQ(dialogs.dialogs.size(), 2u);
}

TEST(Dialogs, ModalWindowReturnsWhenHidden) {
    fw::ScriptedDialogs dialogs;
    fw::Window parent(fw::WindowKind::Document, "Parent");
    fw::Window sheet(fw::WindowKind::Sheet, "Sheet");
    bool sawVisible = false;
    dialogs.modalHandlers.push_back([&](fw::Window& w) { sawVisible = w.Visible(); });
    sheet.ShowModalWithin(parent);
    EXPECT_TRUE(sawVisible);
    EXPECT_FALSE(sheet.Visible());
    ASSERT_EQ(dialogs.modalParents.size(), 1u);
    EXPECT_EQ(dialogs.modalParents[0], &parent);
}

// The real message box: each button answers as itself, and Escape and the close box choose
// the cancel button, or the action when there is none.
TEST(Dialogs, EachButtonAnswersAndEscapeChoosesCancel) {
    fw::MessageDialogSpec spec;
    spec.message = "Do you wish to save changes to this character?";
    spec.actionCaption = "Save";
    spec.alternateCaption = "Save As...";
    spec.alternateVisible = true;
    spec.discardCaption = "Don't Save";
    spec.discardVisible = true;
    spec.cancelVisible = true;
    const struct {
        const char* press;  // a button's caption, or "" for Escape
        fw::DialogButton answer;
    } cases[] = {
        {"Save", fw::DialogButton::Action},
        {"Save As...", fw::DialogButton::Alternate},
        {"Don't Save", fw::DialogButton::Discard},
        {"Cancel", fw::DialogButton::Cancel},
        {"", fw::DialogButton::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            if (QString(c.press).isEmpty()) QTest::keyClick(box, Qt::Key_Escape);
            for (QAbstractButton* b : box->buttons()) {
                if (box->isVisible() && b->text() == c.press) b->click();
            }
        });
        EXPECT_EQ(fw::Dialogs().ShowMessageDialog(spec, nullptr), c.answer);
    }

    // Without a cancel button Escape chooses the action, as the close box does.
    spec.alternateVisible = false;
    spec.cancelVisible = false;
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        QTest::keyClick(box, Qt::Key_Escape);
        for (QAbstractButton* b : box->buttons()) {
            if (box->isVisible() && b->text() == "Don't Save") b->click();  // Escape did nothing
        }
    });
    EXPECT_EQ(fw::Dialogs().ShowMessageDialog(spec, nullptr), fw::DialogButton::Action);
}

// The real file dialogs keep the platform's labels ("File name:", "Look in:"): the prompt is
// their title.
TEST(Dialogs, AFileDialogsPromptIsItsTitle) {
    const QFileDialog plain;
    const QFileDialog::DialogLabel labels[] = {QFileDialog::LookIn, QFileDialog::FileName,
                                               QFileDialog::FileType, QFileDialog::Reject};
    fw::FileDialogSpec spec;
    spec.title = "Save Character";
    spec.prompt = "Select a directory to save the character in";
    spec.filters = {{"TallivarChar", {"*.tlvc"}}};
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save);
        QString title;
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            title = dialog->windowTitle();
            for (const auto label : labels) shown << dialog->labelText(label);
            dialog->reject();
        });
        const fw::FolderItem chosen =
            save ? fw::Dialogs().ShowSaveDialog(spec, nullptr) : fw::Dialogs().ShowOpenDialog(spec);
        EXPECT_TRUE(chosen.IsNull());
        EXPECT_EQ(title, spec.prompt);
        QStringList platform;
        for (const auto label : labels) platform << plain.labelText(label);
        EXPECT_EQ(shown, platform);
    }
}

namespace {

// The box of a running script that is up, with or without an answer field.
QDialog* ShownScriptBox(bool field) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QDialog*>(w);
        if (box && box->isVisible() && (box->findChild<QLineEdit*>() != nullptr) == field)
            return box;
    }
    return nullptr;
}

std::string Place(const QRect& r) {
    return QString("%1x%2 at %3,%4")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x())
        .arg(r.y())
        .toStdString();
}

// The text a script's box shows, as plain text: a script's text is never markup.
QString ShownText(QDialog* box) {
    const auto* text = box->findChild<QPlainTextEdit*>();
    return text ? text->toPlainText() : "(no text)";
}

void Press(QDialog* box, const QString& caption) {
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (b->text().remove('&') == caption) b->click();
}

}  // namespace

// The real box of a running script blocks no window, so that Quit stays at hand; Escape goes
// on with the script, Stop Script stops it, and the program can take the box down.
TEST(Dialogs, AScriptBoxBlocksNothingAndOffersStopScript) {
    const std::vector<std::function<void(QDialog*)>> answers = {
        [](QDialog* box) { QTest::keyClick(box, Qt::Key_Escape); },
        [](QDialog* box) { Press(box, "Stop Script"); },
        [](QDialog*) { fw::CloseScriptMsgBoxes(); },
        [](QDialog* box) { QTest::keyClick(box, Qt::Key_Return); },
    };
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(i);
        QStringList buttons;
        bool modal = true;
        QTimer::singleShot(0, [&] {
            QDialog* box = ShownScriptBox(false);
            ASSERT_TRUE(box);
            EXPECT_EQ(ShownText(box), "print");
            modal = QApplication::activeModalWidget() != nullptr;
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                buttons << b->text().remove('&');
            answers[i](box);
        });
        EXPECT_EQ(fw::ScriptMsgBox("print"), i == 1);
        EXPECT_FALSE(modal);
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{"OK", "Stop Script"}));
        EXPECT_FALSE(ShownScriptBox(false));
    }
}

// However much a script shows (64 KB of line breaks, or one word of 64 KB), its box fits the
// screen: the text scrolls, and OK and Stop Script stay on the screen.
TEST(Dialogs, AScriptBoxFitsTheScreenWhateverItShows) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString& text : {QString(65536, '\n'), QString(65536, 'x')}) {
        for (const bool input : {false, true}) {
            SCOPED_TRACE(testing::Message() << text.left(1).toStdString() << " input " << input);
            int buttons = 0;
            QTimer::singleShot(0, [&] {
                QDialog* box = ShownScriptBox(input);
                ASSERT_TRUE(box);
                EXPECT_TRUE(screen.contains(box->frameGeometry())) << Place(box->frameGeometry());
                for (QWidget* w : box->findChildren<QWidget*>()) {
                    if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w))
                        continue;
                    ++buttons;
                    const QRect place(w->mapToGlobal(QPoint(0, 0)), w->size());
                    EXPECT_TRUE(w->isVisible());
                    EXPECT_TRUE(box->geometry().contains(place)) << Place(place);
                    EXPECT_TRUE(screen.contains(place)) << Place(place);
                }
                EXPECT_EQ(ShownText(box), text);  // the rest scrolls
                Press(box, "Stop Script");
            });
            if (input) {
                EXPECT_EQ(fw::ScriptInputBox(text), std::nullopt);
            } else {
                EXPECT_TRUE(fw::ScriptMsgBox(text));
            }
            EXPECT_EQ(buttons, input ? 3 : 2);
        }
    }
}

// The real input box of a running script shows the prompt as it is, blocks no window, and
// gives back what was typed: "" when dismissed or taken down, none for Stop Script.
TEST(Dialogs, AScriptInputBoxGivesWhatWasTyped) {
    const struct {
        const char* what;
        std::function<void(QDialog*)> answer;
        std::optional<QString> typed;
    } cases[] = {
        {"OK", [](QDialog* box) { Press(box, "OK"); }, "Evocation"},
        {"Return",
         [](QDialog* box) { QTest::keyClick(box->findChild<QLineEdit*>(), Qt::Key_Return); },
         "Evocation"},
        {"Escape", [](QDialog* box) { QTest::keyClick(box, Qt::Key_Escape); }, ""},
        {"taken down", [](QDialog*) { fw::CloseScriptMsgBoxes(); }, ""},
        {"Stop Script", [](QDialog* box) { Press(box, "Stop Script"); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString prompt;
        bool modal = true;
        QTimer::singleShot(0, [&] {
            QDialog* box = ShownScriptBox(true);
            ASSERT_TRUE(box);
            prompt = ShownText(box);
            modal = QApplication::activeModalWidget() != nullptr;
            box->findChild<QLineEdit*>()->setText("Evocation");
            c.answer(box);
        });
        EXPECT_EQ(fw::ScriptInputBox("<b>Which school?</b>"), c.typed);
        EXPECT_EQ(prompt, "<b>Which school?</b>");
        EXPECT_FALSE(modal);
        EXPECT_FALSE(ShownScriptBox(true));
    }
}

TEST(Dialogs, HeldMessagesWaitOnTheirOwnThread) {
    fw::ScriptedDialogs dialogs;
    QStringList away;
    {
        const fw::HeldMessages held;
        fw::MsgBox("one");
        std::thread([&away] {
            const fw::HeldMessages heldThere;
            fw::MsgBox("there");
            away = heldThere.Texts();
        }).join();
        {
            const fw::HeldMessages inner;
            fw::MsgBox("two");
            EXPECT_EQ(inner.Texts(), QStringList{"two"});
        }
        fw::MsgBox("three");
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(held.Texts(), (QStringList{"one", "three"}));
        fw::HeldMessages::Show(away);  // still held: shows nothing yet
        EXPECT_EQ(held.Texts(), (QStringList{"one", "three", "there"}));
    }
    fw::HeldMessages::Show({"four", "five"});
    EXPECT_EQ(dialogs.messages, (std::vector<QString>{"four", "five"}));
}
