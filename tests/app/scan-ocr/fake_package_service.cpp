/*
 * Plays the part of PackageKit on a bus daemon started for the test, so that installer code can be
 * driven without touching the system. A client asks the service for a transaction, calls Resolve,
 * InstallPackages or Cancel on the returned path, and gets its answers as signals from that same
 * path. The service keeps the chosen behaviour and the record of what was asked; its transactions
 * read and write both through a reference. Answers are posted to the Qt event loop, so they go out
 * only while it runs.
 */
#include "fake_package_service.h"

#include <QDBusMessage>
#include <QTimer>

#include <fstream>

namespace {

constexpr char kService[] = "org.freedesktop.PackageKit";
constexpr char kTransactionInterface[] = "org.freedesktop.PackageKit.Transaction";
constexpr uint kInfoAvailable = 2;
constexpr uint kExitSuccess = 1;
constexpr uint kExitFailed = 2;
constexpr uint kExitCancelled = 3;
constexpr uint kErrorTransactionCancelled = 17;
constexpr uint kErrorNotAuthorized = 48;
constexpr int kDaemonStartMs = 30000;
constexpr char kConnectionName[] = "fake-package-service";

}  // namespace

PrivateBus::PrivateBus(const std::filesystem::path& folder) {
    const std::filesystem::path config = folder / "bus.conf";
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n  <type>session</type>\n"
           "  <listen>unix:path="
        << (folder / "bus").string()
        << "</listen>\n  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n    <allow send_destination=\"*\"/>\n    <allow receive_sender=\"*\"/>\n"
           "    <allow own=\"*\"/>\n  </policy>\n</busconfig>\n";
    // With --nofork the daemon stays the direct child of this QProcess, so terminate() in the
    // destructor reaches it.
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + QString::fromStdString(config.string()),
                   QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    // The printed address is the sign that the daemon is up; if it fails to start or prints
    // nothing in time, the address stays empty.
    if (daemon_.waitForStarted(kDaemonStartMs) && daemon_.waitForReadyRead(kDaemonStartMs))
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    daemon_.terminate();
    daemon_.waitForFinished(kDaemonStartMs);
}

QDBusConnection FakePackageService::Connection() { return QDBusConnection(QLatin1String(kConnectionName)); }

FakePackageService::FakePackageService(const QString& busAddress, Behaviour chosen) : behaviour(chosen) {
    QDBusConnection connection = QDBusConnection::connectToBus(busAddress, QLatin1String(kConnectionName));
    // The object is exported before the name is claimed, so a client that sees the name finds the
    // object already there. If the export fails, the name is not requested.
    registered_ = connection.registerObject(QStringLiteral("/org/freedesktop/PackageKit"), this,
                                            QDBusConnection::ExportAllSlots) &&
                  connection.registerService(QLatin1String(kService));
}

FakePackageService::~FakePackageService() {
    {
        // This copy of the connection must be gone before disconnectFromBus, because the
        // connection closes only when its last copy does; hence the inner scope.
        QDBusConnection connection = Connection();
        connection.unregisterService(QLatin1String(kService));
        connection.unregisterObject(QStringLiteral("/org/freedesktop/PackageKit"));
        // Paths count from 1, since CreateTransaction increments before use: three transactions
        // are /fake/1 to /fake/3.
        for (int i = 1; i <= transactions; ++i)
            connection.unregisterObject(QStringLiteral("/fake/%1").arg(i));
    }
    QDBusConnection::disconnectFromBus(QLatin1String(kConnectionName));
}

QDBusObjectPath FakePackageService::CreateTransaction() {
    const QString path = QStringLiteral("/fake/%1").arg(++transactions);
    // Transactions are kept until the service ends, so the exported pointer and any pending answer
    // stay valid after Finish.
    live_.push_back(std::make_unique<FakePackageTransaction>(*this, path));
    Connection().registerObject(path, live_.back().get(), QDBusConnection::ExportAllSlots);
    return QDBusObjectPath(path);
}

void FakePackageTransaction::Send(const QString& name, const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(path_, QLatin1String(kTransactionInterface), name);
    signal.setArguments(arguments);
    FakePackageService::Connection().send(signal);
}

void FakePackageTransaction::Finish(uint exitCode) {
    // fromValue keeps both numbers unsigned, so they travel with the D-Bus type u.
    Send(QStringLiteral("Finished"), {QVariant::fromValue(exitCode), QVariant::fromValue(uint(0))});
}

// The answer comes after the call has returned, as the real service sends it.
void FakePackageTransaction::Resolve(qulonglong, const QStringList& names) {
    service_.resolved << names;
    // The names are copied, as the caller's list may be gone when the timer fires; passing this as
    // context drops the answer if the transaction is destroyed first.
    QTimer::singleShot(0, this, [this, names] {
        // An unknown package is no error: the transaction sends no Package signal and still
        // finishes with success. Otherwise a name "x" is reported with the id
        // "x;1:4.1.0-2;all;debian-main".
        if (service_.behaviour != FakePackageService::Behaviour::KnowsNoPackage) {
            for (const QString& name : names)
                Send(QStringLiteral("Package"),
                     {QVariant::fromValue(kInfoAvailable), name + QStringLiteral(";1:4.1.0-2;all;debian-main"),
                      QStringLiteral("language data")});
        }
        Finish(kExitSuccess);
    });
}

void FakePackageTransaction::InstallPackages(qulonglong flags, const QStringList& packageIds) {
    service_.installed << packageIds;
    service_.installFlags = flags;
    QTimer::singleShot(0, this, [this] {
        switch (service_.behaviour) {
        case FakePackageService::Behaviour::RefusesPermission:
            Send(QStringLiteral("ErrorCode"),
                 {QVariant::fromValue(kErrorNotAuthorized), QStringLiteral("Failed to obtain authentication.")});
            Finish(kExitFailed);
            break;
        // Nothing is sent here, so the transaction stays open until Cancel sends its own Finished.
        case FakePackageService::Behaviour::WaitsForCancel: break;
        default: Finish(kExitSuccess);
        }
    });
}

void FakePackageTransaction::Cancel() {
    service_.cancelAsked = true;
    QTimer::singleShot(0, this, [this] {
        Send(QStringLiteral("ErrorCode"),
             {QVariant::fromValue(kErrorTransactionCancelled), QStringLiteral("The task was stopped successfully")});
        // Finished goes last, after the error code, so a client that stops listening at Finished
        // has already received the reason.
        Finish(kExitCancelled);
    });
}
