/*
 * Locates the user's ID store and trusted certificates, both in folders under the application's
 * data directory.
 */
#include "security/signatures/UserDigitalIds.h"

#include <QDir>
#include <QStandardPaths>

namespace {

constexpr char kIdFolder[] = "DigitalIDs";
constexpr char kTrustedFolder[] = "TrustedCertificates";

std::filesystem::path DataFolder(const char* name) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(base).filePath(QLatin1String(name)).toStdString();
}

}  // namespace

platform::crypto::DigitalIdStore UserDigitalIdStore() {
    return platform::crypto::DigitalIdStore(DataFolder(kIdFolder));
}

platform::crypto::TrustSources UserTrustSources() {
    platform::crypto::TrustSources sources;
    // The certificates of the user's own IDs count as trusted too.
    sources.trustedCertificateFiles = UserDigitalIdStore().CertificateFiles();
    std::error_code error;
    // With the error argument, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder(kTrustedFolder), error))
        if (entry.is_regular_file(error))
            sources.trustedCertificateFiles.push_back(entry.path().string());
    return sources;
}
