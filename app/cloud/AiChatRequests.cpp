/*
 * Builds the chat and command requests, sends them and turns the replies into result objects or an
 * error kind and text. Each request follows the same path: reset the outputs, let
 * StartRequestWithInput check the input, exchange, then judge the reply. AiChat and AiChatStream
 * share ChatRequestBody and the wording of a bare 400, but the stream has several ways to end,
 * which are tested in a fixed order. Errors travel through ErrorOutputs, which wraps the caller's
 * two pointers.
 */
#include "cloud/AiChatRequests.h"

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "cloud/CloudErrors.h"
#include "cloud/EventStreamExchange.h"
#include "cloud/JsonReply.h"
#include "cloud/TextUtils.h"

namespace cloud {

namespace {

constexpr int kChatTimeoutMs = 300000;
// A streamed answer may take 11 minutes, against 5 for one that arrives in a single reply.
constexpr int kChatStreamTimeoutMs = 660000;
constexpr int kCommandsTimeoutMs = 300000;

Json::Value Text(const QString& text) { return Json::Value(WideToUtf8(text)); }

// A bare 400 to a chat reads as a request the service could not take.
void WordBareBadRequest(ErrorOutputs& errors, const QString& serverMessage) {
    if (errors.Kind() == kCloudBadRequest && serverMessage.isEmpty())
        errors.Set(kCloudBadRequest, LoadLangString(strings::kAiRequestMalformed));
}

// Scope values that are missing or of another type leave the defaults of AiActionStep in place: -1
// for the pages and "all" for the range.
AiActionStep StepOf(const Json::Value& element) {
    AiActionStep step;
    step.operation = JsonWide(element, "operation");
    step.subCode = JsonWide(element, "dispatch");
    const Json::Value& scope = element["scope"];
    if (scope.isObject()) {
        if (scope["start_page"].isInt())
            step.startPage = scope["start_page"].asInt();
        if (scope["end_page"].isInt())
            step.endPage = scope["end_page"].asInt();
        if (scope["odd_even"].isString())
            step.pageRange = JsonWide(scope, "odd_even");
    }
    if (element.isMember("params"))
        step.params = element["params"];
    return step;
}

}  // namespace

std::string ChatRequestBody(const QString& message, const std::vector<AiChatTurn>* history,
                            const QString& targetLanguage) {
    Json::Value body(Json::objectValue);
    body["message"] = Text(message);
    // Set before the null check, so a null history is sent as an empty array and the member is
    // present in each body.
    body["history"] = Json::Value(Json::arrayValue);
    if (history)
        for (const AiChatTurn& turn : *history) {
            Json::Value item(Json::objectValue);
            item["role"] = Text(turn.role);
            item["content"] = Text(turn.content);
            body["history"].append(item);
        }
    if (!targetLanguage.isEmpty())
        body["target_lang"] = Text(targetLanguage);
    return CompactJson(body);
}

bool AiChat(AiServiceContext& context, const QString& message, const std::vector<AiChatTurn>* history,
            AiReplyPayload& payload, QString* errorText, int* errorKind, const QString& targetLanguage) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    // Cleared before the input check, so a failed call leaves an empty payload and not the answer
    // of an earlier question.
    payload.Clear();
    if (!StartRequestWithInput(context, message, errors))
        return false;
    const std::string body = ChatRequestBody(message, history, targetLanguage);
    Json::Value reply;
    if (!ExchangeJson(context, QStringLiteral("POST"), context.baseUrl + QStringLiteral("/ai/chat"), kChatTimeoutMs,
                      &body, 200, reply, errors)) {
        WordBareBadRequest(errors, context.lastErrorMessage);
        return false;
    }
    // An answer that is not JSON, or holds no answer text, is no answer: the service's own
    // words when it gave some, else ours.
    if (!reply.isObject() || !reply["reply"].isString() || JsonWide(reply, "reply").isEmpty()) {
        const QString said = JsonWide(reply, "message");
        errors.Set(kCloudServerError, said.isEmpty() ? LoadLangString(strings::kAiAnswerUnreadable) : said);
        return false;
    }
    payload.kind = QStringLiteral("chat");
    payload.content = JsonWide(reply, "reply");
    // A flag that is absent or not a boolean leaves byok at the false that Clear gave it.
    if (reply["byok"].isBool())
        payload.byok = reply["byok"].asBool();
    return true;
}

