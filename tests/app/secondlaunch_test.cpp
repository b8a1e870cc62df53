#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include "fw/application.h"
#include "fw/instancechannel.h"
#include "testsupport.h"

namespace {

// The program running, as far as the hand-over goes: it starts the real program a second
// time with documents, and records the documents that reach it.
class Running : public fw::Application {
public:
    QStringList arguments;
    QString workingFolder;
    QProcessEnvironment environment;
    QProcess second;
    QStringList opened;
    int expected = 0;

    void Event_Open() override {
        QObject::connect(&second, &QProcess::finished, [this] {
            if (opened.size() == expected) QCoreApplication::exit(0);
        });
        second.setProgram(TALLIVAR_BINARY);
        second.setArguments(arguments);
        second.setWorkingDirectory(workingFolder);
        second.setProcessEnvironment(environment);
        second.start();
    }
    void Event_OpenDocument(const fw::FolderItem& item) override {
        opened << item.AbsolutePath();
        if (opened.size() == expected && second.state() == QProcess::NotRunning) Quit(0);
    }
};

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
    ASSERT_TRUE(name.startsWith(runtime)) << name.toStdString();

    Running app;
    app.SetInstanceName(name);
    app.arguments = {"a b.tlvc", "Zoë\nx.tlvc", "/elsewhere/c d.tlvc"};
    app.expected = 3;
    app.workingFolder = work;
    // Home has no rules folder: a second launch that started on its own would show its
    // message and never end.
    app.environment = QProcessEnvironment::systemEnvironment();
    app.environment.insert("XDG_RUNTIME_DIR", runtime);
    app.environment.insert("HOME", home);
    app.environment.remove("XDG_CONFIG_HOME");
    app.environment.insert("QT_QPA_PLATFORM", "offscreen");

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
    const QStringList expected = {work + "/a b.tlvc", work + "/Zoë\nx.tlvc", "/elsewhere/c d.tlvc"};
    EXPECT_EQ(app.opened.join(" | ").toStdString(), expected.join(" | ").toStdString()) << log;
}
