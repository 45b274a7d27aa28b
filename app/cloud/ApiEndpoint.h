// The base URL ("<service base>/api/v1") and bearer token handed to a request, copied from
// the API client right before the request.
#pragma once

#include <QString>

namespace cloud {
class ApiClient;
}

struct ApiEndpoint {
    QString url;
    QString token;
    void Refresh(const cloud::ApiClient& client);
};
