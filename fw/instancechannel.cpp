#include "fw/instancechannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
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
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

namespace fw {

namespace {

using Clock = std::chrono::steady_clock;

// The running instance answers this once it holds the paths.
constexpr char kTaken = 1;
// More than any list of paths a launch hands over: no message.
constexpr qsizetype kLongest = 16 * 1024 * 1024;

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

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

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

}  // namespace

// The listening socket and the connections it accepted, each read until its whole message is
// in; the event loop watches them all.
class InstanceChannel::Listener {
public:
    Listener(int fd, QByteArray path, InstanceChannel& channel)
        : fd_(fd), path_(std::move(path)), channel_(channel), notifier_(fd, QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { Accept(); });
    }
    ~Listener() {
        // The connections' notifiers go with their parent.
        for (const auto& c : connections_) {
            c->notifier->setEnabled(false);
            ::close(c->fd);
        }
        notifier_.setEnabled(false);
        ::close(fd_);
        // A clean end takes the socket away with it.
        ::unlink(path_.constData());
    }

private:
    struct Connection {
        int fd = -1;
        QByteArray received;
        QSocketNotifier* notifier = nullptr;
    };

    void Accept() {
        for (;;) {
            const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) return;
            auto c = std::make_unique<Connection>();
            c->fd = fd;
            c->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &notifiers_);
            Connection* raw = c.get();
            QObject::connect(c->notifier, &QSocketNotifier::activated, c->notifier,
                             [this, raw] { Read(raw); });
            connections_.push_back(std::move(c));
        }
    }

    void Read(Connection* c) {
        char chunk[4096];
        bool ended = false;
        for (;;) {
            const ssize_t n = ::recv(c->fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                c->received.append(chunk, n);
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) ended = true;
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        QStringList paths;
        if (const QDataStream::Status read = Paths(c->received, paths); read != QDataStream::Ok) {
            // Wait for the rest of the message, unless what came is no message at all.
            if (ended || read == QDataStream::ReadCorruptData || c->received.size() > kLongest) {
                Close(c);
            }
            return;
        }
        (void)!::send(c->fd, &kTaken, 1, MSG_NOSIGNAL);
        Close(c);
        if (channel_.receiver_) channel_.receiver_(paths);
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
        c->notifier->deleteLater();  // it may be the one calling
        ::close(c->fd);
        std::erase_if(connections_, [c](const auto& held) { return held.get() == c; });
    }

    int fd_;
    QByteArray path_;
    InstanceChannel& channel_;
    QSocketNotifier notifier_;
    QObject notifiers_;  // the connections' own
    std::vector<std::unique_ptr<Connection>> connections_;
};

InstanceChannel::InstanceChannel(Receiver receiver) : receiver_(std::move(receiver)) {}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::PerUserName() {
    // One instance per display: documents handed to a program on another screen would open
    // where the user cannot see them.
    QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("WAYLAND_DISPLAY");
    display.replace(QRegularExpression("[^A-Za-z0-9._-]"), "_");
    const QString file = QCoreApplication::applicationName().toLower() +
                         (display.isEmpty() ? QString() : "-" + display) + ".instance";
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Without a runtime folder the socket goes, under a plain name, to the temporary folder.
    if (runtime.isEmpty()) return QString("%1-%2").arg(::getuid()).arg(file);
    return QDir(runtime).filePath(file);
}

InstanceChannel::Claim InstanceChannel::ClaimOrHandOver(const QString& name,
                                                        const QStringList& paths) {
    if (const auto sent = Send(name, paths); sent != Sent::NoInstance) return Handed(sent);
    const QByteArray path = SocketPath(name);
    sockaddr_un address;
    QString why = QStringLiteral("the name is too long for a socket");
    if (Address(path, address)) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
            if (fd.Get() < 0) {
                why = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
                    0 &&
                ::listen(fd.Get(), SOMAXCONN) == 0) {
                listener_ = std::make_unique<Listener>(fd.Release(), path, *this);
                return Claim::Listening;
            }
            why = QString::fromLocal8Bit(std::strerror(errno));
            if (errno != EADDRINUSE || attempt > 0) break;
            // Another launch may have begun to listen there meanwhile; if nobody answers, the
            // socket is one that a crashed instance left behind.
            if (const auto sent = Send(name, paths); sent != Sent::NoInstance) {
                return Handed(sent);
            }
            ::unlink(path.constData());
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
