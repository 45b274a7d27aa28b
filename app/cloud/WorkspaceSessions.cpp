/*
 * Creates, lists, reads and deletes document sessions on the service and posts messages to them.
 * An upload yields the session id that reading, deleting and posting need; the caller keeps it. A
 * message can be answered whole or as a stream of events, but both ways send the same body and
 * fill the same payload, so the caller can treat the answers alike. Both also report
 * kCloudNotReady for a session the service no longer knows, which is the sign to create it anew.
 * Outputs are cleared before the request starts, so an early failure leaves no old data in them.
 */
#include "cloud/WorkspaceSessions.h"

#include "IPDF_Progress.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "cloud/CloudErrors.h"
#include "cloud/EventStreamExchange.h"
#include "cloud/JsonReply.h"
#include "cloud/MultipartUpload.h"
#include "cloud/TextUtils.h"

namespace cloud {

namespace {

constexpr char kBoundary[] = "----PelcaroAiSessionBoundary5Kd9";
constexpr int kUploadTimeoutMs = 300000;
constexpr int kShortTimeoutMs = 30000;
constexpr int kPostTimeoutMs = 300000;
// Eleven minutes, against the five given to a message answered whole.
constexpr int kPostStreamTimeoutMs = 660000;

QString SessionsUrl(const AiServiceContext& context) { return context.baseUrl + QStringLiteral("/workspace/sessions"); }

QString SessionUrl(const AiServiceContext& context, const QString& id) { return SessionsUrl(context) + u'/' + id; }

// Takes the size in whatever JSON form it arrives, integer, fraction or string; a missing or other
// value gives 0.
int64_t SizeOf(const Json::Value& size) {
    if (size.isInt64())
        return size.asInt64();
    if (size.isUInt64())
        return static_cast<int64_t>(size.asUInt64());
    if (size.isDouble()) {
        // Casting a double outside the int64_t range is undefined, so the bounds lie just inside
        // its limit of about 9.22e18. 1536.7 becomes 1536; NaN fails the comparisons and gives 0.
        const double value = size.asDouble();
        return value > -9.2e18 && value < 9.2e18 ? static_cast<int64_t>(value) : 0;
    }
    if (size.isString())
        return ParseDecimalPrefix(size.asString());
    return 0;
}

// Shared by both ways of posting. Without a target language the member is left out, not sent
// empty.
std::string MessageBody(const QString& kind, const QString& content, const QString& targetLanguage) {
    Json::Value body(Json::objectValue);
    body["kind"] = WideToUtf8(kind);
    body["content"] = WideToUtf8(content);
    if (!targetLanguage.isEmpty())
        body["target_lang"] = WideToUtf8(targetLanguage);
    return CompactJson(body);
}

// A reply that does not name its kind takes the kind of the question, so the caller has one to go
// by.
void TakeAssistant(const Json::Value& assistant, const QString& kind, AiReplyPayload& payload) {
    ParseAiReplyPayload(assistant, payload);
    if (payload.kind.isEmpty())
        payload.kind = kind;
}

}  // namespace

bool CreateWorkspaceSession(AiServiceContext& context, const QString& pdfPath, const QString& displayName,
                            QString& sessionId, int* pageCount, QString* errorText, int* errorKind,
                            IPDF_Progress* progress) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    sessionId.clear();
    // Zeroed up front, so a failed upload does not leave an earlier document's count.
    if (pageCount)
        *pageCount = 0;
    if (!StartRequest(context, errors))
        return false;
    if (!IsReadableNonEmptyFile(pdfPath)) {
        errors.Set(kCloudFailed, LoadLangString(strings::kCloudOperationFailed));
        return false;
    }
    const QString fileName = GetFileNameFromPath(pdfPath);
    MultipartForm form;
    form.boundary = kBoundary;
    // The session's name and the file's name are separate: "report.pdf" uploaded with the display
    // name "Contract" is sent under both, the first as the file name and the second as "name".
    form.fields.emplace_back("name", WideToUtf8(displayName.isEmpty() ? fileName : displayName));
    form.fileName = fileName.isEmpty() ? std::string("document.pdf") : WideToUtf8(fileName);
    form.fileContentType = "application/pdf";
    Json::Value reply;
    if (!ExchangeMultipart(context, SessionsUrl(context), kUploadTimeoutMs, form, pdfPath, progress, 201, reply,
                           errors))
        return false;
    // The id sits inside "session", while the page count is read from the reply itself. The object
    // test comes first because JsonCpp does not accept a named lookup on an array or plain value.
    sessionId = reply.isObject() ? JsonWide(reply["session"], "id") : QString();
    if (sessionId.isEmpty()) {
        errors.SetKind(kCloudServerError);
        return false;
    }
    if (pageCount)
        *pageCount = JsonInt(reply, "pages");
    if (progress)
        progress->SetPos(100.0f);
    return true;
}

