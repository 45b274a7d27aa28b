/*
 * Decides which copy of a program is the primary one and carries a message from a later copy to
 * it. ClaimOrHandOver tries the lock file, opens the socket if it gets the lock, otherwise sends
 * to the holder's socket, and repeats until a deadline. In the primary, a notifier on the
 * listening socket runs Accept, which gives each connection of the same user a Peer; that gathers
 * the message, answers it and emits MessageReceived. The lock must be held before the socket is
 * opened, because Listen removes whatever lies at the socket path.
 */
#include "platform/instance/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace platform {
namespace {

constexpr int kHeaderBytes = 4;
constexpr int kPeerTimeoutMs = 5000;
constexpr char kAccepted = '1';
constexpr int kBacklog = 8;
constexpr auto kClaimRetryPause = std::chrono::milliseconds(100);

QString RuntimeFolder(const QString& folder) {
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

// The socket's address; false when the path does not fit.
bool AddressOf(const QString& path, sockaddr_un& address) {
    const QByteArray bytes = QFile::encodeName(path);
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    // A path that exactly fills sun_path is refused too, which leaves room for the terminating
    // zero from the initialisation above. With Linux's 108 bytes, 107 is the longest path.
    if (bytes.isEmpty() || static_cast<size_t>(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

// Waits until the descriptor is ready for events or the deadline passes.
bool WaitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Worked out anew on each pass, so interruptions by signals do not lengthen the wait. Less
        // than a whole millisecond left counts as expired, and a timeout of 0 fails without
        // polling.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait{fd, events, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        // poll also wakes for an error or a hang-up, so true means that the next call will not
        // block, not that it will succeed.
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
    }
}

}  // namespace

// One connection of a later copy: its message is read as it comes, answered, and the
// connection closed; a peer that stays silent is cut off.
class SingleInstance::Peer : public QObject {
public:
    Peer(int fd, SingleInstance& owner)
        : QObject(&owner), fd_(fd), owner_(owner), readable_(fd, QSocketNotifier::Read) {
        connect(&readable_, &QSocketNotifier::activated, this, [this] { Read(); });
        // Counts from the start of the connection and is not renewed by data, so a peer that sends
        // too slowly is cut off as well. Destroying the Peer cancels it.
        QTimer::singleShot(kPeerTimeoutMs, this, [this] { Finish(); });
    }
    ~Peer() override { CloseDescriptor(); }

    // Accept calls this once directly, for data that is already there; later calls come from the
    // notifier. Partial messages stay in received_ between calls.
    void Read() {
        // After Finish the object lives on until the event loop deletes it; a late call must not
        // touch the closed descriptor.
        if (fd_ < 0)
            return;
        for (;;) {
            // Never more than the header and the longest message.
            const qsizetype wanted = Wanted() - received_.size();
            if (wanted <= 0)
                break;
            char buffer[16384];
            const ssize_t got = ::read(fd_, buffer, static_cast<size_t>(std::min<qsizetype>(wanted, sizeof buffer)));
            if (got > 0) {
                received_.append(buffer, got);
                // Tested as soon as the header is whole, before the body is read, so an announced
                // length over the limit never makes the buffer grow.
                if (received_.size() >= kHeaderBytes && MessageLength() > kMaxMessageBytes)
                    return Finish();
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            // Nothing more for now: the descriptor is non-blocking, and the notifier calls again
            // when data comes.
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            return Finish();  // the peer closed or failed before its message was whole
        }
        if (received_.size() < kHeaderBytes || received_.size() < kHeaderBytes + MessageLength())
            return;
        const QString message = QString::fromUtf8(received_.mid(kHeaderBytes, MessageLength()));
        // The answer goes out before the signal, so a slow slot cannot make the sender time out.
        // It confirms receipt, not that the message was acted on.
        [[maybe_unused]] const ssize_t answered = ::write(fd_, &kAccepted, 1);
        Finish();
        emit owner_.MessageReceived(message);
    }

private:
    // Needs the four header bytes in received_. The unsigned value widens to 64 bits, so a huge
    // length stays positive and fails the limit check.
    qint64 MessageLength() const { return qFromBigEndian<quint32>(received_.constData()); }
    // The total to hold, known in two stages: for the message "abc" it is 4 until the header is
    // whole, then 7. An empty message is complete at 4.
    qsizetype Wanted() const {
        return received_.size() < kHeaderBytes ? kHeaderBytes : kHeaderBytes + static_cast<qsizetype>(MessageLength());
    }
    // The notifier goes quiet first, since a closed descriptor's number can be reused at once.
    // Setting -1 lets the destructor come here after Finish without closing twice.
    void CloseDescriptor() {
        readable_.setEnabled(false);
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // Deletion is deferred because this can run inside the notifier's own signal or inside Read,
    // which still uses the object.
    void Finish() {
        CloseDescriptor();
        deleteLater();
    }

    int fd_;
    SingleInstance& owner_;
    QSocketNotifier readable_;
    QByteArray received_;
};

// The kernel supplies these credentials for the connected socket, so they do not depend on what
// the peer sends.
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
    // Without a folder both paths stay empty: TryBecomePrimary then makes no lock, and
    // ClaimOrHandOver returns kNoMarker.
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
    if (lock_->isLocked())
        return true;
    // A marker that names a process is there before the lock is taken: once this copy takes
    // it anyway, that process is gone.
    qint64 pid = 0;
    QString host;
    QString application;
    const bool leftBehind = lock_->getLockInfo(&pid, &host, &application);
    if (!lock_->tryLock(0))
        return false;
    tookOverStale_ = leftBehind;
    return true;
}

bool SingleInstance::IsPrimary() const { return lock_ && lock_->isLocked(); }

bool SingleInstance::Listen() {
    if (!IsPrimary())
        return false;
    if (listener_ >= 0)
        return true;
    sockaddr_un address;
    if (!AddressOf(socketPath_, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A socket left by a copy that ended without closing it; we hold the marker now.
    ::unlink(address.sun_path);
    // Only the user may connect (the runtime folder is the user's alone, and every peer's user
    // is checked as well).
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, kBacklog) != 0) {
        ::close(fd);
        return false;
    }
    // Set only once the socket listens, so CloseChannel unlinks the path only for a channel this
    // object opened.
    listener_ = fd;
    incoming_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(incoming_.get(), &QSocketNotifier::activated, this, &SingleInstance::Accept);
    return true;
}

void SingleInstance::Accept() {
    // Takes all waiting connections in one activation, until accept4 reports that none is left. If
    // a slot run from Read closes the channel, listener_ is -1 and the next accept4 fails, which
    // ends the loop as well.
    for (;;) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        const std::optional<uid_t> peer = PeerUserId(fd);
        // A peer whose user cannot be determined is treated like a stranger.
        if (!peer || *peer != getuid()) {
            ::close(fd);
            continue;
        }
        (new Peer(fd, *this))->Read();
    }
}

bool SingleInstance::SendToPrimary(const QString& message, int timeoutMs) const {
    const QByteArray payload = message.toUtf8();
    sockaddr_un address;
    if (payload.size() > kMaxMessageBytes || !AddressOf(socketPath_, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // One deadline covers connecting, sending and waiting for the answer together.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool accepted = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ||
        (errno == EAGAIN && WaitFor(fd, POLLOUT, deadline))) {
        QByteArray bytes(kHeaderBytes, '\0');
        // A payload of 300 bytes gets the header 00 00 01 2C.
        qToBigEndian<quint32>(static_cast<quint32>(payload.size()), bytes.data());
        bytes += payload;
        qsizetype sent = 0;
        while (sent < bytes.size() && WaitFor(fd, POLLOUT, deadline)) {
            // MSG_NOSIGNAL turns a peer that has closed into an error here instead of a SIGPIPE
            // that would end this process. A send may take only part of the bytes, hence the
            // running offset.
            const ssize_t written =
                ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
            if (written > 0)
                sent += written;
            else if (written < 0 && errno != EINTR && errno != EAGAIN)
                break;
        }
        char answer = 0;
        accepted =
            sent == bytes.size() && WaitFor(fd, POLLIN, deadline) && ::read(fd, &answer, 1) == 1 && answer == kAccepted;
    }
    ::close(fd);
    return accepted;
}

SingleInstance::Claim SingleInstance::ClaimOrHandOver(const QString& message, int handOverTimeoutMs, int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (TryBecomePrimary()) {
            Listen();
            return Claim::kPrimary;
        }
        // Only a marker held by a live copy counts; one that cannot be made at all says nothing.
        if (!lock_ || lock_->error() != QLockFile::LockFailedError)
            return Claim::kNoMarker;
        if (SendToPrimary(message, handOverTimeoutMs))
            return Claim::kHandedOver;
        // Tested after a full attempt, so a waitMs of 0 still tries once, and the call can
        // overrun: with waitMs 1000 and a hand-over timeout of 500, an attempt begun at 900 ms may
        // last until 1400.
        if (std::chrono::steady_clock::now() >= deadline)
            return Claim::kNoAnswer;
        // Blocks the calling thread, whose event loop stands still meanwhile.
        std::this_thread::sleep_for(kClaimRetryPause);
    }
}

void SingleInstance::CloseChannel() {
    // The notifier must go before the descriptor it watches is closed.
    incoming_.reset();
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
        sockaddr_un address;
        if (AddressOf(socketPath_, address))
            ::unlink(address.sun_path);
    }
}

void SingleInstance::Release() {
    // The channel closes while the lock is still held. Unlocking first would let another copy bind
    // its socket at the same path, and the unlink would then remove that one.
    CloseChannel();
    if (lock_)
        lock_->unlock();
}

}  // namespace platform
