/*
 * Carries the AI, session and translation requests from the credential check to a parsed reply or
 * a worded error. The Start functions empty the error outputs and refuse bad input before a
 * connection is opened; ExchangeJson, ExchangeMultipart and DownloadToFile then do the network
 * work. The steps share one ErrorOutputs: a failed transport step stores its kind there, and
 * UseTextOfStoredKind swaps in the text that belongs to that kind. A reply with an unexpected
 * status is mapped by MapCloudErrorKind instead, and the JSON paths also record it in the
 * context's last error fields.
 */
#include "cloud/AiServiceContext.h"

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "cloud/ApiClient.h"
#include "cloud/CloudErrors.h"
#include "cloud/HttpRequest.h"
#include "cloud/JsonReply.h"
#include "cloud/MultipartUpload.h"
#include "IPDF_Progress.h"

namespace cloud {

namespace {

constexpr int kMaxServiceIdLength = 128;

// The ASCII ranges are spelled out because QChar's own letter and digit tests also accept accented
// letters and digits of other scripts. Characters such as "/", ".", "?" and "%" fail, so an id
// cannot add a path segment or a query to a URL.
bool IsIdCharacter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

}  // namespace

void FetchApiCredentials(AiServiceContext& context) {
    const RequestContext current = ApiClient::Instance().Context();
    if (current.baseUrl.isEmpty() && current.sessionToken.isEmpty())
        return;
    context.baseUrl = current.baseUrl.isEmpty() ? QString() : current.baseUrl + QStringLiteral("/api/v1");
    context.token = current.sessionToken;
}

// A null output is replaced by the object's own member, so the other methods can write and read
// back the kind without null checks. The pointers may therefore point into the object itself,
// which is why it cannot be copied.
ErrorOutputs::ErrorOutputs(QString* text, int* kind, TextOfKind textOfKind)
    : text_(text ? text : &ownText_), kind_(kind ? kind : &ownKind_), textOfKind_(textOfKind) {}

void ErrorOutputs::Set(int kind, const QString& text) {
    *kind_ = kind;
    *text_ = text;
}

void ErrorOutputs::UseTextOfStoredKind() {
    // A cancellation was the user's own doing, so it carries no message to show.
    if (*kind_ == kCloudCancelled)
        text_->clear();
    else
        SetKind(*kind_);
}

bool RequireServiceCredentials(const AiServiceContext& context, QString* message, int* kind) {
    // The base URL is tested first, so a context with neither value reports kCloudFailed and not
    // the request to sign in.
    if (context.baseUrl.isEmpty()) {
        SetCloudError(message, kind, kCloudFailed, LoadLangString(strings::kCloudOperationFailed));
        return false;
    }
    if (context.token.isEmpty()) {
        SetCloudError(message, kind, kCloudUnauthorized, LoadLangString(strings::kCloudSignInFirst));
        return false;
    }
    return true;
}

bool StartRequest(const AiServiceContext& context, ErrorOutputs& errors) {
    // Emptying comes first so that a kind or text left by an earlier call does not survive into a
    // request that succeeds.
    errors.Reset();
    return RequireServiceCredentials(context, errors.TextOut(), errors.KindOut());
}

bool StartRequestWithInput(const AiServiceContext& context, const QString& input, ErrorOutputs& errors) {
    if (!StartRequest(context, errors))
        return false;
    if (input.isEmpty()) {
        errors.Set(kCloudBadRequest, LoadLangString(strings::kCloudOperationFailed));
        return false;
    }
    return true;
}

bool StartIdRequest(const AiServiceContext& context, const QString& id, ErrorOutputs& errors) {
    if (!StartRequest(context, errors))
        return false;
    if (!IsServiceId(id)) {
        errors.Set(kCloudFailed, LoadLangString(strings::kCloudOperationFailed));
        return false;
    }
    return true;
}

bool IsServiceId(const QString& id) {
    if (id.isEmpty() || id.size() > kMaxServiceIdLength)
        return false;
    for (const QChar c : id)
        if (!IsIdCharacter(c))
            return false;
    return true;
}

bool ReadJsonReply(AiServiceContext& context, HttpRequest& request, int expectedStatus, Json::Value& reply,
                   ErrorOutputs& errors) {
    int status = 0;
    if (!request.ReadStatus(status, errors.TextOut(), errors.KindOut())) {
        errors.UseTextOfStoredKind();
        return false;
    }
    std::string body;
    // The body is read before the status is judged, because a refusal carries its error code
    // there. A body that breaks off fails the call only under the expected status; otherwise the
    // status decides the error and whatever did arrive is parsed for details.
    const bool whole = request.ReadBody(body, errors.TextOut(), errors.KindOut());
    Json::Value parsed;
    ParseJsonText(body, parsed);
    if (status == expectedStatus) {
        if (!whole) {
            errors.UseTextOfStoredKind();
            return false;
        }
        reply = parsed;
        return true;
    }
    context.lastErrorCode = JsonWide(parsed, "error");
    context.lastErrorMessage = JsonWide(parsed, "message");
    const int kind = MapCloudErrorKind(status, parsed);
    errors.Set(kind, errors.TextOf(kind, context.lastErrorMessage));
    return false;
}

bool ExchangeJson(AiServiceContext& context, const QString& verb, const QString& url, int timeoutMs,
                  const std::string* body, int expectedStatus, Json::Value& reply, ErrorOutputs& errors) {
    HttpRequest request;
    if (!request.Open(url, verb, timeoutMs, context.token, errors.TextOut(), errors.KindOut())) {
        errors.UseTextOfStoredKind();
        return false;
    }
    // The check has to be in place before the send, which may already wait on the network.
    if (context.abortRequested)
        request.SetAbortCheck(context.abortRequested);
    // The null pointer selects the request without a body; an empty string would still go through
    // SendJson.
    const bool sent = body ? request.SendJson(*body, errors.TextOut(), errors.KindOut())
                           : request.AddHeaders(QStringLiteral("Accept: application/json\r\n")) &&
                                 request.Send(errors.TextOut(), errors.KindOut());
    if (!sent) {
        errors.UseTextOfStoredKind();
        return false;
    }
    return ReadJsonReply(context, request, expectedStatus, reply, errors);
}

bool ExchangeMultipart(AiServiceContext& context, const QString& url, int timeoutMs, const MultipartForm& form,
                       const QString& filePath, IPDF_Progress* progress, int expectedStatus, Json::Value& reply,
                       ErrorOutputs& errors) {
    HttpRequest request;
    if (!request.Open(url, QStringLiteral("POST"), timeoutMs, context.token, errors.TextOut(), errors.KindOut())) {
        errors.UseTextOfStoredKind();
        return false;
    }
    if (!SendMultipartFile(request, form, filePath, progress, errors))
        return false;
    // ReadJsonReply leaves this field alone when the transport fails. Without the clearing, an
    // "invalid_request" from an earlier reply would turn a dropped connection into kCloudTooLarge.
    context.lastErrorCode.clear();
    if (!ReadJsonReply(context, request, expectedStatus, reply, errors)) {
        if (errors.Kind() != kCloudCancelled && context.lastErrorCode == u"invalid_request")
            errors.Set(kCloudTooLarge, LoadLangString(strings::kCloudUploadFailed));
        return false;
    }
    return true;
}

bool GetStatus(HttpRequest& request, const QString& token, const QString& url, int timeoutMs, const QString& accept,
               IPDF_Progress* progress, int& status, ErrorOutputs& errors) {
    if (!request.Open(url, QStringLiteral("GET"), timeoutMs, token, errors.TextOut(), errors.KindOut())) {
        errors.UseTextOfStoredKind();
        return false;
    }
    request.AddHeaders(QStringLiteral("Accept: ") + accept + QStringLiteral("\r\n"));
    // The lambda holds the bare pointer, so the progress object must outlive the request,
    // including the body that DownloadToFile reads after this returns.
    if (progress)
        request.SetAbortCheck([progress] { return progress->IsCancelled() != 0; });
    if (!request.Send(errors.TextOut(), errors.KindOut()) ||
        !request.ReadStatus(status, errors.TextOut(), errors.KindOut())) {
        errors.UseTextOfStoredKind();
        return false;
    }
    return true;
}

void MapAiRefusal(int status, const std::string& body, ErrorOutputs& errors) {
    Json::Value reply;
    ParseJsonText(body, reply);
    const int kind = MapCloudErrorKind(status, reply);
    errors.Set(kind, errors.TextOf(kind, JsonWide(reply, "message")));
}

bool DownloadToFile(const QString& token, const QString& url, int timeoutMs, const QString& outputPath,
                    IPDF_Progress* progress, RefusalMapper refusal, ErrorOutputs& errors) {
    HttpRequest request;
    int status = 0;
    if (!GetStatus(request, token, url, timeoutMs, QStringLiteral("*/*"), progress, status, errors))
        return false;
    if (status != 200) {
        std::string body;
        // The result is ignored on purpose: the status already makes this a refusal, and the
        // mapper words it from whatever part of the body came.
        request.ReadBody(body);
        refusal(status, body, errors);
        return false;
    }
    if (!request.ReadBodyToFile(outputPath, progress, errors.TextOut(), errors.KindOut())) {
        errors.UseTextOfStoredKind();
        return false;
    }
    return true;
}

}  // namespace cloud
