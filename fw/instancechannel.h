#pragma once

// One running program per user: a later launch hands its document paths to the running one
// over a local socket and ends, so that two programs never hold the same rules and files.
// Plain sockets of the system, watched by the event loop: Qt's network module, with the
// libraries it brings, costs every start more than this needs.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace fw {

// One hand-over on the socket: a mark, the number of paths, and each path as its length and
// its bytes as the system names the file (not always UTF-8); numbers are four bytes, the most
// significant first. Read as it arrives, however it is cut into pieces: each byte is looked at
// once.
class HandOverReader {
public:
    // The most paths one hand-over carries; a message that says it holds more is refused whole
    // as soon as it says so.
    static constexpr quint32 kMostPaths = 1000;
    // The longest path a message may hold, as the system's (PATH_MAX).
    static constexpr quint32 kLongestPath = 4096;

    enum class State {
        Incomplete,  // more is to come
        Complete,    // every path is in; bytes after the message are not taken
        TooMany,     // the message says it holds more than kMostPaths (Count)
        Corrupt,     // it is no message
    };

    // The message that carries paths.
    static QByteArray Frame(const QList<QByteArray>& paths);

    // Reads the next piece of the message, going on from where the last piece ended.
    State Take(QByteArrayView bytes);
    State GetState() const { return state_; }
    // The bytes read so far.
    qsizetype Taken() const { return taken_; }
    // The number of paths the message says it holds, once it has said so.
    quint32 Count() const { return count_; }
    const QList<QByteArray>& Paths() const { return paths_; }
    // The bytes held for the paths read so far and the one being read.
    qsizetype Held() const { return held_; }

private:
    enum class Field { Mark, Count, Length, Path };
    void StartPath();

    State state_ = State::Incomplete;
    Field field_ = Field::Mark;
    int fieldBytes_ = 0;  // of the mark or a number
    quint32 number_ = 0;
    quint32 count_ = 0;
    quint32 length_ = 0;  // of the path being read
    QByteArray path_;
    QList<QByteArray> paths_;
    qsizetype taken_ = 0;
    qsizetype held_ = 0;
};

class InstanceChannel {
public:
    // What one launch handed over: its paths; or, when it gave more than a hand-over carries,
    // none of them and how many it gave (refused).
    struct HandOver {
        QStringList paths;
        qsizetype refused = 0;
    };
    using Receiver = std::function<void(const HandOver& handOver)>;

    enum class Claim {
        Listening,   // this is the running instance now; paths handed over reach the receiver
        HandedOver,  // another instance runs and took the paths
        Failed,      // another instance answers but did not take the paths
        Alone,       // no instance runs and this one cannot listen: it runs on its own
    };
    // Refused: the running instance took none of the paths, since there were more than a
    // hand-over carries.
    enum class Sent { Delivered, Refused, NoInstance, Failed };

    // What the running instance spends on the launches that connect to it: a connection whose
    // whole message is not in within messageMs of its being taken is dropped, however it
    // trickles in; at most connections are served at once (the rest wait in the socket's
    // queue); a connection that brings the bytes held for unfinished messages past
    // bufferedBytes is dropped.
    struct Limits {
        int messageMs = 5000;
        int connections = 8;
        qsizetype bufferedBytes = 16 * 1024 * 1024;
    };

    explicit InstanceChannel(Receiver receiver);
    InstanceChannel(Receiver receiver, Limits limits);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // The user's own socket for the display: named after the application and the display,
    // in a folder only the user may enter (the runtime folder, else one of the program's own
    // in the user's cache folder). Empty when there is no such folder: a socket anywhere else
    // could be taken by another user, so the program then runs without a channel.
    static QString PerUserName();

    // Hands paths to the instance listening on name, or, when none does, listens there
    // itself, replacing a socket that a crashed instance left behind. Whoever listens holds a
    // lock on the file name + ".lock" while it does, so that of launches at once exactly one
    // listens and the others hand over to it.
    Claim ClaimOrHandOver(const QString& name, const QStringList& paths);

    // Sends paths (DecodeFileName's text, the bytes of each kept), made absolute against this
    // process's working folder, to the instance listening on name, and waits until it has
    // taken them.
    static Sent Send(const QString& name, const QStringList& paths, int timeoutMs = 30000);

private:
    class Listener;

    Receiver receiver_;
    Limits limits_;
    std::unique_ptr<Listener> listener_;
};

}  // namespace fw
