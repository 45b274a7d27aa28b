/*
 * Finds out whether a newer version is offered and stores its installer. CheckForUpdate fetches
 * the description and its signature, verifies, parses and compares versions, and fills the record
 * only for an available update. DownloadInstaller takes that record, lets FileDownloader fetch the
 * file under a pending name, and renames it once size and digest match the record. Nothing is kept
 * between the calls, so the caller carries the record from one to the other.
 */
#include "frame/update/UpdateCheck.h"

#include "cloud/CurlExchange.h"
#include "cloud/HttpTransport.h"
#include "plugins/FileDigest.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"
#include "frame/update/VersionCompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

constexpr size_t kDescriptionLimit = 64 * 1024;
constexpr size_t kSignatureLimit = 1024;

// The whole body of a 200 reply, at most limit bytes; false otherwise.
bool Fetch(const QString& url, size_t limit, std::string& body) {
    cloud::ExchangeRequest request;
    request.url = url.toStdString();
    request.timeoutMs = 15000;
    cloud::CurlExchange exchange;
    long status = 0;
    if (!exchange.Start(std::move(request)) || !exchange.ReadStatus(status) || status != 200)
        return false;
    // Asks for up to one byte past the limit, so that a longer body shows by its size instead of
    // passing as complete: for the signature 1024 bytes are accepted and 1025 are not.
    return exchange.ReadAll(body, limit + 1) && body.size() <= limit;
}

}  // namespace

UpdateSource ProgramUpdateSource() {
    Settings settings;
    return UpdateSource{settings.Read(setting::kUpdateDescriptionUrl), ProgramUpdateKey()};
}

UpdateCheckOutcome CheckForUpdate(const UpdateSource& source, const QString& currentVersion, int languageId,
                                  UpdateRecord& record, QString& reason) {
    // Cleared first, so that a failed check or one without an update leaves no earlier offer in
    // the caller's record.
    record = UpdateRecord{};
    if (!cloud::IsSecureOrLoopbackUrl(source.descriptionUrl.toStdString())) {
        reason = QStringLiteral("the description address is not https");
        return UpdateCheckOutcome::Failed;
    }
    std::string text;
    std::string signature;
    if (!Fetch(source.descriptionUrl, kDescriptionLimit, text) ||
        !Fetch(source.descriptionUrl + QStringLiteral(".sig"), kSignatureLimit, signature)) {
        reason = QStringLiteral("the description could not be fetched");
        return UpdateCheckOutcome::Failed;
    }
    // The signature covers the text as received, so it is checked before parsing; no field of a
    // description that does not verify is used.
    if (!VerifyUpdateSignature(text, signature, source.key)) {
        reason = QStringLiteral("the description's signature does not verify");
        return UpdateCheckOutcome::Failed;
    }
    UpdateRecord offered;
    if (!ParseUpdateDescription(text, languageId, offered, reason))
        return UpdateCheckOutcome::Failed;
    if (!IsNewerVersion(offered.version, currentVersion))
        return UpdateCheckOutcome::NoUpdate;
    record = offered;
    return UpdateCheckOutcome::Available;
}

QString UpdaterFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/Updater");
    // mkpath also succeeds when the folder exists. An empty answer makes DownloadInstaller fail at
    // once.
    return QDir().mkpath(folder) ? folder : QString();
}

QString InstallerFileName(const QString& installerUrl) {
    // Decoded before the tests below, so that an escaped character is judged as the one it stands
    // for.
    QString name = QUrl(installerUrl).fileName(QUrl::FullyDecoded);
    // A leading dot would hide the file: ".setup.bin" becomes "setup.bin", while ".." becomes
    // empty and ends as "update".
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    const bool unsafe =
        name.isEmpty() || name.contains(QStringLiteral("..")) || std::any_of(name.begin(), name.end(), [](QChar c) {
            return c == u'/' || c == u'\\' || c == u'%' || c.category() == QChar::Other_Control;
        });
    return unsafe ? QStringLiteral("update") : name;
}

UpdateDownloadOutcome DownloadInstaller(const UpdateRecord& record, const QString& folder, FileDownloader& downloader,
                                        QString& storedPath) {
    storedPath.clear();
    if (folder.isEmpty())
        return UpdateDownloadOutcome::Failed;
    const QString target = QDir(folder).filePath(InstallerFileName(record.installerUrl));
    // The download lands under a private name first, so a previous installer is replaced
    // only by one whose digest matched.
    const QString pending = target + QStringLiteral(".download");
    // The announced size is also the limit, so a longer body is refused during the transfer.
    if (!downloader.Start(record.installerUrl, pending, record.size)) {
        QFile::remove(pending);
        return downloader.IsCancelled() ? UpdateDownloadOutcome::Cancelled : UpdateDownloadOutcome::Failed;
    }
    const std::string digest = plugins::FileSha256Hex(pending.toStdString(), static_cast<size_t>(record.size));
    // The transfer only caps the length, so a shorter file is caught here. The digest is compared
    // as text, letter case included.
    if (QFileInfo(pending).size() != record.size || digest != record.sha256.toStdString()) {
        QFile::remove(pending);
        return UpdateDownloadOutcome::DigestMismatch;
    }
    std::error_code error;
    // Replaces an existing file of that name, which QFile::rename would refuse to do. Both names
    // lie in the same folder, so no data is copied.
    std::filesystem::rename(pending.toStdString(), target.toStdString(), error);
    if (error) {
        QFile::remove(pending);
        return UpdateDownloadOutcome::Failed;
    }
    // Downloaded bytes are data: never executable.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    storedPath = target;
    return UpdateDownloadOutcome::Stored;
}
