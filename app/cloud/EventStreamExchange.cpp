/*
 * Sends a JSON request and hands the streamed answer to SseReader, leaving the result in the
 * caller's exchange and errors. Control runs through open, send, status and body, and the first
 * step that fails ends it. A status other than 200 is read as one JSON reply instead of a stream.
 */
#include "cloud/EventStreamExchange.h"

#include "cloud/AiServiceContext.h"
#include "cloud/CloudErrors.h"
#include "cloud/HttpRequest.h"
#include "cloud/IAiStreamSink.h"
#include "cloud/JsonReply.h"

#include <memory>

namespace cloud {

void PostForEvents(const AiServiceContext& context, const QString& url, int timeoutMs, const std::string& body,
                   IAiStreamSink* sink, EventStreamExchange& exchange, ErrorOutputs& errors) {
    exchange.state.sink = sink;
    HttpRequest request;
    // Returns without touching outcome, which reads Failed here only because a fresh
    // EventStreamExchange starts that way.
    if (!request.Open(url, QStringLiteral("POST"), timeoutMs, context.token, errors.TextOut(), errors.KindOut())) {
        errors.UseTextOfStoredKind();
        return;
    }
    // Stop is heard while the service is still silent, before the status of its answer; the
    // stream that follows hears it through the reader (SseReader).
    const auto awaitingStatus = std::make_shared<bool>(true);
    if (sink)
        request.SetAbortCheck([sink, awaitingStatus] { return *awaitingStatus && sink->IsCancelled() != 0; });
    const bool answered =
        request.SendJson(body, errors.TextOut(), errors.KindOut(), QStringLiteral("text/event-stream")) &&
        request.ReadStatus(exchange.status, errors.TextOut(), errors.KindOut());
    *awaitingStatus = false;
    if (!answered) {
        errors.UseTextOfStoredKind();
        exchange.outcome = EventStreamExchange::Outcome::Failed;
        return;
    }
    if (exchange.status != 200) {
        std::string text;
        // The result is ignored and no error outputs are passed, so a body cut short is still
        // parsed for what came.
        request.ReadBody(text);
        ParseJsonText(text, exchange.reply);
        const int kind = MapCloudErrorKind(exchange.status, exchange.reply);
        errors.Set(kind, errors.TextOf(kind, JsonWide(exchange.reply, "message")));
        exchange.outcome = EventStreamExchange::Outcome::Refused;
        return;
    }
    // A broken read still ends as Streamed: events that arrived before the break stay in state,
    // and readFailed tells the two endings apart.
    exchange.readFailed = !request.ReadBodyChunks(&SseReader, &exchange.state, errors.TextOut(), errors.KindOut());
    exchange.outcome = EventStreamExchange::Outcome::Streamed;
}

}  // namespace cloud
