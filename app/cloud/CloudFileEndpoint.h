// Where the cloud file client sends its requests, read anew for every operation: the cloud
// file service's base URL, the bearer session token and the object-storage hosts an upload
// may go to.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

struct CloudFileEndpoint {
    QString baseUrl;
    QString token;
    // Host names, or "host:port", that uploads and downloads may reach.
    QStringList storageHosts;
};

using CloudFileEndpointSource = std::function<CloudFileEndpoint()>;

namespace cloud {

// True when the URL is https (or http to a loopback host) and its host, or host and port,
// is one of the allowed hosts.
bool IsAllowedStorageUrl(const std::string& url, const QStringList& allowedHosts);

}  // namespace cloud
