#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "app/app.h"
#include "app/charlistwindow.h"
#include "charactermodel/samplerules.h"
#include "fw/application.h"
#include "fw/instancechannel.h"
#include "fwcore/dialogs.h"
#include "fwcore/files.h"
#include "fwcore/guard.h"
#include "sheet/characterwdw.h"
#include "testsupport.h"

namespace {

// The program running, as far as the hand-over goes: it starts the real program a second
// time with documents, and records the documents that reach it.
// A second launch of the real program.
struct SecondLaunch {
    QStringList arguments;  // as DecodeFileName gives names: a name's bytes are kept
    QString workingFolder;
    QProcessEnvironment environment;
    QProcess second;

    // Through the shell, which hands on each argument's bytes as they are (QProcess would
    // make them UTF-8): each is written out as octal escapes and printed back by printf.
    void Start() {
        QStringList escaped;
        for (const QString& argument : arguments) {
            QString text;
            for (const char byte : fw::EncodeFileName(argument)) {
                text += QString("\\0%1").arg(static_cast<unsigned char>(byte), 3, 8, QChar('0'));
            }
            escaped << text;
        }
        const QString script =
            "p=$1; shift; for a do v=$(printf '%bx' \"$a\"); "
            "set -- \"$@\" \"${v%x}\"; shift; done; exec \"$p\" \"$@\"";
        second.setProgram("/bin/sh");
        second.setArguments(QStringList{"-c", script, "sh", TALLIVAR_BINARY} + escaped);
        second.setWorkingDirectory(workingFolder);
        second.setProcessEnvironment(environment);
        second.start();
    }
};

class Running : public fw::Application, public SecondLaunch {
public:
    QStringList opened;
    int expected = 0;

    void Event_Open() override {
        QObject::connect(&second, &QProcess::finished, [this] {
            if (opened.size() == expected) QCoreApplication::exit(0);
        });
        Start();
    }
    void Event_OpenDocument(const fw::FolderItem& item) override {
        opened << item.AbsolutePath();
        if (opened.size() == expected && second.state() == QProcess::NotRunning) Quit(0);
    }
};

// The socket the program names for itself with runtime as its runtime folder.
QString ProgramSocketName(const QString& runtime) {
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QString oldName = QCoreApplication::applicationName();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QCoreApplication::setApplicationName("Tallivar");
    const QString name = fw::InstanceChannel::PerUserName();
    QCoreApplication::setApplicationName(oldName);
    if (oldRuntime.isNull()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }
    return name;
}

// What a second launch runs with: that runtime folder, and a home without rules, so that a
// launch that started on its own would show its message and never end.
QProcessEnvironment SecondLaunchEnvironment(const QString& runtime, const QString& home) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("HOME", home);
    environment.remove("XDG_CONFIG_HOME");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

}  // namespace

TEST(SecondLaunch, HandsItsDocumentsToTheRunningProgramAndEnds) {
    testsupport::TempFolder scratch;
    const QString runtime = scratch.Path() + "/run";
    const QString work = scratch.Path() + "/work dir";
    const QString home = scratch.Path() + "/home";
    for (const QString& folder : {runtime, work, home}) QDir().mkpath(folder);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The socket the program names for itself in that environment; none of the user's own.
    const QString name = ProgramSocketName(runtime);
    ASSERT_TRUE(name.startsWith(runtime)) << name.toStdString();

    Running app;
    app.SetInstanceName(name);
    // A name that is not UTF-8 is handed over with its bytes.
    app.arguments = {"a b.tlvc", "Zoë\nx.tlvc", "/elsewhere/c d.tlvc",
                     fw::DecodeFileName("not \xff\xfe UTF-8 \xc3.tlvc")};
    app.expected = 4;
    app.workingFolder = work;
    app.environment = SecondLaunchEnvironment(runtime, home);

    QObject timer;
    QTimer::singleShot(30000, &timer, [] { QCoreApplication::exit(99); });
    const int status = app.Run({});
    if (app.second.state() != QProcess::NotRunning) {
        app.second.kill();
        app.second.waitForFinished();
    }
    const std::string log = app.second.readAllStandardError().toStdString();

    EXPECT_EQ(status, 0) << log;
    EXPECT_EQ(app.second.exitStatus(), QProcess::NormalExit) << log;
    EXPECT_EQ(app.second.exitCode(), 0) << log;
    const QStringList expected = {work + "/a b.tlvc", work + "/Zoë\nx.tlvc", "/elsewhere/c d.tlvc",
                                  work + "/" + app.arguments[3]};
    EXPECT_EQ(app.opened.join(" | ").toStdString(), expected.join(" | ").toStdString()) << log;
}

namespace {

// The program itself on the sample rules, opening a document of its own; a second launch of
// the real program hands it that document again and another.
class Program : public App, public SecondLaunch {
public:
    int delivered = 0;
    int expected = 0;
    // What the program held once everything was delivered.
    QStringList registered;
    bool ownShownAgain = false;

    void Event_Open() override {
        sheettesting::LoadSampleRules();
        mainCW = std::make_shared<CharListWindow>();
        QObject::connect(&second, &QProcess::finished, [this] { fw::Guard([this] { Finish(); }); });
        Start();
    }
    void Event_OpenDocument(const fw::FolderItem& item) override {
        App::Event_OpenDocument(item);
        // Its own document, put out of sight until it is given again.
        if (++delivered == 1) {
            if (const auto own = mainCW->Registry().Lookup("Bree")) own->Hide();
        }
        Finish();
    }

private:
    void Finish() {
        if (delivered < expected || second.state() != QProcess::NotRunning) return;
        registered = mainCW->Registry().Keys();
        const auto own = mainCW->Registry().Lookup("Bree");
        ownShownAgain = own && own->Visible();
        Quit(0);
    }
};

}  // namespace

