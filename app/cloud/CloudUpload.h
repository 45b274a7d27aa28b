// Saving one local file to the user's cloud storage as a new cloud file, with a modal
// progress window over the caller's window: the upload runs on a worker thread while the
// window shows how far it got, and the window's Cancel stops it. The file's local copy is
// recorded (CloudFileList), so the home lists mark it as kept in the cloud.
#pragma once

#include <QString>

class ICloudFileService;
class QWidget;

struct CloudUploadOutcome {
    bool ok = false;
    bool cancelled = false;
    int kind = 0;     // the error kind when it failed (CloudErrors.h)
    QString message;  // the service's own words, when it gave some
};

// Uploads the file under name; blocks the caller (events still run) until it ends.
CloudUploadOutcome UploadFileWithProgress(QWidget* owner, ICloudFileService& service, const QString& path,
                                          const QString& name);

// What a failed upload of the file called name tells the user.
QString CloudUploadFailureText(const QString& name, const CloudUploadOutcome& outcome);
