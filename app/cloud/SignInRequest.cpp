/*
 * Posts the e-mail address and password as one JSON body and turns the reply into a SignInResult:
 * either a one-line token or a message for the user, chosen by how the request failed.
 */
#include "cloud/SignInRequest.h"

#include <json/value.h>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "cloud/CloudErrors.h"
#include "cloud/JsonReply.h"
#include "cloud/TextUtils.h"

namespace cloud {

namespace {

constexpr char16_t kSessionPath[] = u"/auth/session";

SignInResult Refused(const QString& message) { return SignInResult{false, {}, message}; }

}  // namespace

SignInResult RequestSessionToken(const RequestContext& context, const QString& email, const QString& password) {
    Json::Value request(Json::objectValue);
    // The address is trimmed, while the password goes as typed, blanks included. WideToUtf8 ends
    // either at a zero character.
    request["email"] = WideToUtf8(email.trimmed());
    request["password"] = WideToUtf8(password);
    const std::string body = CompactJson(request);
    std::string response;
    ApiError error;
    if (!ApiClient::Request(context, QStringLiteral("POST"), QString::fromUtf16(kSessionPath), &body, false, response,
                            &error, nullptr)) {
        // Tested first, so this code keeps its own message whatever the status is.
        if (error.code == QStringView(RestHttpClient::kInsecureAddressCode))
            return Refused(error.message);
        if (error.status == 0)
            return Refused(DefaultCloudErrorMessage(kCloudNetwork));
        if (error.status == 401 || error.status == 403)
            return Refused(LoadLangString(strings::kSignInRefused));
        Json::Value reply;
        // The parse result is not needed: with an unreadable body the status is still there to map
        // the kind from.
        ParseJsonText(response, reply);
        // For a code that starts with "http_" an empty text is passed instead of the error's
        // message, leaving the wording to the kind.
        return Refused(DefaultCloudErrorMessage(MapCloudErrorKind(error.status, reply),
                                                error.code.startsWith(u"http_") ? QString() : error.message));
    }
    Json::Value reply;
    const QString token = ParseJsonText(response, reply) ? JsonWide(reply, "token").trimmed() : QString();
    // A token is one line of text: it becomes a header of every request that follows.
    if (token.isEmpty() || token.contains(u'\r') || token.contains(u'\n'))
        return Refused(DefaultCloudErrorMessage(kCloudServerError));
    return SignInResult{true, token, {}};
}

}  // namespace cloud
