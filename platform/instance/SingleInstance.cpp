#include "platform/instance/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kHeaderBytes = 4;
constexpr int kPeerTimeoutMs = 5000;
constexpr char kAccepted = '1';

QString RuntimeFolder(const QString& folder) {
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

}  // namespace

std::optional<uid_t> PeerUserId(int socketDescriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials)
        return std::nullopt;
    return credentials.uid;
}

SingleInstance::SingleInstance(const QString& name, const QString& folder, QObject* parent) : QObject(parent) {
    const QString base = RuntimeFolder(folder);
    if (!base.isEmpty()) {
        lockPath_ = QDir(base).filePath(name + QStringLiteral(".lock"));
        socketPath_ = QDir(base).filePath(name + QStringLiteral(".socket"));
    }
}

SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::TryBecomePrimary() {
    if (lockPath_.isEmpty())
        return false;
    if (!lock_) {
        lock_ = std::make_unique<QLockFile>(lockPath_);
        // Only a lock whose process is gone is stale, however old it is.
        lock_->setStaleLockTime(0);
    }
    return lock_->isLocked() || lock_->tryLock(0);
}

bool SingleInstance::IsPrimary() const { return lock_ && lock_->isLocked(); }

bool SingleInstance::Listen() {
    if (!IsPrimary())
        return false;
    if (server_)
        return server_->isListening();
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that ended without closing it; we hold the marker now.
    QLocalServer::removeServer(socketPath_);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::Accept);
    return server_->listen(socketPath_);
}

void SingleInstance::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        const std::optional<uid_t> peer = PeerUserId(static_cast<int>(socket->socketDescriptor()));
        if (!peer || *peer != getuid()) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QTimer::singleShot(kPeerTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadFrom(socket); });
        ReadFrom(socket);
    }
}

void SingleInstance::ReadFrom(QLocalSocket* socket) {
    if (socket->bytesAvailable() < kHeaderBytes)
        return;
    char header[kHeaderBytes];
    socket->peek(header, kHeaderBytes);
    const quint32 length = qFromBigEndian<quint32>(header);
    if (length > kMaxMessageBytes) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kHeaderBytes + static_cast<qint64>(length))
        return;
    socket->skip(kHeaderBytes);
    const QByteArray payload = socket->read(length);
    socket->write(&kAccepted, 1);
    socket->flush();
    socket->disconnectFromServer();
    emit MessageReceived(QString::fromUtf8(payload));
}

bool SingleInstance::SendToPrimary(const QString& message, int timeoutMs) const {
    const QByteArray payload = message.toUtf8();
    if (socketPath_.isEmpty() || payload.size() > kMaxMessageBytes)
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    char header[kHeaderBytes];
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), header);
    socket.write(header, kHeaderBytes);
    socket.write(payload);
    socket.flush();
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kAccepted;
}

void SingleInstance::Release() {
    server_.reset();
    if (lock_)
        lock_->unlock();
}

}  // namespace platform
