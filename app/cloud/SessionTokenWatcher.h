// SessionTokenWatcher: tells when the stored bearer session token changes, that is when
// another user signs in or the user signs out. Before it tells anyone, the API client takes
// the new token, so whatever is fetched again is asked for as the new user. The lists that
// show the user's own data (cloud files, and what was starred and recorded for them) and the
// service's configuration reload then. The token is kept nowhere else here.
#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

namespace cloud {

class SessionTokenWatcher : public QObject {
    Q_OBJECT
public:
    explicit SessionTokenWatcher(QString path, QObject* parent = nullptr);

signals:
    // The stored token differs from the one seen before.
    void UserChanged();

private:
    void Check();
    void Watch();

    QString path_;
    QFileSystemWatcher watcher_;
    QByteArray seen_;  // a digest of the token last seen, not the token
};

}  // namespace cloud
