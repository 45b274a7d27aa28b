#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "qt_app.h"
#include "ui/DesktopColorScheme.h"

namespace {

// Plays the desktop's settings portal: answers Read of the colour scheme with a fixed value.
class FakePortal : public QDBusVirtualObject {
public:
    explicit FakePortal(QVariant answer) : answer_(std::move(answer)) {}

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != "org.freedesktop.portal.Settings" || message.member() != "Read")
            return false;
        const QList<QVariant> args = message.arguments();
        if (args.size() == 2 && args[0] == "org.freedesktop.appearance" && args[1] == "color-scheme")
            connection.send(message.createReply(answer_));
        else
            connection.send(message.createErrorReply("org.freedesktop.portal.Error.NotFound", "no such setting"));
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

private:
    QVariant answer_;
};

// A private session bus for the test, with the portal served from a thread of its own.
class PortalBusTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureQtApplication();
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        daemon_.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(daemon_.waitForStarted());
        ASSERT_TRUE(daemon_.waitForReadyRead(10000));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        ASSERT_FALSE(address_.isEmpty());
        serviceThread_.start();
    }

    void TearDown() override {
        if (portal_)
            QMetaObject::invokeMethod(portal_, [this] { delete portal_; }, Qt::BlockingQueuedConnection);
        serviceThread_.quit();
        serviceThread_.wait();
        QDBusConnection::disconnectFromBus("portal");
        QDBusConnection::disconnectFromBus("client");
        if (daemon_.state() != QProcess::NotRunning) {
            daemon_.terminate();
            daemon_.waitForFinished(5000);
        }
    }

    void ServePortal(const QVariant& answer) {
        QDBusConnection service = QDBusConnection::connectToBus(address_, "portal");
        ASSERT_TRUE(service.isConnected());
        portal_ = new FakePortal(answer);
        portal_->moveToThread(&serviceThread_);
        ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/portal/desktop", portal_));
        ASSERT_TRUE(service.registerService("org.freedesktop.portal.Desktop"));
    }

    bool AskDesktop() { return DesktopPrefersDark(QDBusConnection::connectToBus(address_, "client")); }

    QProcess daemon_;
    QString address_;
    QThread serviceThread_;
    FakePortal* portal_ = nullptr;
};

QVariant Wrapped(const QVariant& value, int times) {
    QVariant out = value;
    for (int i = 0; i < times; ++i)
        out = QVariant::fromValue(QDBusVariant(out));
    return out;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServePortal(c.answer);
        EXPECT_EQ(AskDesktop(), c.dark);
        QDBusConnection("portal").unregisterService("org.freedesktop.portal.Desktop");
        QDBusConnection("portal").unregisterObject("/org/freedesktop/portal/desktop");
        QMetaObject::invokeMethod(portal_, [this] { delete portal_; }, Qt::BlockingQueuedConnection);
        portal_ = nullptr;
        QDBusConnection::disconnectFromBus("portal");
    }
}

TEST_F(PortalBusTest, NoPortalOnTheBusMeansLight) { EXPECT_FALSE(AskDesktop()); }

TEST(DesktopSchemeTest, NoBusMeansLight) {
    EnsureQtApplication();
    EXPECT_FALSE(DesktopPrefersDark(QDBusConnection::connectToBus(QString("unix:path=/nonexistent/bus"), "nobus")));
}

}  // namespace
