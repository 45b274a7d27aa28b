/*
 * Installs a language's package through PackageKit with asynchronous D-Bus calls. An installation
 * takes up to two transactions, one that resolves the package name to an id and one that installs
 * that id; both go through StartTransaction, OnTransactionCreated and OnFinished, and step_ tells
 * them apart. The signal slots only collect what the service says, and OnFinished turns it into a
 * result or the next step. Each outcome leaves through End, which emits Finished.
 */
#include "scan-ocr/OcrLanguageInstaller.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QRegularExpression>

#include "platform/ocr/OcrLanguageCodes.h"

namespace {

constexpr char kService[] = "org.freedesktop.PackageKit";
constexpr char kRootPath[] = "/org/freedesktop/PackageKit";
constexpr char kRootInterface[] = "org.freedesktop.PackageKit";
constexpr char kTransactionInterface[] = "org.freedesktop.PackageKit.Transaction";

// The service's own numbers.
constexpr uint kInfoInstalled = 1;
constexpr uint kExitSuccess = 1;
constexpr uint kExitCancelled = 3;
constexpr uint kErrorPackageNotFound = 8;
constexpr uint kErrorTransactionCancelled = 17;
constexpr uint kErrorNotAuthorized = 48;
constexpr int kFilterNewest = 16;
constexpr int kFilterArch = 18;
constexpr int kFlagOnlyTrusted = 1;
constexpr int kLongestTag = 20;

// Accepts 1 to 20 ASCII letters, digits and hyphens; an empty tag fails.
bool IsWellFormedTag(const QString& tag) {
    static const QRegularExpression kTagShape(QStringLiteral("^[A-Za-z0-9-]{1,%1}$").arg(kLongestTag));
    return kTagShape.match(tag).hasMatch();
}

// Tells a denied permission from a technical error, so that callers can report kStoppedByUser. The
// first two names are matched by their ending, whatever interface prefix they carry.
bool IsRefusal(const QString& dbusErrorName) {
    return dbusErrorName.endsWith(QLatin1String(".RefusedByPolicy")) ||
           dbusErrorName.endsWith(QLatin1String(".NotAuthorized")) ||
           dbusErrorName == QLatin1String("org.freedesktop.DBus.Error.AccessDenied");
}

}  // namespace

OcrLanguageInstaller::OcrLanguageInstaller(QObject* parent) : QObject(parent) {}

QString OcrLanguageInstaller::PackageForTag(const QString& tag) {
    if (!IsWellFormedTag(tag) || !IsListedOcrTag(tag))
        return {};
    const QString code = OcrCodeForTag(tag);
    return code.isEmpty() ? QString() : OcrPackageForCode(code);
}

void OcrLanguageInstaller::Install(const QString& tag) {
    // A call during a running installation is dropped and gets no Finished of its own.
    if (running_)
        return;
    running_ = true;
    cancelled_ = false;
    alreadyInstalled_ = false;
    availableId_.clear();
    package_ = PackageForTag(tag);
    // End is queued here and below, so Finished reaches the caller only after Install has
    // returned. Until then running_ stays true and a second Install is still ignored.
    if (package_.isEmpty()) {
        // Nothing is sent for a tag the program does not know.
        QMetaObject::invokeMethod(
            this, [this] { End(kNoPackage, QStringLiteral("invalid language tag")); }, Qt::QueuedConnection);
        return;
    }
    bus_ = QDBusConnection::systemBus();
    if (!bus_.isConnected()) {
        QMetaObject::invokeMethod(
            this, [this] { End(kNotStarted, QStringLiteral("the system bus cannot be reached")); },
            Qt::QueuedConnection);
        return;
    }
    StartTransaction(Step::Resolving);
}

void OcrLanguageInstaller::Cancel() {
    if (!running_ || cancelled_)
        return;
    cancelled_ = true;
    // Without a transaction there is nothing to call yet; OnTransactionCreated sees cancelled_ and
    // ends before it sends a request. With one, the result comes through OnFinished.
    if (!transaction_.isEmpty()) {
        bus_.asyncCall(QDBusMessage::createMethodCall(QLatin1String(kService), transaction_,
                                                      QLatin1String(kTransactionInterface), QStringLiteral("Cancel")));
    }
}

void OcrLanguageInstaller::StartTransaction(Step step) {
    step_ = step;
    // Cleared for each transaction, so that an error noted while resolving is not taken for one of
    // the installation.
    errorCode_ = 0;
    errorDetails_.clear();
    const QDBusMessage create =
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kRootPath), QLatin1String(kRootInterface),
                                       QStringLiteral("CreateTransaction"));
    auto* call = new QDBusPendingCallWatcher(bus_.asyncCall(create), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &OcrLanguageInstaller::OnTransactionCreated);
}

