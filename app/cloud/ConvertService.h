// The conversion service over the conversion requests, with the endpoint taken afresh for
// every call.
#pragma once

#include <functional>

#include "cloud/ApiEndpoint.h"
#include "cloud/IConvertService.h"

using ApiEndpointSource = std::function<ApiEndpoint()>;

// Lets callers work against IConvertService without handling endpoints. A conversion's upload,
// polls and download may each use a different endpoint if the source's answer changes between
// them.
class ConvertService : public IConvertService {
public:
    explicit ConvertService(ApiEndpointSource endpoint) : endpoint_(std::move(endpoint)) {}

    QString MapConvertToolName(const QString& uiName, const QString& filePath) override;
    bool UploadConvertJob(const QString& filePath, const QString& tool, const QString& password, QString& jobId,
                          QString* errorText, int* errorKind, IPDF_Progress* progress) override;
    bool PollConvertJob(const QString& jobId, cloud::CloudJobStatus& status, QString* errorText, int* errorKind,
                        IPDF_Progress* progress) override;
    bool DownloadConvertResult(const QString& jobId, const QString& resultName, const QString& outputPath,
                               IPDF_Progress* progress, QString* errorText, int* errorKind) override;

private:
    // Must hold a callable: invoking an empty std::function throws std::bad_function_call.
    // MapConvertToolName does not use it, so tool names can be looked up without an endpoint.
    ApiEndpointSource endpoint_;
};
