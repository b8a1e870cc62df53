#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <chrono>
#include <cstring>
#include <thread>

#include "fw/application.h"
#include "fw/instancechannel.h"
#include "testsupport.h"

using fw::InstanceChannel;

namespace {

// The running instance: at Open a second launch starts on its own thread, as another process
// would, and the instance quits once it has opened what it expects.
class Running : public fw::Application {
public:
    Running(const QString& name, QStringList launched, int expected)
        : name_(name), launched_(std::move(launched)), expected_(expected) {
        SetInstanceName(name);
    }
    ~Running() override {
        if (second_.joinable()) second_.join();
    }

    void Event_Open() override {
        second_ = std::thread([this] {
            InstanceChannel channel(nullptr);
            claim = channel.ClaimOrHandOver(name_, launched_);
        });
    }
    void Event_OpenDocument(const fw::FolderItem& item) override {
        opened << item.AbsolutePath();
        if (opened.size() == expected_) Quit(0);
    }

    // Runs with a time limit; the status, 99 when the time ran out.
    int RunFor(const QStringList& own) {
        QObject timer;
        QTimer::singleShot(20000, &timer, [] { QCoreApplication::exit(99); });
        const int status = Run(own);
        if (second_.joinable()) second_.join();
        return status;
    }

    QStringList opened;
    InstanceChannel::Claim claim = InstanceChannel::Claim::Alone;

private:
    QString name_;
    QStringList launched_;
    int expected_;
    std::thread second_;
};

void Restore(const char* variable, const QByteArray& value) {
    if (value.isNull()) {
        qunsetenv(variable);
    } else {
        qputenv(variable, value);
    }
}

}  // namespace

TEST(InstanceChannel, ALaterLaunchHandsItsPathsToTheRunningInstance) {
    testsupport::TempFolder dir;
    const QString name = dir.Path() + "/instance";
    // Relative paths are made absolute by the launch, against its own working folder.
    const QStringList launched = {"rel dir/Zoë b.tlvc", "/tmp/two\nlines.tlvc",
                                  "/tmp/\U0001F409 tab\there.tlvc", "/tmp/plain.tlvc"};
    Running app(name, launched, 5);
    EXPECT_EQ(app.RunFor({"/tmp/own.tlvc"}), 0);
    EXPECT_EQ(app.claim, InstanceChannel::Claim::HandedOver);
    const QStringList expected = {"/tmp/own.tlvc", QDir::current().absoluteFilePath(launched[0]),
                                  launched[1], launched[2], launched[3]};
    EXPECT_EQ(app.opened.join(" | ").toStdString(), expected.join(" | ").toStdString());
    // A clean end takes the socket away with it.
    EXPECT_FALSE(QFileInfo::exists(name));
}

TEST(InstanceChannel, ASocketLeftByACrashIsReplaced) {
    testsupport::TempFolder dir;
    const QString name = dir.Path() + "/instance";
    // A socket file nobody listens on, as a crashed instance leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(name);
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(name));
    EXPECT_EQ(InstanceChannel::Send(name, {"/tmp/a.tlvc"}), InstanceChannel::Sent::NoInstance);

    Running app(name, {"/tmp/a.tlvc"}, 1);
    EXPECT_EQ(app.RunFor({}), 0);
    EXPECT_EQ(app.claim, InstanceChannel::Claim::HandedOver);
    EXPECT_EQ(app.opened.join(" | ").toStdString(), "/tmp/a.tlvc");
}

TEST(InstanceChannel, EachDisplayHasItsOwnInstanceInTheRuntimeFolder) {
    testsupport::TempFolder runtime;
    QFile::setPermissions(runtime.Path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldDisplay = qgetenv("DISPLAY");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.Path()));
    auto nameOn = [](const char* display) {
        qputenv("DISPLAY", display);
        return InstanceChannel::PerUserName();
    };
    const QString first = nameOn(":13"), again = nameOn(":13"), other = nameOn("host/x:14.0");
    Restore("XDG_RUNTIME_DIR", oldRuntime);
    Restore("DISPLAY", oldDisplay);

    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    for (const QString& name : {first, other}) {
        EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(runtime.Path()).absoluteFilePath())
            << name.toStdString();
    }
}

namespace {

// A client of the running instance's socket that writes what it is given, as it is given.
class RawClient {
public:
    explicit RawClient(const QString& name) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(name);
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        connected = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    }
    ~RawClient() { ::close(fd_); }
    void Write(const QByteArray& bytes) {
        (void)!::send(fd_, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL);
    }
    void EndWriting() { ::shutdown(fd_, SHUT_WR); }
    // The answer byte, or -1 when the instance closed without one.
    int Answer() {
        char answer = 0;
        return ::recv(fd_, &answer, 1, 0) == 1 ? answer : -1;
    }
    bool connected = false;

private:
    int fd_;
};

}  // namespace

TEST(InstanceChannel, AMessageMayArriveInPiecesAndWhatIsNoMessageIsDropped) {
    testsupport::TempFolder dir;
    const QString name = dir.Path() + "/instance";
    struct Listening : fw::Application {
        QString name;
        QStringList opened;
        int garbageAnswer = 0, piecesAnswer = 0;
        std::thread clients;
        void Event_Open() override {
            clients = std::thread([this] {
                RawClient garbage(name);
                garbage.Write(QByteArray("\xff\xff\xff\xf0 no message", 16));
                garbage.EndWriting();
                garbageAnswer = garbage.Answer();

                QByteArray message;
                QDataStream out(&message, QIODevice::WriteOnly);
                out.setVersion(QDataStream::Qt_6_0);
                out << QStringList{"/tmp/pieces.tlvc"};
                RawClient pieces(name);
                pieces.Write(message.left(5));
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                pieces.Write(message.mid(5));
                piecesAnswer = pieces.Answer();
            });
        }
        void Event_OpenDocument(const fw::FolderItem& item) override {
            opened << item.AbsolutePath();
            Quit(0);
        }
    } app;
    app.name = name;
    app.SetInstanceName(name);
    QObject timer;
    QTimer::singleShot(20000, &timer, [] { QCoreApplication::exit(99); });
    EXPECT_EQ(app.Run({}), 0);
    app.clients.join();
    EXPECT_EQ(app.garbageAnswer, -1);
    EXPECT_EQ(app.piecesAnswer, 1);
    EXPECT_EQ(app.opened, QStringList{"/tmp/pieces.tlvc"});
}
