// A package service for the installer tests on a private bus of their own: it answers like the
// system's package service and records what it was asked.
#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <vector>

// A message bus daemon listening on a socket in a private folder; ends with the object.
class PrivateBus {
public:
    explicit PrivateBus(const std::filesystem::path& folder);
    ~PrivateBus();
    const QString& Address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

class FakePackageTransaction;

class FakePackageService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit")
public:
    enum class Behaviour { Installs, RefusesPermission, WaitsForCancel, KnowsNoPackage };

    FakePackageService(const QString& busAddress, Behaviour behaviour);
    ~FakePackageService() override;
    bool IsRegistered() const { return registered_; }

    Behaviour behaviour;
    int transactions = 0;
    QStringList resolved;
    QStringList installed;
    qulonglong installFlags = 0;
    bool cancelAsked = false;
    // The service's own connection to the bus, looked up by name so that no copy outlives it.
    static QDBusConnection Connection();

public slots:
    QDBusObjectPath CreateTransaction();

private:
    bool registered_ = false;
    std::vector<std::unique_ptr<FakePackageTransaction>> live_;
};

class FakePackageTransaction : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PackageKit.Transaction")
public:
    FakePackageTransaction(FakePackageService& service, const QString& path) : service_(service), path_(path) {}

public slots:
    void Resolve(qulonglong filter, const QStringList& names);
    void InstallPackages(qulonglong flags, const QStringList& packageIds);
    void Cancel();

private:
    void Send(const QString& name, const QVariantList& arguments);
    void Finish(uint exitCode);

    FakePackageService& service_;
    const QString path_;
};
