// The cloud file storage service: list, upload as new, upload a new version, download and
// remove the user's cloud files. Every operation blocks its thread for the whole exchange;
// failures answer false with an error kind (CloudErrors.h) and, for a refused upload
// policy, the service's message.
#pragma once

#include <QString>

#include "cloud/CloudFileInfo.h"

class IPDF_Progress;

class ICloudFileService {
public:
    virtual ~ICloudFileService() = default;
    virtual bool HasToken() = 0;
    virtual bool ListFiles(CloudFileInfoArray& files, QString& message, int* kind) = 0;
    // An empty cloud name takes the local file's name.
    virtual bool SaveFile(const QString& localPath, const QString& cloudName, CloudFileInfo& info,
                          IPDF_Progress* progress, QString& message, int* kind) = 0;
    virtual bool UpdateFile(const QString& localPath, const QString& id, CloudFileInfo& info, IPDF_Progress* progress,
                            QString& message, int* kind) = 0;
    // The destination is replaced only by a complete download.
    virtual bool DownloadFile(const QString& id, const QString& localPath, IPDF_Progress* progress, QString& message,
                              int* kind) = 0;
    virtual bool RemoveFile(const QString& id, QString& message, int* kind) = 0;
};
