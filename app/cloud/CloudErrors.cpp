/*
 * Reduces a reply to one error kind, and a kind to one text for the user. MapCloudErrorKind
 * supplies the kind that either message function accepts; CloudErrorMessage rewords two kinds and
 * leaves the others to DefaultCloudErrorMessage. No state is kept between calls.
 */
#include "cloud/CloudErrors.h"

#include "cloud/JsonReply.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"

namespace cloud {

namespace {

constexpr char16_t kOperationFailedText[] = u"The operation failed. Please try again.";

}  // namespace

// The first match wins, so the order matters: a 400 with "document_not_ready" gives kCloudNotReady
// because that code is tested before the 400, while a 404 with the same code has already become
// kCloudServerError.
CloudErrorKind MapCloudErrorKind(int status, const Json::Value& reply) {
    const std::string code = JsonString(reply, "error");
    if (status == 401 || code == "unauthorized")
        return kCloudUnauthorized;
    if (code == "file_too_large" || status == 413)
        return kCloudTooLarge;
    if (status == 503)
        return kCloudUnavailable;
    if (status == 404 || status == 422 || status == 500 || status == 502)
        return kCloudServerError;
    if (code == "document_not_ready")
        return kCloudNotReady;
    if (status == 400)
        return kCloudBadRequest;
    return kCloudServerError;
}

QString DefaultCloudErrorMessage(int kind, const QString& serverMessage) {
    if (!serverMessage.isEmpty())
        return serverMessage;
    unsigned id = strings::kCloudOperationFailed;
    switch (kind) {
    case kCloudNetwork: id = strings::kCloudNetworkFailed; break;
    case kCloudTimeout: id = strings::kCloudSlowServer; break;
    case kCloudUnauthorized: id = strings::kCloudSessionExpired; break;
    case kCloudBadRequest: id = strings::kCloudConversionUnsupported; break;
    case kCloudTooLarge: id = strings::kCloudFileTooLarge; break;
    case kCloudUnavailable: id = strings::kCloudServiceUnavailable; break;
    case kCloudInsecureAddress: id = strings::kCloudInsecureAddress; break;
    default: break;
    }
    const QString text = LoadLangString(id);
    // The built-in English text covers a language layer that gives nothing for the id, so a
    // failure is not shown as a blank message.
    return text.isEmpty() ? QString::fromUtf16(kOperationFailedText) : text;
}

QString CloudErrorMessage(int kind, const QString& serverMessage) {
    if (!serverMessage.isEmpty())
        return serverMessage;
    if (kind == kCloudUnavailable || kind == kCloudServerError) {
        const QString text =
            LoadLangString(kind == kCloudUnavailable ? strings::kAiServiceUnavailable : strings::kModelCallFailed);
        // An empty AI text falls through to the general wording of the same kind.
        if (!text.isEmpty())
            return text;
    }
    return DefaultCloudErrorMessage(kind);
}

void SetCloudError(QString* message, int* kindOut, int kind, const QString& text) {
    if (kindOut)
        *kindOut = kind;
    if (message)
        *message = text;
}

}  // namespace cloud
