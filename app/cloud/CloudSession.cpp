/*
 * Changes the token in the API client first and announces it afterwards, so a watcher that calls
 * IsSignedIn when told sees the new state.
 */
#include "cloud/CloudSession.h"

#include "cloud/ApiClient.h"
#include "cloud/SessionTokenStore.h"
#include "cloud/SessionTokenWatcher.h"

namespace cloud {

bool IsSignedIn() { return !ApiClient::Instance().SessionToken().isEmpty(); }

void AdoptSession(const QString& token) {
    ApiClient::Instance().SetSessionToken(token);
    SessionChanges::Instance().Announce();
}

bool EndSession() {
    ApiClient::Instance().SetSessionToken({});
    SessionChanges::Instance().Announce();
    return ForgetSessionToken();
}

}  // namespace cloud
