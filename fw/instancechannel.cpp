#include "fw/instancechannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "fwcore/descriptor.h"

namespace fw {

namespace {

using Clock = std::chrono::steady_clock;

// The running instance answers this once it holds the paths.
constexpr char kTaken = 1;
// How long a launch tries to hand its paths over, or to claim the channel.
constexpr int kHandOverMs = 30000;

void Prepare(QDataStream& stream) {
    stream.setVersion(QDataStream::Qt_6_0);
}

InstanceChannel::Claim Handed(InstanceChannel::Sent sent) {
    return sent == InstanceChannel::Sent::Delivered ? InstanceChannel::Claim::HandedOver
                                                    : InstanceChannel::Claim::Failed;
}

// A name's socket: a path as it stands, a plain name in the temporary folder.
QByteArray SocketPath(const QString& name) {
    return QFile::encodeName(QDir::isAbsolutePath(name) ? name
                                                        : QDir(QDir::tempPath()).filePath(name));
}

// False when the path is too long for a socket address.
bool Address(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    return true;
}

// Waits until fd is ready for events, until deadline at the latest; false when it is not.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// Whether path is a folder of this user's that nobody else may enter, itself and not a link.
bool PrivateToUser(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 0777) == 0700;
}

// The runtime folder when it is private to the user, else the program's own folder in the
// user's cache folder, made if need be; empty when neither is.
QString PrivateFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && PrivateToUser(runtime)) return runtime;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!QDir::isAbsolutePath(cache)) return QString();
    const QString own = QDir(cache).filePath(QCoreApplication::applicationName().toLower());
    QDir().mkpath(cache);
    const QByteArray native = QFile::encodeName(own);
    // The umask may have taken bits away from a folder made just now.
    if (::mkdir(native.constData(), 0700) == 0) ::chmod(native.constData(), 0700);
    return PrivateToUser(own) ? own : QString();
}

}  // namespace

// The listening socket and the connections it accepted, each read until its whole message is
// in; the event loop watches them all. It holds the channel's lock for as long as it lives.
class InstanceChannel::Listener {
public:
    Listener(int fd, int lockFd, QByteArray path, InstanceChannel& channel)
        : fd_(fd),
          lockFd_(lockFd),
          path_(std::move(path)),
          channel_(channel),
          notifier_(fd, QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { Accept(); });
    }
    ~Listener() {
        // The connections' notifiers and timers go with their parent.
        for (const auto& c : connections_) {
            c->notifier->setEnabled(false);
            ::close(c->fd);
        }
        notifier_.setEnabled(false);
        ::close(fd_);
        // A clean end takes the socket away with it, and only then gives up the channel.
        ::unlink(path_.constData());
        ::close(lockFd_);
    }

private:
    struct Connection {
        int fd = -1;
        QByteArray received;
        QSocketNotifier* notifier = nullptr;
        QTimer* idle = nullptr;
    };

    const Limits& limits() const { return channel_.limits_; }

    void Accept() {
        while (static_cast<int>(connections_.size()) < limits().connections) {
            const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK) Pause();
                return;
            }
            auto c = std::make_unique<Connection>();
            c->fd = fd;
            Connection* raw = c.get();
            c->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &children_);
            QObject::connect(c->notifier, &QSocketNotifier::activated, c->notifier,
                             [this, raw] { Read(raw); });
            c->idle = new QTimer(&children_);
            c->idle->setSingleShot(true);
            QObject::connect(c->idle, &QTimer::timeout, c->idle, [this, raw] { Close(raw); });
            c->idle->start(limits().idleMs);
            connections_.push_back(std::move(c));
        }
        // Served to the full: the rest wait in the socket's queue until one ends.
        notifier_.setEnabled(false);
    }

    // Out of descriptors or memory, accept fails at once for as long as the connection waits:
    // listening again at once would only spin.
    void Pause() {
        notifier_.setEnabled(false);
        paused_ = true;
        QTimer::singleShot(kPauseMs, &children_, [this] {
            paused_ = false;
            Resume();
        });
    }

    void Resume() {
        if (!paused_ && static_cast<int>(connections_.size()) < limits().connections) {
            notifier_.setEnabled(true);
        }
    }

    void Read(Connection* c) {
        char chunk[4096];
        bool ended = false;
        for (;;) {
            const ssize_t n = ::recv(c->fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                c->received.append(chunk, n);
                buffered_ += n;
                // What no launch sends: dropped before it costs more.
                if (buffered_ > limits().bufferedBytes) return Close(c);
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) ended = true;
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        c->idle->start(limits().idleMs);
        QStringList paths;
        if (const QDataStream::Status read = Paths(c->received, paths); read != QDataStream::Ok) {
            // Wait for the rest of the message, unless what came is no message at all.
            if (ended || read == QDataStream::ReadCorruptData) Close(c);
            return;
        }
        // A launch that gave up waiting has ended with its failure: its paths are not opened.
        const bool answered = ::send(c->fd, &kTaken, 1, MSG_NOSIGNAL) == 1;
        Close(c);
        if (answered && channel_.receiver_) channel_.receiver_(paths);
    }

    // The paths of a message; ReadPastEnd while it is incomplete. Read path by path: a list
    // read whole takes room for the count it states before any path has come.
    static QDataStream::Status Paths(const QByteArray& received, QStringList& paths) {
        QDataStream in(received);
        Prepare(in);
        quint32 count = 0;
        in >> count;
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            QString path;
            in >> path;
            paths << path;
        }
        return in.status();
    }

    void Close(Connection* c) {
        c->notifier->setEnabled(false);
        c->idle->stop();
        // Either may be the one calling.
        c->notifier->deleteLater();
        c->idle->deleteLater();
        ::close(c->fd);
        buffered_ -= c->received.size();
        std::erase_if(connections_, [c](const auto& held) { return held.get() == c; });
        Resume();
    }

    static constexpr int kPauseMs = 250;

    int fd_;
    int lockFd_;
    QByteArray path_;
    InstanceChannel& channel_;
    QSocketNotifier notifier_;
    QObject children_;  // the connections' notifiers and timers, the pause's timer
    std::vector<std::unique_ptr<Connection>> connections_;
    qsizetype buffered_ = 0;  // the bytes of the connections' unfinished messages
    bool paused_ = false;
};

