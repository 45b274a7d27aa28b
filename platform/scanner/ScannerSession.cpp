/*
 * Forwards a scan session's calls to a connection made by the separately loaded scanning library.
 * The constructor settles the outcome for the session's whole life: it holds either a connection
 * or the text that says why the library did not open. The load result sits in a function-local
 * static, so a failed load is not tried again for a later session.
 */
#include "platform/scanner/ScannerSession.h"

#include "platform/modules/FeatureLibrary.h"

namespace platform {

const ScannerLibrary* LoadScannerLibrary(QString* error) {
    static const LoadedFeatureLibrary loaded = LoadFeatureLibrary(kScannerLibraryFile, kScannerLibraryEntry);
    return FeatureInterface<ScannerLibrary>(loaded, error);
}

}  // namespace platform

ScannerSession::ScannerSession() {
    QString error;
    if (const platform::ScannerLibrary* library = platform::LoadScannerLibrary(&error))
        connection_ = library->NewConnection();
    else
        libraryError_ = QStringLiteral("Scanning cannot start. %1").arg(error);
}

ScannerSession::~ScannerSession() = default;

// Returns false in every case, so it can stand as the other branch of the forwarding expressions
// below.
bool ScannerSession::NoLibrary(QString& errorText) const {
    errorText = libraryError_;
    return false;
}

ScannerDeviceInfo ScannerSession::QueryDeviceInfo(const QString& device, const platform::ScannersListed& onListed) {
    if (connection_)
        return connection_->QueryDeviceInfo(device, onListed);
    ScannerDeviceInfo info;
    info.status = ScannerDeviceInfo::kNoLibrary;
    info.errorText = libraryError_;
    return info;
}

bool ScannerSession::Open(const QString& device, QString& errorText) {
    return connection_ ? connection_->Open(device, errorText) : NoLibrary(errorText);
}

bool ScannerSession::ApplySettings(const ScanSettings& settings, QString& errorText) {
    return connection_ ? connection_->ApplySettings(settings, errorText) : NoLibrary(errorText);
}

bool ScannerSession::ScanPages(const QString& folder, int firstNumber, const std::function<bool()>& isCancelled,
                               const std::function<void(const ScannedPage&)>& onPage, QString& errorText) {
    return connection_ ? connection_->ScanPages(folder, firstNumber, isCancelled, onPage, errorText)
                       : NoLibrary(errorText);
}

// Without a connection no call can have recorded a code, so the missing library is reported as no
// scanner.
ScanErrorCode ScannerSession::LastError() const { return connection_ ? connection_->LastError() : kScanNoScanner; }
