#pragma once

// One running program per user: a later launch hands its document paths to the running one
// over a local socket and ends, so that two programs never hold the same rules and files.
// Plain sockets of the system, watched by the event loop: Qt's network module, with the
// libraries it brings, costs every start more than this needs.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace fw {

class InstanceChannel {
public:
    using Receiver = std::function<void(const QStringList& paths)>;

    enum class Claim {
        Listening,   // this is the running instance now; paths handed over reach the receiver
        HandedOver,  // another instance runs and took the paths
        Failed,      // another instance answers but did not take the paths
        Alone,       // no instance runs and this one cannot listen: it runs on its own
    };
    enum class Sent { Delivered, NoInstance, Failed };

    // What the running instance spends on the launches that connect to it: a connection that
    // sends nothing for idleMs is dropped; at most connections are served at once (the rest
    // wait in the socket's queue); a connection that brings the bytes held for unfinished
    // messages past bufferedBytes is dropped.
    struct Limits {
        int idleMs = 5000;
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

    // Sends paths, made absolute against this process's working folder, to the instance
    // listening on name, and waits until it has taken them.
    static Sent Send(const QString& name, const QStringList& paths, int timeoutMs = 30000);

private:
    class Listener;

    Receiver receiver_;
    Limits limits_;
    std::unique_ptr<Listener> listener_;
};

}  // namespace fw
