/*
 * Turns a session announcement into a user change only when the API client's token really differs:
 * each watcher compares a fresh SHA-256 digest with the one it stored last.
 */
#include "cloud/SessionTokenWatcher.h"

#include <QCryptographicHash>

#include "cloud/ApiClient.h"

namespace cloud {
namespace {

QByteArray Digest(const QString& token) { return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256); }

}  // namespace

SessionChanges& SessionChanges::Instance() {
    static SessionChanges changes;
    return changes;
}

SessionTokenWatcher::SessionTokenWatcher(QObject* parent)
    : QObject(parent), seen_(Digest(ApiClient::Instance().SessionToken())) {
    connect(&SessionChanges::Instance(), &SessionChanges::Changed, this, &SessionTokenWatcher::Check);
}

void SessionTokenWatcher::Check() {
    const QByteArray now = Digest(ApiClient::Instance().SessionToken());
    if (now == seen_)
        return;
    // Stored before the signal, so a slot that announces again finds equal digests and the signal
    // does not repeat.
    seen_ = now;
    emit UserChanged();
}

}  // namespace cloud
