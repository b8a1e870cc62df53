#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <latch>
#include <mutex>
#include <thread>

#include "fw/application.h"
#include "fw/instancechannel.h"
#include "fwcore/files.h"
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
    // Relative paths are made absolute by the launch, against its own working folder; a name
    // that is not UTF-8 keeps its bytes.
    const QStringList launched = {"rel dir/Zoë b.tlvc", "/tmp/two\nlines.tlvc",
                                  "/tmp/\U0001F409 tab\there.tlvc", "/tmp/plain.tlvc",
                                  fw::DecodeFileName("/tmp/not \xff\xfe UTF-8 \xc3.tlvc")};
    Running app(name, launched, 6);
    EXPECT_EQ(app.RunFor({"/tmp/own.tlvc"}), 0);
    EXPECT_EQ(app.claim, InstanceChannel::Claim::HandedOver);
    const QStringList expected = {"/tmp/own.tlvc", QDir::current().absoluteFilePath(launched[0]),
                                  launched[1],     launched[2],
                                  launched[3],     launched[4]};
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
// With bindOnly, it binds the name and listens not: the socket a crashed instance leaves.
class RawClient {
public:
    explicit RawClient(const QString& name, bool bindOnly = false)
        : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(name);
        std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
        if (bindOnly) {
            ::unlink(path.constData());
            connected = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
            return;
        }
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
    // The same, waiting at most waitMs: -2 when the connection is still open after the wait.
    int AnswerWithin(int waitMs) {
        timeval tv{waitMs / 1000, (waitMs % 1000) * 1000};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char answer = 0;
        const ssize_t n = ::recv(fd_, &answer, 1, 0);
        if (n == 1) return answer;
        return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? -2 : -1;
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

                const QByteArray message = fw::HandOverReader::Frame({"/tmp/pieces.tlvc"});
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

// The socket goes only into a folder of the user's own that nobody else may enter: the
// runtime folder when it is one, else the program's own folder in the cache folder, made
// private when it is made; with neither, there is no channel.
TEST(InstanceChannel, TheSocketGoesOnlyIntoAFolderPrivateToTheUser) {
    enum Runtime { Private, OpenToAll, Others, Unset };
    enum Own { None, PrivateOwn, OpenOwn, OthersOwn, LinkedOwn };
    struct Case {
        Runtime runtime;
        Own own;            // the program's folder in the cache folder, as found
        const char* where;  // "runtime", "own" or "" for no channel
    } cases[] = {
        {Private, None, "runtime"}, {OpenToAll, None, "own"},   {Others, None, "own"},
        {Unset, None, "own"},       {Unset, PrivateOwn, "own"}, {Unset, OpenOwn, ""},
        {OpenToAll, OthersOwn, ""}, {Unset, LinkedOwn, ""},
    };
    constexpr uid_t kSomeoneElse = 65534;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.runtime << " " << c.own);
        testsupport::TempFolder scratch;
        const QString runtime = scratch.Path() + "/run", cache = scratch.Path() + "/cache";
        const QString own = cache + "/" + QCoreApplication::applicationName().toLower();
        QDir().mkpath(runtime);
        QDir().mkpath(cache);
        ::chmod(QFile::encodeName(runtime).constData(), c.runtime == Private ? 0700 : 0755);
        if (c.runtime == Others) {
            ::chmod(QFile::encodeName(runtime).constData(), 0700);
            ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), kSomeoneElse, -1), 0);
        }
        if (c.own == LinkedOwn) {
            QDir().mkpath(scratch.Path() + "/elsewhere");
            ::chmod(QFile::encodeName(scratch.Path() + "/elsewhere").constData(), 0700);
            QFile::link(scratch.Path() + "/elsewhere", own);
        } else if (c.own != None) {
            QDir().mkpath(own);
            ::chmod(QFile::encodeName(own).constData(), c.own == OpenOwn ? 0755 : 0700);
            if (c.own == OthersOwn) {
                ASSERT_EQ(::chown(QFile::encodeName(own).constData(), kSomeoneElse, -1), 0);
            }
        }
        const testsupport::ScopedEnv env(
            {{"XDG_RUNTIME_DIR", c.runtime == Unset ? QString() : runtime},
             {"XDG_CACHE_HOME", cache},
             {"DISPLAY", ":7"}});
        const QString name = InstanceChannel::PerUserName();
        const QString where = QString(c.where);
        EXPECT_EQ(QFileInfo(name).absolutePath(), where == "runtime" ? runtime
                                                  : where == "own"   ? own
                                                                     : QString(""))
            << name.toStdString();
        if (where == "own") {
            struct stat st {};
            ::stat(QFile::encodeName(own).constData(), &st);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
    }
}

