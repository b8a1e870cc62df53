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
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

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

// The documents of one hand-over give at most one message, however many there are: one
// document's own message as it is, several documents' together (the first few, and how many
// more); more documents than a hand-over carries are refused whole.
TEST(Application, AHandOverGivesAtMostOneMessage) {
    struct Opener : fw::Application {
        int opened = 0;
        void Event_OpenDocument(const fw::FolderItem& item) override {
            ++opened;
            if (item.Name().startsWith("good")) return;
            fw::MsgBox("Cannot open " + item.Name());
            if (item.Name().startsWith("two")) fw::MsgBox("Second message for " + item.Name());
        }
    };
    const auto named = [](const QString& stem, int n) {
        QStringList paths;
        for (int i = 0; i < n; ++i) paths << QString("/tmp/%1%2.tlvc").arg(stem).arg(i);
        return paths;
    };
    const struct {
        const char* what;
        QStringList paths;
        std::vector<QString> messages;
    } cases[] = {
        {"one good", {"/tmp/good.tlvc"}, {}},
        {"one bad", {"/tmp/bad.tlvc"}, {"Cannot open bad.tlvc"}},
        {"300, 297 bad",
         named("good", 3) + named("bad", 297),
         {"Of the 300 documents, 297 could not be opened, or not in full:\nCannot open bad0.tlvc\n"
          "Cannot open bad1.tlvc\nCannot open bad2.tlvc\nCannot open bad3.tlvc\n"
          "Cannot open bad4.tlvc\n\u2026 and 292 more"}},
        {"two messages of one document",
         named("good", 1) + named("two", 1),
         {"Of the 2 documents, 1 could not be opened, or not in full:\nCannot open two0.tlvc\n"
          "Second message for two0.tlvc"}},
        {"too many",
         named("good", fw::Application::kMostHandedOver + 1),
         {"None of the 1001 documents was opened: at most 1000 can be opened at once."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fw::ScriptedDialogs dialogs;
        Opener app;
        app.SetQuitAfterOpen(true);
        EXPECT_EQ(app.Run(c.paths), 0);
        EXPECT_EQ(dialogs.messages, c.messages);
        EXPECT_EQ(app.opened,
                  c.paths.size() > fw::Application::kMostHandedOver ? 0 : c.paths.size());
    }

    // A path no file can have, as anyone may send it: its message is cut to fit a box, the
    // start and the end kept.
    for (const int n : {1, 2}) {
        SCOPED_TRACE(n);
        fw::ScriptedDialogs dialogs;
        Opener app;
        app.SetQuitAfterOpen(true);
        app.Run(QStringList(n, "/tmp/bad" + QString(4000, u'x') + ".tlvc"));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const QString& message = dialogs.messages.front();
        EXPECT_LE(message.size(), fw::Application::kLongestMessage + 100);
        EXPECT_TRUE(message.contains("Cannot open badxxx"));
        EXPECT_TRUE(message.contains(QString(u'\u2026')));
        EXPECT_TRUE(message.endsWith("xxx.tlvc"));
    }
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

// A long path has nowhere to break: the real boxes wrap it all the same, each no wider than
// the screen, and keep every character of it; a name's markup is shown as it is.
TEST(Dialogs, ABoxWrapsALongPathWithinTheScreen) {
    const QString path = "/home/someone/Documents/<b>" + QString(245, u'a') + ".tlvc";
    const QString text = "Could not save the character to \"" + path + "\": File name too long";
    const auto shownBox = [] {
        if (auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            return modal;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) return box;
        }
        return static_cast<QMessageBox*>(nullptr);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> boxes = {
        {"message", [&] { fw::MsgBox(text); }},
        {"notice", [&] { fw::Notice(text); }},
        {"question",
         [&] {
             fw::MessageDialogSpec spec;
             spec.message = text;
             spec.explanation = path;
             fw::Dialogs().ShowMessageDialog(spec, nullptr);
         }},
    };
    for (const auto& [what, show] : boxes) {
        SCOPED_TRACE(what);
        int widest = 0, screen = 0;
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            QMessageBox* box = shownBox();
            ASSERT_TRUE(box);
            widest = box->minimumSizeHint().width();
            screen = box->screen()->availableGeometry().width();
            shown = box->text();
            format = box->textFormat();
            box->done(0);
        });
        show();
        QTest::qWait(0);
        EXPECT_GT(screen, 0);
        EXPECT_LE(widest, screen);
        EXPECT_EQ(shown.remove(QChar(0x200B)), text);
        EXPECT_EQ(format, Qt::PlainText);
    }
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

namespace {

// The windows raised, in order.
class RaiseOrder : public QObject {
public:
    RaiseOrder() { QCoreApplication::instance()->installEventFilter(this); }
    ~RaiseOrder() override { QCoreApplication::instance()->removeEventFilter(this); }
    std::vector<const QWidget*> raised;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::ZOrderChange && w && w->isWindow()) raised.push_back(w);
        return false;
    }
};

}  // namespace

// Palettes and drawers stay above every other window. Each modal window, the program's own and
// the message and file dialogs, stands above them while it holds the keyboard, also when one
// is shown meanwhile, and a sheet stands over its own window.
TEST(Dialogs, EveryModalWindowStandsAboveThePalettesAndDrawers) {
    fw::Application app;
    fw::Window document(fw::WindowKind::Document, "Bob");
    fw::Window drawer(fw::WindowKind::Floating, "Skills : Bob");
    fw::Window rename(fw::WindowKind::Modal, "New Name");
    fw::Window feats(fw::WindowKind::Sheet, "Feats");
    for (fw::Window* w : {&document, &drawer, &rename, &feats}) w->Resize(200, 100);
    document.Show();
    drawer.Show();
    ASSERT_TRUE(drawer.Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    fw::MessageDialogSpec question;
    question.message = "A Character with the name 'Bob' already exists";
    question.cancelVisible = true;
    fw::FileDialogSpec file;
    file.title = "Open Character";
    const struct {
        const char* what;
        std::function<void()> show;
        const fw::Window* parent;
    } cases[] = {
        {"a modal window", [&] { rename.ShowModal(); }, nullptr},
        {"a sheet", [&] { feats.ShowModalWithin(document); }, &document},
        {"a message", [] { fw::MsgBox("Could not create new character"); }, nullptr},
        {"a message dialog", [&] { fw::Dialogs().ShowMessageDialog(question, nullptr); }, nullptr},
        {"a prompt over a window", [&] { fw::Dialogs().ShowMessageDialog(question, &document); },
         &document},
        {"an open dialog", [&] { fw::Dialogs().ShowOpenDialog(file); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool shown = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_TRUE(modal);
            shown = true;
            EXPECT_TRUE(modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            if (c.parent) {
                EXPECT_EQ(modal->windowModality(), Qt::WindowModal);
                ASSERT_TRUE(modal->windowHandle());
                EXPECT_EQ(modal->windowHandle()->transientParent(),
                          c.parent->Widget()->windowHandle());
            } else {
                // The program's other drawer or palette, shown while it waits.
                RaiseOrder order;
                drawer.Show();
                ASSERT_FALSE(order.raised.empty());
                EXPECT_EQ(order.raised.back(), modal);
            }
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            } else {
                modal->hide();
            }
        });
        c.show();
        EXPECT_TRUE(shown);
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
