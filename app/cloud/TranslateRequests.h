// The translation requests of the web service: a whole PDF as a job (upload, poll, download
// of the translated file) and short texts at once. Each blocks its (worker) thread.
#pragma once

#include <QString>

#include "cloud/AiServiceContext.h"

class IPDF_Progress;

namespace cloud {

struct TranslateJobStatus {
    QString status;  // the service's state word
    int progress = 0;
    int position = 0;
    QString phase;
    int pageTotal = 0;
    int pageDone = 0;
    QString error;  // a failed job's reason
    QString errorCode;
    QString fileName;  // "name" of the first of "files"
    int fileCount = 0;
};

// targetLanguage empty: "zh-CN"; pages: a page range, sent only when not empty.
bool UploadTranslateJob(AiServiceContext& context, const QString& pdfPath, const QString& targetLanguage,
                        const QString& pages, QString& jobId, QString* errorText, int* errorKind,
                        IPDF_Progress* progress);
// True when the service answered; a failed job is in the status.
bool PollTranslateJob(AiServiceContext& context, const QString& jobId, TranslateJobStatus& status, QString* errorText,
                      int* errorKind);
// Writes the whole file to outputPath or leaves nothing there.
bool DownloadTranslatedFile(AiServiceContext& context, const QString& jobId, const QString& resultName,
                            const QString& outputPath, IPDF_Progress* progress, QString* errorText, int* errorKind);
// mode: "selection" (the default) or "document".
bool TranslateText(AiServiceContext& context, const QString& text, const QString& targetLanguage, const QString& mode,
                   QString& translated, QString* errorText, int* errorKind);

}  // namespace cloud