namespace {

// Runs the event loop on this thread while clients do their part on another; the instance
// listening on name with limits. Times out after 20 seconds.
template <typename Clients>
void ServeWhile(InstanceChannel& channel, const QString& name, Clients clients) {
    ASSERT_EQ(channel.ClaimOrHandOver(name, {}), InstanceChannel::Claim::Listening);
    QEventLoop loop;
    QTimer::singleShot(20000, &loop, [&loop] { loop.exit(99); });
    std::thread side([&] {
        clients();
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.exit(0); }, Qt::QueuedConnection);
    });
    EXPECT_EQ(loop.exec(), 0);
    side.join();
}

}  // namespace

// A launch that connects and sends nothing more is dropped once its time is up; while as many
// are served as the limit allows, a later launch waits in the queue until one goes.
TEST(InstanceChannel, SilentConnectionsAreDroppedAndAtMostTheLimitAreServed) {
    testsupport::TempFolder dir;
    const QString name = dir.Path() + "/instance";
    QStringList received;
    InstanceChannel channel([&](const InstanceChannel::HandOver& h) { received += h.paths; },
                            {.messageMs = 1000, .connections = 2});
    int idleAnswers[2] = {0, 0};
    InstanceChannel::Sent whileFull = InstanceChannel::Sent::Delivered, afterwards = whileFull;
    ServeWhile(channel, name, [&] {
        RawClient first(name), second(name);
        // The start of a message, and nothing more.
        first.Write(fw::HandOverReader::Frame({}).left(2));
        second.Write(fw::HandOverReader::Frame({}).left(2));
        whileFull = InstanceChannel::Send(name, {"/tmp/waits.tlvc"}, 150);
        idleAnswers[0] = first.AnswerWithin(3000);
        idleAnswers[1] = second.AnswerWithin(3000);
        afterwards = InstanceChannel::Send(name, {"/tmp/later.tlvc"}, 3000);
    });
    EXPECT_EQ(whileFull, InstanceChannel::Sent::Failed);
    EXPECT_EQ(idleAnswers[0], -1);
    EXPECT_EQ(idleAnswers[1], -1);
    EXPECT_EQ(afterwards, InstanceChannel::Sent::Delivered);
    EXPECT_EQ(received, QStringList{"/tmp/later.tlvc"});
}

// The bytes held for unfinished messages are bounded, all connections together: the one
// that passes the bound is dropped, and the others are served.
TEST(InstanceChannel, TheBytesOfUnfinishedMessagesAreBounded) {
    testsupport::TempFolder dir;
    const QString name = dir.Path() + "/instance";
    QStringList received;
    InstanceChannel channel([&](const InstanceChannel::HandOver& h) { received += h.paths; },
                            {.messageMs = 20000, .bufferedBytes = 64 * 1024});
    int answers[2] = {0, 0};
    InstanceChannel::Sent sent = InstanceChannel::Sent::Failed;
    ServeWhile(channel, name, [&] {
        // The first 40 KB of a message of long paths.
        const QList<QByteArray> paths(fw::HandOverReader::kMostPaths,
                                      QByteArray(fw::HandOverReader::kLongestPath, 'x'));
        const QByteArray part = fw::HandOverReader::Frame(paths).left(40 * 1024);
        RawClient first(name), second(name);
        first.Write(part);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        second.Write(part);
        answers[1] = second.AnswerWithin(3000);
        answers[0] = first.AnswerWithin(200);
        sent = InstanceChannel::Send(name, {"/tmp/served.tlvc"}, 3000);
    });
    EXPECT_EQ(answers[0], -2);  // still waiting for the rest
    EXPECT_EQ(answers[1], -1);  // dropped
    EXPECT_EQ(sent, InstanceChannel::Sent::Delivered);
    EXPECT_EQ(received, QStringList{"/tmp/served.tlvc"});
}

