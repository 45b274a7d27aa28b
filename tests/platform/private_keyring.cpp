#include "private_keyring.h"

#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cstdlib>

#include "support/test_env.h"

namespace pelcaro_test {

namespace {

// Starts the keyring with the password on its standard input, waits until it owns the
// secret service's name (before that the bus would start another, locked one), prints the
// bus address and stays until its own standard input closes.
constexpr char kSessionScript[] = R"(
if [ -n "$KEYRING_PASSWORD" ]; then
    printf '%s' "$KEYRING_PASSWORD" | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
else
    gnome-keyring-daemon --foreground --components=secrets </dev/null >/dev/null 2>&1 &
fi
keyring=$!
for i in $(seq 200); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
        echo "$DBUS_SESSION_BUS_ADDRESS"
        cat >/dev/null
        break
    fi
    sleep 0.05
done
kill $keyring
)";

constexpr int kStartMs = 20000;

// A session bus that starts no service by itself: the keyring's prompter is not there.
constexpr char kBusWithoutServices[] =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

PrivateKeyring::PrivateKeyring(State state) {
    for (const char* tool : {"dbus-run-session", "gnome-keyring-daemon", "dbus-send"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            problem_ = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
            return;
        }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A keyring folder of its own: each keyring has its own password.
    const std::filesystem::path folder = NewTempFolder("keyring");
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(folder.string()));
    QStringList arguments;
    if (state == State::Unlocked) {
        environment.insert(QStringLiteral("KEYRING_PASSWORD"),
                           QString::number(QRandomGenerator::global()->generate64(), 36));
    } else {
        const std::filesystem::path config = folder / "bus.conf";
        WriteFile(config, kBusWithoutServices);
        arguments << QStringLiteral("--config-file=%1").arg(QString::fromStdString(config.string()));
    }
    arguments << QStringLiteral("--") << QStringLiteral("sh") << QStringLiteral("-c")
              << QString::fromLatin1(kSessionScript);
    session_.setProcessEnvironment(environment);
    session_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    session_.start(QStringLiteral("dbus-run-session"), arguments);
    QString address;
    while (address.isEmpty() && session_.waitForReadyRead(kStartMs))
        address = QString::fromUtf8(session_.readLine()).trimmed();
    if (address.isEmpty()) {
        problem_ = QStringLiteral("the keyring did not come up on the private bus");
        return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8().constData(), 1);
}

PrivateKeyring::~PrivateKeyring() {
    if (session_.state() == QProcess::NotRunning)
        return;
    session_.closeWriteChannel();
    if (!session_.waitForFinished(kStartMs))
        session_.kill();
    UseSessionBusWithNoOneOnIt();
}

void UseSessionBusWithNoOneOnIt() {
    const std::string address = "unix:path=" + (TempDir() / "no-session-bus").string();
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

}  // namespace pelcaro_test