bool ListWorkspaceSessions(AiServiceContext& context, std::vector<WorkspaceSessionInfo>& sessions, QString* errorText,
                           int* errorKind) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    sessions.clear();
    if (!StartRequest(context, errors))
        return false;
    Json::Value reply;
    if (!ExchangeJson(context, QStringLiteral("GET"), SessionsUrl(context), kShortTimeoutMs, nullptr, 200, reply,
                      errors))
        return false;
    // The null value stands in for a reply that is not an object, so it fails the array test below
    // like a missing list does.
    const Json::Value& list = reply.isObject() ? reply["sessions"] : Json::Value::nullSingleton();
    // No list means no sessions: the call succeeds with an empty vector.
    if (!list.isArray())
        return true;
    for (const Json::Value& element : list) {
        // An entry without an id is dropped, since it could be neither opened nor deleted.
        if (!element.isObject() || JsonWide(element, "id").isEmpty())
            continue;
        WorkspaceSessionInfo info;
        info.id = JsonWide(element, "id");
        info.name = JsonWide(element, "name");
        info.createdAt = JsonWide(element, "created_at");
        info.updatedAt = JsonWide(element, "updated_at");
        // Without a "doc" object the entry is still listed, with an empty document name and size
        // 0.
        const Json::Value& document = element["doc"];
        if (document.isObject()) {
            info.documentName = JsonWide(document, "name");
            info.documentSize = SizeOf(document["size_bytes"]);
        }
        sessions.push_back(std::move(info));
    }
    return true;
}

bool GetWorkspaceSession(AiServiceContext& context, const QString& sessionId, std::vector<SessionMessage>& messages,
                         QString* errorText, int* errorKind) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    messages.clear();
    if (!StartIdRequest(context, sessionId, errors))
        return false;
    Json::Value reply;
    if (!ExchangeJson(context, QStringLiteral("GET"), SessionUrl(context, sessionId), kShortTimeoutMs, nullptr, 200,
                      reply, errors))
        return false;
    const Json::Value& list = reply.isObject() ? reply["messages"] : Json::Value::nullSingleton();
    // As with the session list, a reply without messages is an empty history and not an error.
    if (!list.isArray())
        return true;
    for (const Json::Value& element : list) {
        if (!element.isObject())
            continue;
        const Json::Value& extras = element["payload"];
        // The values must follow the field order of SessionMessage. The first three are all
        // strings, so swapping them would still compile. A message without a payload object gets
        // no source pages.
        messages.push_back({JsonWide(element, "role"), JsonWide(element, "kind"), JsonWide(element, "content"),
                            extras.isObject() ? SourcePagesOf(extras["sources"]) : std::vector<int>{}});
    }
    return true;
}

bool DeleteWorkspaceSession(AiServiceContext& context, const QString& sessionId, QString* errorText, int* errorKind) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    if (!StartIdRequest(context, sessionId, errors))
        return false;
    Json::Value reply;
    // The reply's content is not looked at; the outcome of the exchange is the outcome of the
    // deletion.
    return ExchangeJson(context, QStringLiteral("DELETE"), SessionUrl(context, sessionId), kShortTimeoutMs, nullptr,
                        200, reply, errors);
}

