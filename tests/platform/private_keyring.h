// A real secret store for a test: GNOME Keyring on a private session bus (dbus-run-session),
// its login keyring made and unlocked with a throwaway password, the bus address put in the
// test's environment. Everything goes when the object does. And the opposite: a session bus
// address where nothing answers.
#pragma once

#include <QProcess>
#include <QString>

namespace pelcaro_test {

class PrivateKeyring {
public:
    PrivateKeyring();
    ~PrivateKeyring();
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    // Empty when the keyring answers; else why not (the tools missing, say).
    const QString& Problem() const { return problem_; }

private:
    QProcess session_;
    QString problem_;
};

// Points the session bus at a socket nobody listens on.
void UseSessionBusWithNoOneOnIt();

}  // namespace pelcaro_test
