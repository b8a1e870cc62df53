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

    explicit InstanceChannel(Receiver receiver);
    ~InstanceChannel();
    InstanceChannel(const InstanceChannel&) = delete;
    InstanceChannel& operator=(const InstanceChannel&) = delete;

    // The user's own socket for the display: named after the application and the display,
    // in the user's runtime folder.
    static QString PerUserName();

    // Hands paths to the instance listening on name, or, when none does, listens there
    // itself, replacing a socket that a crashed instance left behind.
    Claim ClaimOrHandOver(const QString& name, const QStringList& paths);

    // Sends paths, made absolute against this process's working folder, to the instance
    // listening on name, and waits until it has taken them.
    static Sent Send(const QString& name, const QStringList& paths, int timeoutMs = 30000);

private:
    class Listener;

    Receiver receiver_;
    std::unique_ptr<Listener> listener_;
};

}  // namespace fw
