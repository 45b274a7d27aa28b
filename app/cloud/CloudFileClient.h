// The cloud file storage client over the plain transport. It holds no state: the endpoint
// and token are read at the start of every operation.
//
// The bearer token goes only to the cloud file service. Uploads go to the object-storage
// host the service names only when that host is https and allowed, and never carry the
// token; download links are checked the same way.
#pragma once

#include "cloud/CloudFileEndpoint.h"
#include "cloud/ICloudFileService.h"

class CloudFileClient : public ICloudFileService {
public:
    explicit CloudFileClient(CloudFileEndpointSource endpoint);

    bool HasToken() override;
    bool ListFiles(CloudFileInfoArray& files, QString& message, int* kind) override;
    bool SaveFile(const QString& localPath, const QString& cloudName, CloudFileInfo& info, IPDF_Progress* progress,
                  QString& message, int* kind) override;
    bool UpdateFile(const QString& localPath, const QString& id, CloudFileInfo& info, IPDF_Progress* progress,
                    QString& message, int* kind) override;
    bool DownloadFile(const QString& id, const QString& localPath, IPDF_Progress* progress, QString& message,
                      int* kind) override;
    bool RemoveFile(const QString& id, QString& message, int* kind) override;

private:
    struct Upload;
    // Policy, object-storage POST, digest and size: the steps both uploads share.
    bool UploadObject(const CloudFileEndpoint& endpoint, const QString& localPath, const QString& cloudName,
                      IPDF_Progress* progress, Upload& upload, QString& message, int* kind);

    CloudFileEndpointSource endpoint_;
};

// The lowercase hex MD5 of the whole file; empty when it cannot be read or is empty.
QString FileMd5Hex(const QString& path);
// An id that may be put into a URL: no "/", "?", "#", "\", "..", white space or control
// characters.
bool IsSafeCloudId(const QString& id);
