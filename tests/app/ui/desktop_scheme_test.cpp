/*
 * Checks how the desktop's colour scheme is read and watched over D-Bus and how the theme follows
 * it, away from the user's own session bus. The bus tests start a private dbus-daemon and open
 * named connections to it: "portal" serves a fake settings portal, "client" is the side under
 * test. The portal lives on a thread of its own, because the test's thread is busy waiting while
 * it reads the setting. Signals arrive later than they are sent, so tests wait for their effect,
 * or send a marker behind them to show that nothing happened.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QWidget>

#include "qt_app.h"
#include "base/settings/ProfileStore.h"
#include "ui/DesktopColorScheme.h"
#include "ui/ThemeManager.h"

namespace {

const QString kPortalPath = "/org/freedesktop/portal/desktop";
const QString kSettings = "org.freedesktop.portal.Settings";
const QString kAppearance = "org.freedesktop.appearance";
const QString kColorScheme = "color-scheme";

// Plays the desktop's settings portal: answers Read of the colour scheme with the value it
// was last given.
class FakePortal : public QDBusVirtualObject {
public:
    explicit FakePortal(QVariant answer) : answer_(std::move(answer)) {}

    // Called from the test's thread while handleMessage runs on the portal's, hence the mutex
    // around the answer.
    void SetAnswer(const QVariant& answer) {
        QMutexLocker lock(&mutex_);
        answer_ = answer;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // False leaves the message unhandled, and Qt then answers the caller with an error of its
        // own.
        if (message.interface() != kSettings || message.member() != "Read")
            return false;
        const QList<QVariant> args = message.arguments();
        QMutexLocker lock(&mutex_);
        if (args.size() == 2 && args[0] == kAppearance && args[1] == kColorScheme)
            connection.send(message.createReply(answer_));
        else
            connection.send(message.createErrorReply("org.freedesktop.portal.Error.NotFound", "no such setting"));
        // True for the error reply too: the message has been answered either way.
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

private:
    QMutex mutex_;
    QVariant answer_;
};

// Sends the portal's change signal from a connection.
void SendSettingChanged(const QDBusConnection& from, const QString& settingNamespace, const QString& key, uint value) {
    QDBusMessage signal = QDBusMessage::createSignal(kPortalPath, kSettings, "SettingChanged");
    // The value goes inside a QDBusVariant, so that the third argument travels as a D-Bus variant
    // and the signature is "ssv".
    signal << settingNamespace << key << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
    ASSERT_TRUE(QDBusConnection(from).send(signal));
}

// How long a signal may take to travel the private bus and be handled.
constexpr int kBusPatienceMs = 20000;

// A private session bus for the test, with the portal served from a thread of its own.
class PortalBusTest : public testing::Test {
protected:
    // A skip or a failed assertion here returns from this method only, so a derived SetUp has to
    // check for both before it goes on.
    void SetUp() override {
        EnsureQtApplication();
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        // With --nofork the daemon stays the child process that TearDown can terminate;
        // --print-address writes its address to standard output, where the line is read below.
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(daemon_.waitForStarted());
        ASSERT_TRUE(daemon_.waitForReadyRead(10000));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        ASSERT_FALSE(address_.isEmpty());
        serviceThread_.start();
    }

    void TearDown() override {
        // TearDown runs after a skipped or failed SetUp as well, when there may be no portal. An
        // existing one is deleted on the thread it lives in, and the call blocks until that is
        // done, since the thread's event loop must still be running for it.
        if (portal_)
            QMetaObject::invokeMethod(
                portal_, [this] { delete portal_; }, Qt::BlockingQueuedConnection);
        serviceThread_.quit();
        serviceThread_.wait();
        QDBusConnection::disconnectFromBus("portal");
        QDBusConnection::disconnectFromBus("client");
        // Last, once the connections to it are closed; it was never started if the test was
        // skipped.
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            daemon_.waitForFinished(5000);
        }
    }

    void ServePortal(const QVariant& answer) {
        QDBusConnection service = QDBusConnection::connectToBus(address_, "portal");
        ASSERT_TRUE(service.isConnected());
        portal_ = new FakePortal(answer);
        // Moved before it is registered, so that calls are delivered on the service thread from
        // the first one on.
        portal_->moveToThread(&serviceThread_);
        ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/portal/desktop", portal_));
        // The name is taken after the object is in place: whoever finds the portal on the bus gets
        // an answer from it.
        ASSERT_TRUE(service.registerService("org.freedesktop.portal.Desktop"));
    }

    bool AskDesktop() { return DesktopPrefersDark(Client()); }
    // A name that is already connected gives the same connection back, so the watchers and readers
    // of a test share one.
    QDBusConnection Client() const { return QDBusConnection::connectToBus(address_, "client"); }
    QDBusConnection Portal() const { return QDBusConnection("portal"); }

    // A watcher of its own on the client connection: once it has seen a signal that it
    // counts, every watcher on that connection has been handed every signal sent before.
    int SettleAfter(const std::function<void()>& send) {
        int seen = 0;
        DesktopColorSchemeWatcher marker(Client(), [&seen] { ++seen; });
        EXPECT_TRUE(marker.IsListening());
        send();
        // The marker goes out on the portal's connection after whatever send() sent there, and the
        // bus keeps the order of one sender's messages.
        SendSettingChanged(Portal(), kAppearance, kColorScheme, 0);
        EXPECT_TRUE(QTest::qWaitFor([&seen] { return seen > 0; }, kBusPatienceMs)) << "the marker signal";
        QCoreApplication::processEvents();
        // A result of 1 means that the marker was the only signal counted.
        return seen;
    }

    QProcess daemon_;
    QString address_;
    QThread serviceThread_;
    // Made by ServePortal, lives in serviceThread_ and may be deleted only there.
    FakePortal* portal_ = nullptr;
};

// Wrapped(1u, 2) is a variant holding a variant holding 1; with 0 times the value comes back as it
// is.
QVariant Wrapped(const QVariant& value, int times) {
    QVariant out = value;
    for (int i = 0; i < times; ++i)
        out = QVariant::fromValue(QDBusVariant(out));
    return out;
}

// First in this program on purpose: a watcher made before anything in the process used a
// D-Bus variant, as at the program's start, still hears the portal.
TEST_F(PortalBusTest, WatcherMadeFirstInTheProcessListens) {
    ServePortal(QVariant::fromValue(0u));
    int changes = 0;
    DesktopColorSchemeWatcher watcher(Client(), [&changes] { ++changes; });
    EXPECT_TRUE(watcher.IsListening());
    SendSettingChanged(Portal(), kAppearance, kColorScheme, 1);
    EXPECT_TRUE(QTest::qWaitFor([&changes] { return changes > 0; }, kBusPatienceMs))
        << "the watcher hearing the change";
}

TEST_F(PortalBusTest, ReadsTheColourSchemeAndFallsBackToLight) {
    struct Case {
        const char* what;
        QVariant answer;
        bool dark;
    };
    const Case cases[] = {
        {"prefer dark, wrapped twice", Wrapped(QVariant::fromValue(1u), 2), true},
        {"prefer dark, wrapped once", Wrapped(QVariant::fromValue(1u), 1), true},
        {"prefer light", Wrapped(QVariant::fromValue(2u), 2), false},
        {"no preference", Wrapped(QVariant::fromValue(0u), 2), false},
        {"a value of another type", Wrapped(QVariant::fromValue(QString("1")), 2), false},
    };
    // Each case serves a portal from scratch and takes it down again: the name first, then the
    // object, then the connection, so that the next ServePortal can register both anew.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServePortal(c.answer);
        EXPECT_EQ(AskDesktop(), c.dark);
        QDBusConnection("portal").unregisterService("org.freedesktop.portal.Desktop");
        QDBusConnection("portal").unregisterObject("/org/freedesktop/portal/desktop");
        QMetaObject::invokeMethod(
            portal_, [this] { delete portal_; }, Qt::BlockingQueuedConnection);
        // Cleared so that TearDown does not delete the portal a second time.
        portal_ = nullptr;
        QDBusConnection::disconnectFromBus("portal");
    }
}

// The bus is running but nobody owns the portal's name.
TEST_F(PortalBusTest, NoPortalOnTheBusMeansLight) { EXPECT_FALSE(AskDesktop()); }

TEST_F(PortalBusTest, WatcherHearsOnlyThePortalsColourScheme) {
    ServePortal(QVariant::fromValue(0u));
    int changes = 0;
    DesktopColorSchemeWatcher watcher(Client(), [&changes] { ++changes; });
    ASSERT_TRUE(watcher.IsListening());
    QDBusConnection intruder = QDBusConnection::connectToBus(address_, "intruder");
    ASSERT_TRUE(intruder.isConnected());
    const int seen = SettleAfter([&] {
        // One signal with a wrong key, one with a wrong namespace and one from the wrong sender;
        // each matches in its other parts.
        SendSettingChanged(Portal(), kAppearance, "accent-color", 1);
        SendSettingChanged(Portal(), "org.gnome.desktop.interface", kColorScheme, 1);
        // Another client on the bus may not pass for the portal.
        SendSettingChanged(intruder, kAppearance, kColorScheme, 1);
        // The bus keeps no order between different senders. This call waits for the bus to answer
        // the intruder, so its signal has been taken in before the portal sends the marker.
        intruder.interface()->isServiceRegistered("org.freedesktop.portal.Desktop");
    });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(changes, 1);  // the settling signal only
    // Only this test opens the connection, and TearDown does not know of it.
    QDBusConnection::disconnectFromBus("intruder");
}

// A theme in follow mode over the private bus, on an empty settings file.
class FollowDesktopTest : public PortalBusTest {
protected:
    void SetUp() override {
        PortalBusTest::SetUp();
        // The base SetUp may have returned without a bus to work on.
        if (IsSkipped() || HasFatalFailure())
            return;
        ServePortal(QVariant::fromValue(0u));
        ProfileStore().DeleteProfileSection("Appearance");
        theme = ThemeManager::GetInstance();
        const QDBusConnection bus = Client();
        // Reader and watcher are put on the private bus before the theme is initialised, so that
        // it does not ask the real desktop.
        theme->SetDesktopSchemeReader([bus] { return DesktopPrefersDark(bus); });
        theme->WatchDesktopScheme(bus);
        theme->InitMetricsAndFonts();
    }
    void TearDown() override {
        // The theme watches the client connection, so it goes before the bus is taken down.
        ThemeManager::DestroyInstance();
        PortalBusTest::TearDown();
    }

    void DesktopSwitchesTo(uint scheme) {
        // The answer changes before the signal goes out, so a theme that reads the setting again
        // on the signal finds the new value.
        portal_->SetAnswer(QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme))));
        SendSettingChanged(Portal(), kAppearance, kColorScheme, scheme);
    }
    // The palette must be the theme's own and dark as well. The light background 0xEBEBEB has a
    // grey value of 235, far above the limit of 100.
    bool ApplicationIsDark() const {
        return QApplication::palette().color(QPalette::Window).rgba() == theme->Color(theme_slot::kWindowBackground) &&
               qGray(QApplication::palette().color(QPalette::Window).rgb()) < 100;
    }

    ThemeManager* theme = nullptr;
};

TEST_F(FollowDesktopTest, ThemeFollowsTheDesktopWhileRunning) {
    QWidget window;
    window.show();
    theme->ApplyTheme(0, ThemeManager::kFollowDesktopMode, false, false);
    ASSERT_FALSE(ApplicationIsDark());

    DesktopSwitchesTo(1);
    EXPECT_TRUE(QTest::qWaitFor([this] { return ApplicationIsDark(); }, kBusPatienceMs)) << "the dark palette";
    EXPECT_EQ(theme->Color(theme_slot::kWindowBackground), ThemeManager::BlendColor(0x292A2D, 0x7479FF, 0.14f));
    // A window that was open before the switch takes the new colour too.
    EXPECT_EQ(window.palette().color(QPalette::Window).rgba(), theme->Color(theme_slot::kWindowBackground));

    DesktopSwitchesTo(2);
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return theme->Color(theme_slot::kWindowBackground) == 0xFFEBEBEB; }, kBusPatienceMs))
        << "the light window background";
    EXPECT_FALSE(ApplicationIsDark());
}

TEST_F(FollowDesktopTest, AChosenModeIgnoresTheDesktop) {
    theme->ApplyTheme(0, ThemeManager::kLightMode, false, false);
    // The wait makes sure that the theme's watcher has been handed the signal, without which an
    // unchanged theme would prove nothing.
    SettleAfter([this] { DesktopSwitchesTo(1); });
    EXPECT_EQ(theme->Color(theme_slot::kWindowBackground), 0xFFEBEBEBu);
    EXPECT_FALSE(ApplicationIsDark());
}

// No socket exists at that path, so the connection is never made; the test needs no daemon and
// therefore no fixture.
TEST(DesktopSchemeTest, NoBusMeansLight) {
    EnsureQtApplication();
    EXPECT_FALSE(DesktopPrefersDark(QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), "nobus")));
}

}  // namespace