// Many launches at once over a socket that a crashed instance left: in every round exactly
// one listens, and every other one hands its document to it.
TEST(InstanceChannel, OfManyLaunchesAtOnceExactlyOneListens) {
    constexpr int kLaunches = 16, kRounds = 20;
    testsupport::TempFolder dir;
    const QString name = dir.Path() + "/instance";
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        {
            // The socket of a crashed instance: bound, and nobody listening.
            RawClient leftover(name, /*bindOnly=*/true);
        }
        std::latch start(kLaunches);
        std::atomic<int> claimed = 0, listening = 0, handedOver = 0;
        std::mutex lock;
        QStringList received;
        std::vector<std::unique_ptr<QThread>> launches;
        for (int i = 0; i < kLaunches; ++i) {
            launches.emplace_back(QThread::create([&, i] {
                InstanceChannel channel([&](const InstanceChannel::HandOver& h) {
                    const std::lock_guard hold(lock);
                    received += h.paths;
                });
                start.arrive_and_wait();
                const auto claim = channel.ClaimOrHandOver(name, {QString("/tmp/%1.tlvc").arg(i)});
                ++claimed;
                if (claim == InstanceChannel::Claim::HandedOver) ++handedOver;
                if (claim != InstanceChannel::Claim::Listening) return;
                ++listening;
                // Serves until every launch has its answer.
                QEventLoop loop;
                QTimer poll;
                QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                    if (claimed == kLaunches) loop.quit();
                });
                poll.start(5);
                loop.exec();
            }));
            launches.back()->start();
        }
        for (const auto& launch : launches) launch->wait();
        EXPECT_EQ(listening, 1);
        EXPECT_EQ(handedOver, kLaunches - 1);
        EXPECT_EQ(received.size(), kLaunches - 1);
    }
}

// A message is read as it comes, from where the last piece ended: cut anywhere, byte by byte
// too, it gives the same paths, and each byte is read once. A message that says it holds more
// paths than a hand-over carries is refused as soon as it says so; what is no message is
// found out at its first wrong byte.
TEST(HandOverReader, ReadsEachByteOnceHoweverTheMessageComes) {
    using fw::HandOverReader;
    using State = HandOverReader::State;
    const QList<QByteArray> paths = {"/tmp/a.tlvc", "", "/tmp/\xff\xfe not UTF-8",
                                     QByteArray(HandOverReader::kLongestPath, 'x')};
    const QByteArray message = HandOverReader::Frame(paths);
    for (const qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(4096), message.size()}) {
        SCOPED_TRACE(piece);
        HandOverReader reader;
        for (qsizetype at = 0; at < message.size(); at += piece) {
            EXPECT_EQ(reader.GetState(), State::Incomplete);
            const QByteArrayView next =
                QByteArrayView(message).sliced(at).first(std::min(piece, message.size() - at));
            reader.Take(next);
            EXPECT_EQ(reader.Taken(), at + next.size());  // every byte, once
        }
        EXPECT_EQ(reader.GetState(), State::Complete);
        EXPECT_EQ(reader.Paths(), paths);
    }

    const QList<QByteArray> tooMany(HandOverReader::kMostPaths + 1);
    const QByteArray tooLong =
        HandOverReader::Frame({QByteArray(HandOverReader::kLongestPath + 1, 'x')});
    const struct {
        const char* what;
        QByteArray bytes;
        State state;
        qsizetype taken;  // the bytes read until the state was known
    } cases[] = {
        {"no paths", HandOverReader::Frame({}), State::Complete, 8},
        {"more after the message", HandOverReader::Frame({"/a"}) + "more", State::Complete, 14},
        {"too many paths", HandOverReader::Frame(tooMany), State::TooMany, 8},
        {"a path too long", tooLong, State::Corrupt, 12},
        {"no mark", QByteArray("\xff\xff\xff\xf0 no message"), State::Corrupt, 1},
        {"a mark cut short", HandOverReader::Frame({}).first(3), State::Incomplete, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandOverReader reader;
        EXPECT_EQ(reader.Take(c.bytes), c.state);
        EXPECT_EQ(reader.Taken(), c.taken);
        // Nothing more is read once the state is known.
        if (c.state != State::Incomplete) {
            EXPECT_EQ(reader.Take("/tmp/x"), c.state);
            EXPECT_EQ(reader.Taken(), c.taken);
        }
    }
}

