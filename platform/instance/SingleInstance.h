// SingleInstance: the marker of the one running copy of a program and the channel through
// which a later copy hands its arguments to it.
//
// The marker is a lock file and the channel a local (AF_UNIX) socket, both in the user's
// runtime folder (readable by that user alone). The running copy takes messages only from processes
// of the same user, and only up to kMaxMessageBytes; each message is a 4-byte big-endian
// length followed by that many bytes of UTF-8 text and is answered with one byte.
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include <sys/types.h>

class QLockFile;
class QSocketNotifier;

namespace platform {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxMessageBytes = 256 * 1024;

    enum class Claim {
        kPrimary,     // this copy holds the marker and listens
        kHandedOver,  // the running copy took the message
        kNoAnswer,    // another copy holds the marker and took no message the whole time
        kNoMarker,    // no marker can be made here, so there is nothing to go by
    };

    // Lock file and socket named after `name`, in `folder` (the runtime folder when empty).
    explicit SingleInstance(const QString& name, const QString& folder = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other copy holds the marker: this process holds it from now on.
    bool TryBecomePrimary();
    bool IsPrimary() const;
    // True when this copy became primary over a marker the last copy left behind: that copy
    // did not end normally (it crashed or was killed).
    bool TookOverStaleMarker() const { return tookOverStale_; }
    // Opens the channel of the primary copy.
    bool Listen();
    // Hands a message to the running copy; true once it confirmed receipt.
    bool SendToPrimary(const QString& message, int timeoutMs) const;
    // Becomes the primary copy (and listens), or hands the message to the copy that runs. A
    // copy that holds the marker but takes no message (it is ending, or not listening yet) is
    // waited for up to waitMs, trying both again: two copies never run at once.
    Claim ClaimOrHandOver(const QString& message, int handOverTimeoutMs, int waitMs);
    // Takes no more messages; the marker stays held until Release.
    void CloseChannel();
    // Closes the channel and gives the marker up.
    void Release();

    QString SocketPath() const { return socketPath_; }

signals:
    void MessageReceived(const QString& message);

private:
    class Peer;

    void Accept();

    QString lockPath_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    bool tookOverStale_ = false;
    int listener_ = -1;
    std::unique_ptr<QSocketNotifier> incoming_;
};

// The user id of the process at the other end of a connected local socket.
std::optional<uid_t> PeerUserId(int socketDescriptor);

}  // namespace platform
