// Reading a server-sent event stream of the AI service: the chunk reader cuts the bytes into
// events, each event's data lines are joined and read as one JSON object, and the outcome
// (answer text, end, interruption, error) collects in the per-request stream state.
#pragma once

#include <json/value.h>

#include <QString>

#include <cstddef>
#include <string>

#include "cloud/CloudErrors.h"
#include "cloud/IAiStreamSink.h"

namespace cloud {

struct SseStreamState {
    IAiStreamSink* sink = nullptr;  // not owned; may be null
    std::string pending;            // bytes not yet cut into events
    std::string rawBody;            // every byte received, for a reply in plain JSON
    bool sawData = false;           // an event carried data other than "[DONE]"
    QString text;                   // the answer since the last reset
    bool done = false;
    bool interrupted = false;  // the service stopped early, or the sink asked to stop
    QString errorText;
    int errorKind = kCloudServerError;
    Json::Value assistant;  // the "assistant" object of the final event
    bool hasAssistant = false;

    bool Ended() const { return done || interrupted || !errorText.isEmpty(); }
};

// The chunk callback of HttpRequest::ReadBodyChunks; context is the SseStreamState. Data
// null and count 0 is a silent half second. Answers 1 to go on reading, 0 to stop.
int SseReader(const char* data, size_t count, void* context);

// One event without its closing blank line.
void ParseSseEvent(SseStreamState& state, const std::string& event);

}  // namespace cloud
