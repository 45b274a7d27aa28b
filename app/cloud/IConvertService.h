// The conversion service of the web service: the server tool for a conversion, and a job's
// upload, poll and download. Each operation blocks its (worker) thread; a progress object,
// when given, is asked IsCancelled while the transfer runs and aborts it at once.
#pragma once

#include <QString>

#include "cloud/ConvertRequests.h"

class IPDF_Progress;

class IConvertService {
public:
    virtual ~IConvertService() = default;
    // Empty when the service has no tool for that conversion.
    virtual QString MapConvertToolName(const QString& uiName, const QString& filePath) = 0;
    virtual bool UploadConvertJob(const QString& filePath, const QString& tool, const QString& password, QString& jobId,
                                  QString* errorText, int* errorKind, IPDF_Progress* progress) = 0;
    virtual bool PollConvertJob(const QString& jobId, cloud::CloudJobStatus& status, QString* errorText, int* errorKind,
                                IPDF_Progress* progress) = 0;
    virtual bool DownloadConvertResult(const QString& jobId, const QString& resultName, const QString& outputPath,
                                       IPDF_Progress* progress, QString* errorText, int* errorKind) = 0;
};
