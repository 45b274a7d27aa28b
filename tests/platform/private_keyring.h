// A real secret store for a test: GNOME Keyring on a private session bus (dbus-run-session),
// its login keyring made and unlocked with a throwaway password (or none made, and nothing on
// the bus to ask for one), the bus address put in the test's environment. Everything goes when the object does. And the opposite: a session bus
// address where nothing answers.
#pragma once

#include <QProcess>
#include <QString>

namespace pelcaro_test {

class PrivateKeyring {
public:
    enum class State {
        Unlocked,
        // No keyring made yet and no prompter on the bus to ask for its password: the store
        // answers but refuses to keep a secret, as when the user cancels its prompt.
        RefusesToStore,
    };
    explicit PrivateKeyring(State state = State::Unlocked);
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