// Eight senders that trickle a byte at a time hold every place the instance serves; each loses
// its place once its message is not in in time, however it trickles on, and a real launch is
// taken then.
TEST(InstanceChannel, SlowSendersHoldTheirPlacesNoLongerThanTheirTime) {
    testsupport::TempFolder dir;
    const QString name = dir.Path() + "/instance";
    QStringList received;
    InstanceChannel channel([&](const InstanceChannel::HandOver& h) { received += h.paths; },
                            {.messageMs = 1000, .connections = 8});
    InstanceChannel::Sent sent = InstanceChannel::Sent::Failed;
    std::chrono::milliseconds waited{};
    ServeWhile(channel, name, [&] {
        const QByteArray message =
            fw::HandOverReader::Frame({QByteArray(fw::HandOverReader::kLongestPath, 'x')});
        std::vector<std::unique_ptr<RawClient>> slow;
        for (int i = 0; i < 8; ++i) slow.push_back(std::make_unique<RawClient>(name));
        std::atomic<bool> done = false;
        std::thread trickle([&] {
            for (qsizetype at = 0; !done && at < message.size(); ++at) {
                for (const auto& client : slow) client->Write(message.mid(at, 1));
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto start = std::chrono::steady_clock::now();
        sent = InstanceChannel::Send(name, {"/tmp/real.tlvc"}, 4000);
        waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        done = true;
        trickle.join();
    });
    EXPECT_EQ(sent, InstanceChannel::Sent::Delivered) << waited.count() << " ms";
    EXPECT_EQ(received, QStringList{"/tmp/real.tlvc"});
}

// A message of more paths than a hand-over carries is refused whole, as soon as it says how
// many: none is opened, the launch is told, and the running instance hears of it once.
TEST(InstanceChannel, AHandOverOfTooManyPathsIsRefusedWhole) {
    testsupport::TempFolder dir;
    const QString name = dir.Path() + "/instance";
    std::vector<InstanceChannel::HandOver> received;
    InstanceChannel channel([&](const InstanceChannel::HandOver& h) { received.push_back(h); });
    int millionAnswer = 0;
    InstanceChannel::Sent tooMany = InstanceChannel::Sent::Delivered;
    InstanceChannel::Sent most = InstanceChannel::Sent::Failed;
    ServeWhile(channel, name, [&] {
        // A million empty paths, as a hostile sender writes them.
        RawClient million(name);
        std::thread write(
            [&] { million.Write(fw::HandOverReader::Frame(QList<QByteArray>(1000000))); });
        millionAnswer = million.AnswerWithin(3000);
        write.join();
        const auto paths = [](qsizetype n) {
            QStringList list;
            for (qsizetype i = 0; i < n; ++i) list << QString("/tmp/%1.tlvc").arg(i);
            return list;
        };
        tooMany = InstanceChannel::Send(name, paths(fw::HandOverReader::kMostPaths + 1), 3000);
        most = InstanceChannel::Send(name, paths(fw::HandOverReader::kMostPaths), 3000);
    });
    EXPECT_EQ(millionAnswer, 2);  // refused
    EXPECT_EQ(tooMany, InstanceChannel::Sent::Refused);
    EXPECT_EQ(most, InstanceChannel::Sent::Delivered);
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0].refused, 1000000);
    EXPECT_TRUE(received[0].paths.isEmpty());
    EXPECT_EQ(received[1].refused, fw::HandOverReader::kMostPaths + 1);
    EXPECT_TRUE(received[1].paths.isEmpty());
    EXPECT_EQ(received[2].refused, 0);
    EXPECT_EQ(received[2].paths.size(), fw::HandOverReader::kMostPaths);
}