bool AiChatStream(AiServiceContext& context, const QString& message, const std::vector<AiChatTurn>* history,
                  IAiStreamSink* sink, QString& answer, QString* errorText, int* errorKind,
                  const QString& targetLanguage) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    answer.clear();
    if (!StartRequestWithInput(context, message, errors))
        return false;
    EventStreamExchange exchange;
    PostForEvents(context, context.baseUrl + QStringLiteral("/ai/chat"), kChatStreamTimeoutMs,
                  ChatRequestBody(message, history, targetLanguage), sink, exchange, errors);
    // Failed returns with whatever PostForEvents put into errors; a refusal still has a reply
    // whose message decides the wording of a 400.
    if (exchange.outcome == EventStreamExchange::Outcome::Failed)
        return false;
    if (exchange.outcome == EventStreamExchange::Outcome::Refused) {
        WordBareBadRequest(errors, JsonWide(exchange.reply, "message"));
        return false;
    }
    const SseStreamState& state = exchange.state;
    // Taken over before the outcome is judged, so the caller keeps the partial text when one of
    // the checks below fails.
    answer = state.text;
    // An error the service reported inside the stream comes first, because it says more than the
    // broken connection that may follow it.
    if (!state.errorText.isEmpty()) {
        errors.Set(state.errorKind, state.errorText);
        return false;
    }
    // A read failure of kind kCloudStreamBroken passes on to the checks below, so a stream that
    // had already reported done still counts as complete.
    if (exchange.readFailed && errors.Kind() != kCloudStreamBroken) {
        errors.UseTextOfStoredKind();
        return false;
    }
    if (state.interrupted) {
        errors.Set(kCloudStreamBroken, {});
        return false;
    }
    if (state.done)
        return true;
    if (!state.sawData) {
        // A service that answered in plain JSON.
        Json::Value reply;
        // Only a body without event data is tried as JSON, and it needs a non-empty "reply". The
        // text goes into answer alone; the sink is not called here.
        if (ParseJsonText(state.rawBody, reply) && !JsonWide(reply, "reply").isEmpty()) {
            answer = JsonWide(reply, "reply");
            return true;
        }
    }
    // The stream ended with no done mark, no error and no usable JSON body, so the answer cannot
    // be taken as whole.
    errors.Set(kCloudStreamBroken, {});
    return false;
}

bool AiRunCommands(AiServiceContext& context, const QString& command, int pageCount, AiCommandsResult& result,
                   QString* errorText, int* errorKind, std::string* replyText) {
    ErrorOutputs errors(errorText, errorKind, &CloudErrorMessage);
    result = AiCommandsResult{};
    if (replyText)
        replyText->clear();
    if (!StartRequestWithInput(context, command, errors))
        return false;
    Json::Value body(Json::objectValue);
    body["text"] = Text(command);
    // A count of zero or less is left out of the request, not sent as a number.
    if (pageCount > 0)
        body["pageCount"] = pageCount;
    const std::string bodyText = CompactJson(body);
    Json::Value reply;
    if (!ExchangeJson(context, QStringLiteral("POST"), context.baseUrl + QStringLiteral("/ai/commands"),
                      kCommandsTimeoutMs, &bodyText, 200, reply, errors))
        return false;
    // Written before the reply is examined, so the caller has the text even when no intent is
    // found. It must also precede the lookup below: operator[] on a non-const Json::Value adds a
    // null member for a missing key, which would show up in the text.
    if (replyText)
        *replyText = reply.isNull() ? std::string() : CompactJson(reply);
    const Json::Value& intent = reply.isObject() ? reply["intent"] : Json::Value::nullSingleton();
    if (!intent.isObject()) {
        errors.SetKind(kCloudServerError);
        return false;
    }
    result.raw = JsonWide(intent, "raw");
    result.summary = JsonWide(intent, "summary");
    // Elements that are not objects are skipped, and an intent without steps is still a success,
    // so callers must expect an empty list.
    if (intent["steps"].isArray())
        for (const Json::Value& element : intent["steps"])
            if (element.isObject())
                result.steps.push_back(StepOf(element));
    return true;
}

}  // namespace cloud
