// The conversion requests of the web service: the server tool for a conversion, the upload
// that starts a job, the poll of the job, and the download of its result. Each blocks the
// calling (worker) thread; a progress object, when given, is asked IsCancelled while the
// transfer runs and aborts it at once.
#pragma once

#include <QString>

#include "cloud/ApiEndpoint.h"

class IPDF_Progress;

namespace cloud {

// One poll of a conversion job.
struct CloudJobStatus {
    QString status;  // "completed", "failed", "cancelled", or a word for a running job
    int progress = 0;
    int position = 0;
    QString error;     // a failed job's reason
    QString fileName;  // "name" of the first of "files"
    int fileCount = 0;
};

// The service's tool for a conversion name of the user interface ("pdf-to-word" gives
// "pdf2word"); empty when the service has none.
QString MapConvertToolName(const QString& uiName, const QString& filePath);

// The MIME type sent for a file of that extension (lower-case, without the dot).
QString MimeTypeForExtension(const QString& extension);

bool UploadConvertJob(const ApiEndpoint& endpoint, const QString& filePath, const QString& tool,
                      const QString& password, QString& jobId, QString* errorText, int* errorKind,
                      IPDF_Progress* progress);
// The job's own outcome is in status; true when the service answered the poll.
bool PollConvertJob(const ApiEndpoint& endpoint, const QString& jobId, CloudJobStatus& status, QString* errorText,
                    int* errorKind, IPDF_Progress* progress = nullptr);
// Writes the result to outputPath (through a temporary file beside it); a failed or cancelled
// download leaves no file there.
bool DownloadConvertResult(const ApiEndpoint& endpoint, const QString& jobId, const QString& resultName,
                           const QString& outputPath, IPDF_Progress* progress, QString* errorText, int* errorKind);

}  // namespace cloud