TEST(SecondLaunch, OpensItsDocumentsInTheRunningProgramOnce) {
    testsupport::TempFolder scratch;
    const QString runtime = scratch.Path() + "/run";
    const QString home = scratch.Path() + "/home";
    for (const QString& folder : {runtime, home}) QDir().mkpath(folder);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto document = [](const QString& name) {
        return "Version:\tv0.9\nName:" + name +
               "\nRace:\ttype=Humanoid\trace=Elf\tsize=Medium\tHD=1\nClass:\tBard=1\t\n";
    };
    const fw::FolderItem bree = scratch.Write("docs/bree.tlvc", document("Bree"));
    scratch.Write("docs/cato.tlvc", document("Cato"));

    fw::ScriptedDialogs dialogs;
    Program program;
    program.SetInstanceName(ProgramSocketName(runtime));
    program.arguments = {"bree.tlvc", "cato.tlvc"};
    program.expected = 3;
    program.workingFolder = scratch.Path() + "/docs";
    program.environment = SecondLaunchEnvironment(runtime, home);

    QObject timer;
    QTimer::singleShot(30000, &timer, [] { QCoreApplication::exit(99); });
    const int status = program.Run({bree.AbsolutePath()});
    if (program.second.state() != QProcess::NotRunning) {
        program.second.kill();
        program.second.waitForFinished();
    }
    const std::string log = program.second.readAllStandardError().toStdString();
    sheettesting::ReleaseRules();

    EXPECT_EQ(status, 0) << log;
    EXPECT_EQ(program.second.exitCode(), 0) << log;
    EXPECT_EQ(program.delivered, 3);
    EXPECT_EQ(program.registered, (QStringList{"Bree", "Cato"}));
    EXPECT_TRUE(program.ownShownAgain);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.dialogs.empty());  // no name clash: the document was not read again
}

namespace {

// The program itself on the sample rules, which may show its real message boxes.
class Shell : public App, public SecondLaunch {
public:
    void Event_Open() override {
        sheettesting::LoadSampleRules();
        mainCW = std::make_shared<CharListWindow>();
        if (!arguments.isEmpty()) Start();
    }
};

// Files that are no characters, as a folder of other things holds them.
QStringList Junk(const testsupport::TempFolder& scratch, int n) {
    QStringList paths;
    for (int i = 0; i < n; ++i) {
        paths << scratch
                     .Write(QString("junk/%1.txt").arg(i, 3, 10, QChar('0')), "not a character\n")
                     .AbsolutePath();
    }
    return paths;
}

}  // namespace

// Hundreds of files that are no characters, given at launch, give one message; a later launch
// with more files than a hand-over carries opens none of them, with one message too.
TEST(HandOver, EachGivesOneMessageWhateverItsSize) {
    testsupport::TempFolder scratch;
    const QString runtime = scratch.Path() + "/run";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QStringList junk = Junk(scratch, 300);

    fw::ScriptedDialogs dialogs;
    Shell program;
    program.SetInstanceName(ProgramSocketName(runtime));
    for (int i = 0; i <= fw::Application::kMostHandedOver; ++i) program.arguments << junk[i % 300];
    program.workingFolder = scratch.Path();
    program.environment = SecondLaunchEnvironment(runtime, scratch.Path() + "/home");
    // Ends once the second launch has ended and its message is in.
    QTimer done;
    QObject::connect(&done, &QTimer::timeout, [&] {
        if (program.second.state() == QProcess::NotRunning && dialogs.messages.size() >= 2) {
            fw::Guard([&] { program.Quit(0); });
        }
    });
    done.start(20);
    QObject timer;
    QTimer::singleShot(30000, &timer, [] { QCoreApplication::exit(99); });
    const int status = program.Run(junk);
    if (program.second.state() != QProcess::NotRunning) {
        program.second.kill();
        program.second.waitForFinished();
    }
    sheettesting::ReleaseRules();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(program.second.exitCode(), 1);
    EXPECT_EQ(program.mainCW ? program.mainCW->GetCharCount() : -1, 0);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].toStdString(),
              "Of the 300 documents, 300 could not be opened, or not in full:\n"
              "Invalid Character File (000.txt)\nInvalid Character File (001.txt)\n"
              "Invalid Character File (002.txt)\nInvalid Character File (003.txt)\n"
              "Invalid Character File (004.txt)\n\u2026 and 295 more");
    EXPECT_EQ(dialogs.messages[1].toStdString(),
              "None of the 1001 documents was opened: at most 1000 can be opened at once.");
}

// The message of a hand-over blocks no window: Quit (Ctrl+Q) is at hand while it is up, and
// takes it down.
TEST(HandOver, QuitIsAtHandWhileItsMessageIsUp) {
    testsupport::TempFolder scratch;
    Shell program;
    bool modal = false;
    QString shown;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        // A modal box is taken down, so that the run can end.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            modal = true;
            box->done(0);
            return;
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            shown = box->text();
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key_Q,
                            Qt::ControlModifier);
            return;
        }
    });
    look.start(20);
    QObject timer;
    QTimer::singleShot(10000, &timer, [] { QCoreApplication::exit(99); });
    const int status = program.Run(Junk(scratch, 3));
    sheettesting::ReleaseRules();

    EXPECT_EQ(status, 0);
    EXPECT_FALSE(modal);
    EXPECT_TRUE(shown.startsWith("Of the 3 documents, 3 could not be opened"))
        << shown.toStdString();
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<QMessageBox*>(w));
}
