// The one object through which features reach the cloud services. The application keeps
// one; callers borrow the services and never delete them.
#pragma once

#include <QString>

#include <memory>

#include "cloud/ApiEndpoint.h"
#include "cloud/CloudFileEndpoint.h"
#include "cloud/ICloudFileService.h"


class ServiceHub {
public:
    explicit ServiceHub(CloudFileEndpointSource cloudFiles);
    ~ServiceHub();
    ServiceHub(const ServiceHub&) = delete;
    ServiceHub& operator=(const ServiceHub&) = delete;

    ICloudFileService* GetCloudFileService() { return cloudFiles_.get(); }

private:
    std::unique_ptr<ICloudFileService> cloudFiles_;
};

// The cloud file endpoint of the user's settings and stored token.
CloudFileEndpoint CloudFileEndpointFromSettings();
// A hub over the user's settings and stored token.
std::unique_ptr<ServiceHub> CreateServiceHub();