InstanceChannel::InstanceChannel(Receiver receiver)
    : InstanceChannel(std::move(receiver), Limits()) {}

InstanceChannel::InstanceChannel(Receiver receiver, Limits limits)
    : receiver_(std::move(receiver)), limits_(limits) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::PerUserName() {
    // One instance per display: documents handed to a program on another screen would open
    // where the user cannot see them.
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("WAYLAND_DISPLAY");
    display.replace(QRegularExpression("[^A-Za-z0-9._-]"), "_");
    const QString file = QCoreApplication::applicationName().toLower() +
                         (display.isEmpty() ? QString() : "-" + display) + ".instance";
    const QString folder = PrivateFolder();
    if (folder.isEmpty()) {
        qWarning().noquote() << "No folder of this user's own for the instance channel: "
                                "later launches start programs of their own.";
        return QString();
    }
    return QDir(folder).filePath(file);
}

InstanceChannel::Claim InstanceChannel::ClaimOrHandOver(const QString& name,
                                                        const QStringList& paths) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kHandOverMs);
    const QByteArray path = SocketPath(name);
    const QByteArray lockPath = path + ".lock";
    sockaddr_un address;
    QString why = QStringLiteral("the name is too long for a socket");
    if (Address(path, address)) {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (const auto sent =
                    Send(name, paths, std::max<int>(1, static_cast<int>(left.count())));
                sent != Sent::NoInstance) {
                return Handed(sent);
            }
            Descriptor lock(
                ::open(lockPath.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (lock.Get() < 0) {
                why = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
                if (errno != EWOULDBLOCK && errno != EINTR) {
                    why = QString::fromLocal8Bit(std::strerror(errno));
                    break;
                }
                // Another launch owns the channel and is about to listen, or is leaving it:
                // ask again in a moment.
                if (Clock::now() >= deadline) return Claim::Failed;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            // The channel is this launch's: a socket still there is one that a crashed
            // instance left behind.
            ::unlink(path.constData());
            Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
            if (fd.Get() >= 0 &&
                ::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                    0 &&
                ::listen(fd.Get(), SOMAXCONN) == 0) {
                listener_ = std::make_unique<Listener>(fd.Release(), lock.Release(), path, *this);
                return Claim::Listening;
            }
            why = QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
    }
    qWarning().noquote() << "Cannot listen for later launches on" << name << "-" << why;
    return Claim::Alone;
}

InstanceChannel::Sent InstanceChannel::Send(const QString& name, const QStringList& paths,
                                            int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    sockaddr_un address;
    if (!Address(SocketPath(name), address)) return Sent::NoInstance;
    const Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.Get() < 0) return Sent::NoInstance;
    // A listener whose queue is full refuses for now: try again until the time is up.
    while (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return Sent::NoInstance;
        if (Clock::now() >= deadline) return Sent::Failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    QStringList absolute;
    for (const QString& path : paths) {
        absolute << (path.isEmpty() ? path : QFileInfo(path).absoluteFilePath());
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    Prepare(out);
    out << absolute;
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t n = ::send(fd.Get(), message.constData() + sent,
                                 static_cast<size_t>(message.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!WaitFor(fd.Get(), POLLOUT, deadline)) return Sent::Failed;
        } else {
            return Sent::Failed;
        }
    }
    char answer = 0;
    for (;;) {
        const ssize_t n = ::recv(fd.Get(), &answer, 1, 0);
        if (n == 1) break;
        if (n == 0) return Sent::Failed;
        if (errno == EINTR) continue;
        if (errno != EAGAIN || !WaitFor(fd.Get(), POLLIN, deadline)) return Sent::Failed;
    }
    return answer == kTaken ? Sent::Delivered : Sent::Failed;
}

}  // namespace fw
