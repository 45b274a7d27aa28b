// The streamed AI requests' common exchange: a JSON POST that asks for "text/event-stream",
// and, when the service answers 200, the stream read into an SseStreamState.
#pragma once

#include <json/value.h>

#include <QString>

#include <string>

#include "cloud/SseStream.h"

namespace cloud {

struct AiServiceContext;
class ErrorOutputs;

struct EventStreamExchange {
    enum class Outcome {
        Failed,    // nothing usable arrived: the errors hold the transport's kind and text
        Refused,   // a status other than 200: status and reply are set, the errors mapped
        Streamed,  // the stream was read; readFailed when the connection broke (kind 8)
    };
    Outcome outcome = Outcome::Failed;
    int status = 0;
    Json::Value reply;
    SseStreamState state;
    bool readFailed = false;
};

void PostForEvents(const AiServiceContext& context, const QString& url, int timeoutMs, const std::string& body,
                   IAiStreamSink* sink, EventStreamExchange& exchange, ErrorOutputs& errors);

}  // namespace cloud