bool PostSessionMessage(AiServiceContext& context, const QString& sessionId, const QString& kind,
                        const QString& content, const QString& targetLanguage, AiReplyPayload& payload,
                        QString* errorText, int* errorKind) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    payload.Clear();
    if (!StartRequest(context, errors))
        return false;
    // Caught ahead of StartIdRequest, so a missing session gives the text about opening a document
    // first.
    if (sessionId.isEmpty()) {
        errors.Set(kCloudFailed, LoadLangString(strings::kAiOpenDocumentFirst));
        return false;
    }
    if (!StartIdRequest(context, sessionId, errors))
        return false;
    const std::string body = MessageBody(kind, content, targetLanguage);
    Json::Value reply;
    if (!ExchangeJson(context, QStringLiteral("POST"), SessionUrl(context, sessionId) + QStringLiteral("/messages"),
                      kPostTimeoutMs, &body, 200, reply, errors)) {
        // The service forgot the session (a restart loses its index): the caller recreates it.
        if (errors.Kind() == kCloudServerError && context.lastErrorCode == u"not_found")
            errors.Set(kCloudNotReady, {});
        return false;
    }
    TakeAssistant(reply.isObject() ? reply["assistant"] : Json::Value::nullSingleton(), kind, payload);
    return true;
}

bool PostSessionMessageStream(AiServiceContext& context, const QString& sessionId, const QString& kind,
                              const QString& content, IAiStreamSink* sink, AiReplyPayload& payload, QString* errorText,
                              int* errorKind, const QString& targetLanguage) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    payload.Clear();
    if (!StartRequest(context, errors))
        return false;
    if (sessionId.isEmpty() || kind.isEmpty()) {
        errors.Set(kCloudBadRequest, LoadLangString(strings::kCloudOperationFailed));
        return false;
    }
    if (!StartIdRequest(context, sessionId, errors))
        return false;
    EventStreamExchange exchange;
    // The outcome comes back in exchange, and the order of the checks below matters: failed or
    // refused exchanges first, then errors reported in the stream, then the possible forms of the
    // answer.
    PostForEvents(context, SessionUrl(context, sessionId) + QStringLiteral("/messages"), kPostStreamTimeoutMs,
                  MessageBody(kind, content, targetLanguage), sink, exchange, errors);
    // Sets no error of its own and relies on the one PostForEvents stored.
    if (exchange.outcome == EventStreamExchange::Outcome::Failed)
        return false;
    if (exchange.outcome == EventStreamExchange::Outcome::Refused) {
        // 404 means the session is unknown, matching the "not_found" case of PostSessionMessage;
        // the service's message is offered for the text. Other refusals keep the error already
        // stored.
        if (exchange.status == 404)
            errors.Set(kCloudNotReady, errors.TextOf(kCloudNotReady, JsonWide(exchange.reply, "message")));
        return false;
    }
    const SseStreamState& state = exchange.state;
    if (exchange.readFailed && errors.Kind() != kCloudStreamBroken) {
        errors.UseTextOfStoredKind();
        return false;
    }
    // A broken stream does not end the call yet. The text received so far goes into the payload,
    // so a partial answer survives a false return, and the state is still examined because the
    // full answer may have come before the break.
    if (exchange.readFailed)
        payload.content = state.text;
    if (!state.errorText.isEmpty()) {
        errors.Set(state.errorKind, state.errorText);
        return false;
    }
    // Tested before the answer, so an interrupted stream fails even when an assistant object has
    // arrived.
    if (state.interrupted) {
        errors.Set(kCloudStreamBroken, {});
        return false;
    }
    // The assistant object is preferred to the collected text, as it is parsed into a whole
    // payload and not just the content.
    if (state.hasAssistant) {
        TakeAssistant(state.assistant, kind, payload);
        return true;
    }
    // The stream ended properly without an assistant object, so the collected pieces are the
    // answer. The payload's other fields stay as Clear left them.
    if (state.done) {
        payload.kind = kind;
        payload.content = state.text;
        return true;
    }
    // With no event data seen, the body may be one plain JSON reply, in the form {"assistant":
    // {...}} that PostSessionMessage also reads.
    if (!state.sawData) {
        Json::Value reply;
        if (ParseJsonText(state.rawBody, reply) && reply.isObject() && reply["assistant"].isObject()) {
            TakeAssistant(reply["assistant"], kind, payload);
            return true;
        }
    }
    // Neither an end mark nor a usable answer: text pieces alone are not passed off as a complete
    // reply.
    errors.Set(kCloudStreamBroken, {});
    return false;
}

}  // namespace cloud
