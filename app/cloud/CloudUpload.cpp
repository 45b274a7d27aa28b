/*
 * Runs the upload on the transfer's worker and copies its verdict and error into an outcome passed
 * on by value, so the file list never leaves that thread.
 */
#include "cloud/CloudUpload.h"

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "cloud/CloudErrors.h"
#include "cloud/CloudFileList.h"
#include "cloud/CloudProgressTransfer.h"

bool StartCloudUpload(CloudProgressTransfer& transfer, ICloudFileService& service, const QString& path,
                      const QString& name, std::function<void(CloudUploadOutcome)> done) {
    // The lambda holds a bare pointer, so the service must outlive the upload.
    ICloudFileService* files = &service;
    return transfer.Run<CloudUploadOutcome>(
        LoadLangString(strings::kUploading).arg(name),
        [files, path, name](IPDF_Progress* progress) {
            CloudFileList list(files);
            QString key;
            CloudUploadOutcome result;
            result.ok = list.UploadFile(path, name, key, progress);
            // A cancel that arrives after the upload has succeeded leaves ok true and cancelled
            // false.
            result.cancelled = !result.ok && progress->IsCancelled() != 0;
            result.kind = list.ErrorKind();
            result.message = list.ErrorText();
            return result;
        },
        std::move(done));
}

QString CloudUploadFailureText(const QString& name, const CloudUploadOutcome& outcome) {
    return LoadLangString(strings::kSaveToCloudFailed)
        .arg(name, cloud::DefaultCloudErrorMessage(outcome.kind, outcome.message));
}
