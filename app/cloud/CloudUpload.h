// Saving one local file to the user's cloud storage as a new cloud file, with a progress
// window over the caller's window: the upload runs on a worker thread while the window shows
// how far it got, and the window's Cancel stops it. The caller's window stays free meanwhile,
// so it can also be closed, which ends the upload. The file's local copy is recorded
// (CloudFileList), so the home lists mark it as kept in the cloud.
#pragma once

#include <QString>

#include <functional>

class CloudProgressTransfer;
class ICloudFileService;

struct CloudUploadOutcome {
    bool ok = false;
    bool cancelled = false;
    int kind = 0;     // the error kind when it failed (CloudErrors.h)
    QString message;  // the service's own words, when it gave some
};

// Starts uploading the file under name on transfer; done gets the outcome on the transfer
// owner's thread once the upload ended. False, and nothing starts, while transfer runs.
bool StartCloudUpload(CloudProgressTransfer& transfer, ICloudFileService& service, const QString& path,
                      const QString& name, std::function<void(CloudUploadOutcome)> done);

// What a failed upload of the file called name tells the user.
QString CloudUploadFailureText(const QString& name, const CloudUploadOutcome& outcome);
