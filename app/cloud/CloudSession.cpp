#include "cloud/CloudSession.h"

#include "cloud/ApiClient.h"
#include "cloud/SessionTokenFile.h"

namespace cloud {

bool IsSignedIn() {
    return !ApiClient::Instance().SessionToken().isEmpty();
}

bool StartSession(const QString& token) {
    if (token.isEmpty() || !WriteSessionToken(token))
        return false;
    ApiClient::Instance().SetSessionToken(token);
    return true;
}

bool EndSession() {
    ApiClient::Instance().SetSessionToken({});
    return WriteSessionToken({});
}

}  // namespace cloud
