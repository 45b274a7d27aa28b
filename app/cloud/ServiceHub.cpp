/*
 * Builds the cloud services and supplies the endpoints they work with. CreateServiceHub passes the
 * two endpoint functions themselves, not their results, so address and token can be read afresh
 * when a service asks.
 */
#include "cloud/ServiceHub.h"

#include "cloud/ApiClient.h"
#include "cloud/CloudFileClient.h"
#include "base/settings/Settings.h"
#include "base/settings/SettingsTable.h"

void ApiEndpoint::Refresh(const cloud::ApiClient& client) {
    // URL and token come from one context, so they belong together.
    const cloud::RequestContext context = client.Context();
    // Without a service there is no URL to append the path to.
    url = context.baseUrl.isEmpty() ? QString() : context.baseUrl + QStringLiteral("/api/v1");
    token = context.sessionToken;
}

// Members are initialised in declaration order: api is copied for the conversion service before it
// is moved into the AI service, and ai_ exists before textActions_ borrows it. Destruction runs in
// reverse, so the borrower goes first.
ServiceHub::ServiceHub(CloudFileEndpointSource cloudFiles, ApiEndpointSource api)
    : cloudFiles_(std::make_unique<CloudFileClient>(std::move(cloudFiles))),
      convert_(std::make_unique<ConvertService>(api)), ai_(std::make_unique<AiService>(std::move(api))),
      textActions_(std::make_unique<TextActionService>(ai_.get())) {}

ServiceHub::~ServiceHub() = default;

CloudFileEndpoint CloudFileEndpointFromSettings() {
    Settings settings;
    CloudFileEndpoint endpoint;
    endpoint.baseUrl = settings.Read(setting::kCloudFileBaseUrl);
    // Empty entries are dropped: "a,,b" gives two hosts.
    endpoint.storageHosts = settings.Read(setting::kCloudStorageHosts).split(u',', Qt::SkipEmptyParts);
    endpoint.token = cloud::ApiClient::Instance().SessionToken();
    return endpoint;
}

ApiEndpoint ApiEndpointFromClient() {
    ApiEndpoint endpoint;
    endpoint.Refresh(cloud::ApiClient::Instance());
    return endpoint;
}

std::unique_ptr<ServiceHub> CreateServiceHub() {
    return std::make_unique<ServiceHub>(&CloudFileEndpointFromSettings, &ApiEndpointFromClient);
}