void OcrLanguageInstaller::OnTransactionCreated(QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    // transaction_ is still empty on this path and the next, so End has no signals to disconnect.
    if (reply.isError()) {
        const QDBusError error = reply.error();
        if (IsRefusal(error.name()))
            End(kStoppedByUser, error.message());
        else
            End(kNotStarted, QStringLiteral("the package service did not answer: ") + error.message());
        return;
    }
    if (cancelled_) {
        End(kStoppedByUser, QStringLiteral("canceled"));
        return;
    }
    transaction_ = reply.value().path();
    const QString service = QLatin1String(kService);
    const QString iface = QLatin1String(kTransactionInterface);
    // The signals are connected before the request is sent; otherwise a quick transaction could
    // report its packages or its end unheard.
    bus_.connect(service, transaction_, iface, QStringLiteral("Package"), this,
                 SLOT(OnPackage(uint, QString, QString)));
    bus_.connect(service, transaction_, iface, QStringLiteral("ErrorCode"), this, SLOT(OnErrorCode(uint, QString)));
    bus_.connect(service, transaction_, iface, QStringLiteral("Finished"), this, SLOT(OnFinished(uint, uint)));

    QDBusMessage request;
    if (step_ == Step::Resolving) {
        request = QDBusMessage::createMethodCall(service, transaction_, iface, QStringLiteral("Resolve"));
        // The constants are bit positions in a mask: 18 and 16 give 262144 + 65536 = 327680. The
        // qulonglong cast makes the argument an unsigned 64-bit number on the bus.
        request << QVariant::fromValue(qulonglong((1ULL << kFilterArch) | (1ULL << kFilterNewest)))
                << QVariant::fromValue(QStringList{package_});
    } else {
        request = QDBusMessage::createMethodCall(service, transaction_, iface, QStringLiteral("InstallPackages"));
        request << QVariant::fromValue(qulonglong(1ULL << kFlagOnlyTrusted))
                << QVariant::fromValue(QStringList{availableId_});
    }
    auto* answered = new QDBusPendingCallWatcher(bus_.asyncCall(request), this);
    connect(answered, &QDBusPendingCallWatcher::finished, this, &OcrLanguageInstaller::OnCallAnswered);
}

// A reply without error means only that the request was accepted. An error ends the run here, and
// should Finished still arrive for it, the check of running_ in End drops the second result.
void OcrLanguageInstaller::OnCallAnswered(QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<> reply = *call;
    if (!reply.isError())
        return;  // the transaction's signals tell the rest
    const QDBusError error = reply.error();
    End(IsRefusal(error.name()) ? kStoppedByUser : kFailed, error.message());
}

void OcrLanguageInstaller::OnPackage(uint info, const QString& packageId, const QString&) {
    // A package id is "name;version;arch;data"; only the asked name counts.
    if (packageId.section(QLatin1Char(';'), 0, 0) != package_)
        return;
    // The first id that is not installed is kept and later ones are ignored. An installed package
    // is noted separately because OnFinished prefers it to any available id.
    if (info == kInfoInstalled)
        alreadyInstalled_ = true;
    else if (availableId_.isEmpty())
        availableId_ = packageId;
}

// Only stored: the run ends when the transaction finishes, and OnFinished weighs the code together
// with the exit code.
void OcrLanguageInstaller::OnErrorCode(uint code, const QString& details) {
    errorCode_ = code;
    errorDetails_ = details;
}

void OcrLanguageInstaller::OnFinished(uint exitCode, uint) {
    // Comes first because the installing step puts a new path into transaction_, after which the
    // old connections could no longer be named.
    Disconnect();
    // The order of the checks matters: a cancelled run may also carry an error, and the specific
    // error codes must be seen before the general exit code, which would turn a missing package
    // into kFailed.
    if (cancelled_ || exitCode == kExitCancelled || errorCode_ == kErrorTransactionCancelled) {
        End(kStoppedByUser, QStringLiteral("canceled"));
        return;
    }
    if (errorCode_ == kErrorNotAuthorized) {
        End(kStoppedByUser, errorDetails_);
        return;
    }
    if (errorCode_ == kErrorPackageNotFound) {
        End(kNoPackage, errorDetails_);
        return;
    }
    if (exitCode != kExitSuccess) {
        End(kFailed, errorDetails_);
        return;
    }
    if (step_ == Step::Installing) {
        End(kInstalled, QString());
        return;
    }
    // Reached only after resolving. An installed package counts as success without a second
    // transaction; otherwise the id found by OnPackage goes into one.
    if (alreadyInstalled_)
        End(kInstalled, QString());
    else if (availableId_.isEmpty())
        End(kNoPackage, QStringLiteral("no package %1 is offered").arg(package_));
    else
        StartTransaction(Step::Installing);
}

void OcrLanguageInstaller::Disconnect() {
    const QString service = QLatin1String(kService);
    const QString iface = QLatin1String(kTransactionInterface);
    // The path, signal names and slots must match those in OnTransactionCreated, or the
    // connections stay. transaction_ is cleared last because the calls need it, and its being
    // empty tells End and Cancel that no transaction is open.
    bus_.disconnect(service, transaction_, iface, QStringLiteral("Package"), this,
                    SLOT(OnPackage(uint, QString, QString)));
    bus_.disconnect(service, transaction_, iface, QStringLiteral("ErrorCode"), this, SLOT(OnErrorCode(uint, QString)));
    bus_.disconnect(service, transaction_, iface, QStringLiteral("Finished"), this, SLOT(OnFinished(uint, uint)));
    transaction_.clear();
}

void OcrLanguageInstaller::End(int result, const QString& errorText) {
    // The first result wins; a later one from another callback is dropped.
    if (!running_)
        return;
    if (!transaction_.isEmpty())
        Disconnect();
    // The state is reset before the signal, so a slot connected directly may call Install again at
    // once.
    running_ = false;
    step_ = Step::Idle;
    emit Finished(result, errorText);
}
