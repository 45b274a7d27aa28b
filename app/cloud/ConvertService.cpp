/*
 * Forwards each call to the function of the same name in namespace cloud, adding a freshly fetched
 * endpoint where a request is made, so the class itself keeps no token or job state.
 */
#include "cloud/ConvertService.h"

QString ConvertService::MapConvertToolName(const QString& uiName, const QString& filePath) {
    return cloud::MapConvertToolName(uiName, filePath);
}

bool ConvertService::UploadConvertJob(const QString& filePath, const QString& tool, const QString& password,
                                      QString& jobId, QString* errorText, int* errorKind, IPDF_Progress* progress) {
    // The endpoint source runs on the thread that makes the request, normally a worker, so it must
    // be callable from there. The endpoint it returns serves this whole request, even if the
    // session changes meanwhile.
    return cloud::UploadConvertJob(endpoint_(), filePath, tool, password, jobId, errorText, errorKind, progress);
}

bool ConvertService::PollConvertJob(const QString& jobId, cloud::CloudJobStatus& status, QString* errorText,
                                    int* errorKind, IPDF_Progress* progress) {
    return cloud::PollConvertJob(endpoint_(), jobId, status, errorText, errorKind, progress);
}

bool ConvertService::DownloadConvertResult(const QString& jobId, const QString& resultName, const QString& outputPath,
                                           IPDF_Progress* progress, QString* errorText, int* errorKind) {
    return cloud::DownloadConvertResult(endpoint_(), jobId, resultName, outputPath, progress, errorText, errorKind);
}
