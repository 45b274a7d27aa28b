// The one object through which features reach the cloud services. The application keeps
// one; callers borrow the services and never delete them.
#pragma once

#include <QString>

#include <memory>

#include "cloud/AiService.h"
#include "cloud/ApiEndpoint.h"
#include "cloud/CloudFileEndpoint.h"
#include "cloud/ConvertService.h"
#include "cloud/ICloudFileService.h"
#include "cloud/TextActionService.h"

class ServiceHub {
public:
    ServiceHub(CloudFileEndpointSource cloudFiles, ApiEndpointSource api);
    ~ServiceHub();
    ServiceHub(const ServiceHub&) = delete;
    ServiceHub& operator=(const ServiceHub&) = delete;

    ICloudFileService* GetCloudFileService() { return cloudFiles_.get(); }
    // Safe from any thread; the service lives as long as the hub.
    IConvertService* GetConvertService() { return convert_.get(); }
    // Safe from any thread; calls from several windows may overlap.
    IAiService* GetAiService() { return ai_.get(); }
    // Safe from any thread once its operations are set (at start-up).
    TextActionService* GetTextActionService() { return textActions_.get(); }

private:
    std::unique_ptr<ICloudFileService> cloudFiles_;
    std::unique_ptr<IConvertService> convert_;
    std::unique_ptr<IAiService> ai_;
    std::unique_ptr<TextActionService> textActions_;
};

// The cloud file endpoint of the user's settings and stored token.
CloudFileEndpoint CloudFileEndpointFromSettings();
// The API client's endpoint at this moment.
ApiEndpoint ApiEndpointFromClient();
// A hub over the user's settings and stored token.
std::unique_ptr<ServiceHub> CreateServiceHub();
