// The update check: fetch and verify the signed description, compare versions, and fetch
// the installer, checked against the SHA-256 the description carries. Nothing here installs
// or runs anything.
#pragma once

#include <QString>

#include "frame/update/FileDownloader.h"
#include "frame/update/UpdateDescription.h"

struct UpdateSource {
    QString descriptionUrl;  // the signature lies at descriptionUrl + ".sig"
    UpdateSigningKey key;
};

enum class UpdateCheckOutcome {
    NoUpdate,   // the offered version is not newer, or cannot be compared
    Available,  // record holds the offer
    Failed,     // unreachable, unsigned, wrongly signed or malformed description
};

// The source the settings name, with the program's key.
UpdateSource ProgramUpdateSource();

UpdateCheckOutcome CheckForUpdate(const UpdateSource& source, const QString& currentVersion, int languageId,
                                  UpdateRecord& record, QString& reason);

enum class UpdateDownloadOutcome { Stored, Failed, Cancelled, DigestMismatch };

// <per-user data folder>/Updater, created when needed; empty when it cannot be made.
QString UpdaterFolder();
// The installer's file name: the last path segment of its address, reduced to a safe base
// name ("update" when nothing is left).
QString InstallerFileName(const QString& installerUrl);

// Downloads the installer into folder under InstallerFileName, replacing an older download of
// that name only once the new one is complete and its SHA-256 and size match the record.
UpdateDownloadOutcome DownloadInstaller(const UpdateRecord& record, const QString& folder, FileDownloader& downloader,
                                        QString& storedPath);
