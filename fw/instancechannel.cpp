#include "fw/instancechannel.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>

namespace fw {

namespace {

// The running instance answers this once it holds the paths.
constexpr char kTaken = 1;

void Prepare(QDataStream& stream) {
    stream.setVersion(QDataStream::Qt_6_0);
}

InstanceChannel::Claim Handed(InstanceChannel::Sent sent) {
    return sent == InstanceChannel::Sent::Delivered ? InstanceChannel::Claim::HandedOver
                                                    : InstanceChannel::Claim::Failed;
}

}  // namespace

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
    // Without a runtime folder QLocalServer puts a plain name in the temporary folder.
    if (runtime.isEmpty()) return QString("%1-%2").arg(::getuid()).arg(file);
    return QDir(runtime).filePath(file);
}

InstanceChannel::Claim InstanceChannel::ClaimOrHandOver(const QString& name,
                                                        const QStringList& paths) {
    if (const auto sent = Send(name, paths); sent != Sent::NoInstance) return Handed(sent);
    if (Listen(name)) return Claim::Listening;
    if (server_->serverError() == QAbstractSocket::AddressInUseError) {
        // Another launch may have begun to listen there meanwhile; if nobody answers, the
        // socket is one that a crashed instance left behind.
        if (const auto sent = Send(name, paths); sent != Sent::NoInstance) return Handed(sent);
        QLocalServer::removeServer(name);
        if (Listen(name)) return Claim::Listening;
    }
    qWarning().noquote() << "Cannot listen for later launches on" << name << "-"
                         << server_->errorString();
    server_.reset();
    return Claim::Alone;
}

InstanceChannel::Sent InstanceChannel::Send(const QString& name, const QStringList& paths,
                                            int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return socket.error() == QLocalSocket::SocketTimeoutError ? Sent::Failed : Sent::NoInstance;
    }
    QStringList absolute;
    for (const QString& path : paths) {
        absolute << (path.isEmpty() ? path : QFileInfo(path).absoluteFilePath());
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    Prepare(out);
    out << absolute;
    socket.write(message);
    char answer = 0;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs)) return Sent::Failed;
    }
    socket.getChar(&answer);
    return answer == kTaken ? Sent::Delivered : Sent::Failed;
}

bool InstanceChannel::Listen(const QString& name) {
    // No access options: with them Qt moves its socket over any in the way, a live
    // instance's included. The runtime folder is the user's own.
    server_ = std::make_unique<QLocalServer>();
    if (!server_->listen(name)) return false;
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(),
                     [this] { Accept(); });
    return true;
}

void InstanceChannel::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        auto in = std::make_shared<QDataStream>(socket);
        Prepare(*in);
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, in] {
            in->startTransaction();
            QStringList paths;
            *in >> paths;
            if (!in->commitTransaction()) {
                // Wait for the rest of the message, unless what came is no message at all.
                if (in->status() == QDataStream::ReadCorruptData) socket->abort();
                return;
            }
            socket->putChar(kTaken);
            socket->disconnectFromServer();
            receiver_(paths);
        });
    }
}

}  // namespace fw
