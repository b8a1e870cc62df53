#include "fw/instancechannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "fwcore/descriptor.h"
#include "fwcore/files.h"

namespace fw {

namespace {

using Clock = std::chrono::steady_clock;

// The running instance answers one of these once it holds the paths, or has refused them.
constexpr char kTaken = 1;
constexpr char kRefused = 2;
// A hand-over message begins so: anything else is no message.
constexpr char kMark[4] = {'\x7f', 'H', 'O', '1'};
// How long a launch tries to hand its paths over, or to claim the channel.
constexpr int kHandOverMs = 30000;

void AppendNumber(QByteArray& bytes, quint32 n) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((n >> shift) & 0xFF);
}

// This process's working folder, as the system names it.
QByteArray WorkingFolder() {
    QByteArray folder(PATH_MAX, Qt::Uninitialized);
    if (!::getcwd(folder.data(), static_cast<size_t>(folder.size()))) return QByteArray();
    folder.truncate(qstrlen(folder.constData()));
    return folder;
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
        HandOverReader reader;
        QSocketNotifier* notifier = nullptr;
        QTimer* deadline = nullptr;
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
            // For the whole message, never put off: a sender that trickles its bytes in holds
            // its place no longer than one that sends nothing.
            c->deadline = new QTimer(&children_);
            c->deadline->setSingleShot(true);
            QObject::connect(c->deadline, &QTimer::timeout, c->deadline,
                             [this, raw] { Close(raw); });
            c->deadline->start(limits().messageMs);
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
        for (;;) {
            const ssize_t n = ::recv(c->fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                const qsizetype held = c->reader.Held();
                const HandOverReader::State state = c->reader.Take(QByteArrayView(chunk, n));
                buffered_ += c->reader.Held() - held;
                // What no launch sends: dropped before it costs more.
                if (buffered_ > limits().bufferedBytes) return Close(c);
                if (state != HandOverReader::State::Incomplete) return Finish(c, state);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // Ended before its message was whole, or failed.
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) Close(c);
            return;
        }
    }

    void Finish(Connection* c, HandOverReader::State state) {
        if (state == HandOverReader::State::Corrupt) return Close(c);
        HandOver handOver;
        if (state == HandOverReader::State::TooMany) {
            handOver.refused = c->reader.Count();
        } else {
            for (const QByteArray& path : c->reader.Paths()) {
                handOver.paths << DecodeFileName(path);
            }
        }
        const char answer = handOver.refused > 0 ? kRefused : kTaken;
        // A launch that gave up waiting has ended with its failure: its paths are not opened.
        const bool answered = ::send(c->fd, &answer, 1, MSG_NOSIGNAL) == 1;
        Close(c);
        if (answered && channel_.receiver_) channel_.receiver_(handOver);
    }

    void Close(Connection* c) {
        c->notifier->setEnabled(false);
        c->deadline->stop();
        // Either may be the one calling.
        c->notifier->deleteLater();
        c->deadline->deleteLater();
        ::close(c->fd);
        buffered_ -= c->reader.Held();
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

QByteArray HandOverReader::Frame(const QList<QByteArray>& paths) {
    qsizetype size = sizeof kMark + 4;
    for (const QByteArray& path : paths) size += 4 + path.size();
    QByteArray message;
    message.reserve(size);
    message.append(kMark, sizeof kMark);
    AppendNumber(message, static_cast<quint32>(paths.size()));
    for (const QByteArray& path : paths) {
        AppendNumber(message, static_cast<quint32>(path.size()));
        message += path;
    }
    return message;
}

void HandOverReader::StartPath() {
    if (static_cast<quint32>(paths_.size()) == count_) {
        state_ = State::Complete;
        return;
    }
    field_ = Field::Length;
    fieldBytes_ = 0;
    number_ = 0;
}

HandOverReader::State HandOverReader::Take(QByteArrayView bytes) {
    qsizetype at = 0;
    while (state_ == State::Incomplete && at < bytes.size()) {
        if (field_ == Field::Path) {
            // A path's bytes are taken as a run, as many as are there.
            const qsizetype run = std::min<qsizetype>(length_ - path_.size(), bytes.size() - at);
            path_.append(bytes.data() + at, run);
            at += run;
            held_ += run;
            if (static_cast<quint32>(path_.size()) == length_) {
                paths_ << std::exchange(path_, QByteArray());
                StartPath();
            }
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        if (field_ == Field::Mark) {
            if (byte != static_cast<unsigned char>(kMark[fieldBytes_])) {
                state_ = State::Corrupt;
            } else if (++fieldBytes_ == sizeof kMark) {
                field_ = Field::Count;
                fieldBytes_ = 0;
            }
            continue;
        }
        number_ = (number_ << 8) | byte;
        if (++fieldBytes_ < 4) continue;
        if (field_ == Field::Count) {
            count_ = number_;
            if (count_ > kMostPaths) {
                state_ = State::TooMany;
            } else {
                paths_.reserve(count_);
                StartPath();
            }
        } else if (number_ > kLongestPath) {
            state_ = State::Corrupt;
        } else {
            length_ = number_;
            field_ = Field::Path;
            path_.reserve(length_);
            if (length_ == 0) {
                paths_ << QByteArray();
                StartPath();
            }
        }
    }
    taken_ += at;
    return state_;
}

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

    const QByteArray folder = WorkingFolder();
    QList<QByteArray> absolute;
    for (const QString& path : paths) {
        QByteArray bytes = EncodeFileName(path);
        if (!bytes.isEmpty() && !bytes.startsWith('/')) bytes = folder + '/' + bytes;
        absolute << bytes;
    }
    const QByteArray message = HandOverReader::Frame(absolute);
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t n = ::send(fd.Get(), message.constData() + sent,
                                 static_cast<size_t>(message.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!WaitFor(fd.Get(), POLLOUT, deadline)) return Sent::Failed;
        } else if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) {
            // Refused before the rest was read: the answer is there all the same.
            break;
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
    if (answer == kRefused) return Sent::Refused;
    return answer == kTaken ? Sent::Delivered : Sent::Failed;
}

}  // namespace fw
