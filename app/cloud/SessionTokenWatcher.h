// SessionTokenWatcher: tells when the session changes, that is when another user signs in or
// the user signs out. The API client holds the new token before anyone is told, so whatever
// is fetched again is asked for as the new user. The lists that show the user's own data
// (cloud files, and what was starred and recorded for them) and the service's configuration
// reload then. The token is kept nowhere here.
#pragma once

#include <QByteArray>
#include <QObject>

namespace cloud {

// Where the session's changes are announced (CloudSession.h); the watchers listen to it. Used
// on the UI thread.
class SessionChanges : public QObject {
    Q_OBJECT
public:
    static SessionChanges& Instance();
    void Announce() { emit Changed(); }

signals:
    void Changed();
};

class SessionTokenWatcher : public QObject {
    Q_OBJECT
public:
    explicit SessionTokenWatcher(QObject* parent = nullptr);

signals:
    // The API client's token differs from the one seen before.
    void UserChanged();

private:
    void Check();

    QByteArray seen_;  // a digest of the token last seen, not the token
};

}  // namespace cloud
