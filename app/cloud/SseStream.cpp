/*
 * Cuts a byte stream into server-sent events and folds each one into an SseStreamState. SseReader
 * appends every chunk to pending, takes off the complete events one at a time and hands them to
 * ParseSseEvent, which updates the answer text, the outcome and the sink. An event split over
 * several chunks waits in pending until its blank line arrives. Once the state has ended, reading
 * stops and whatever is left in pending stays unparsed.
 */
#include "cloud/SseStream.h"

#include "cloud/JsonReply.h"

namespace cloud {

namespace {

constexpr char kBlanks[] = " \t\r\n\v\f";
constexpr char kDataPrefix[] = "data:";
constexpr size_t kDataPrefixLength = sizeof kDataPrefix - 1;

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Only a JSON true counts; a missing member, the number 1 or the text "true" does not.
bool IsTrue(const Json::Value& object, const char* name) {
    const Json::Value& member = object[name];
    return member.isBool() && member.asBool();
}

bool StopsOnCancel(SseStreamState& state) {
    if (state.sink && state.sink->IsCancelled()) {
        // Recorded as an interruption so that Ended() holds from now on and a later chunk is
        // refused.
        state.interrupted = true;
        return true;
    }
    return false;
}

// The data of an event: its "data:" lines (case-sensitive) after the prefix, joined with line
// feeds, trimmed at both ends.
std::string EventData(const std::string& event) {
    std::string data;
    size_t start = 0;
    for (;;) {
        const size_t feed = event.find('\n', start);
        const std::string line =
            Trimmed(event.substr(start, feed == std::string::npos ? std::string::npos : feed - start));
        if (line.compare(0, kDataPrefixLength, kDataPrefix) == 0) {
            if (!data.empty())
                data += '\n';
            data += line.substr(kDataPrefixLength);
            // Trimming the whole after each line strips only its ends: "data: a" and "data: b"
            // give "a", a line feed and " b", with the inner space kept.
            data = Trimmed(data);
        }
        if (feed == std::string::npos)
            return data;
        start = feed + 1;
    }
}

}  // namespace

void ParseSseEvent(SseStreamState& state, const std::string& event) {
    const std::string data = EventData(event);
    if (data.empty() || data == "[DONE]")
        return;
    // Set before parsing, so data that is not a JSON object also counts as seen, though it changes
    // nothing else.
    state.sawData = true;
    Json::Value object;
    if (!ParseJsonText(data, object) || !object.isObject())
        return;
    // The first matching member wins: an object with both "reset" and "done" only resets.
    if (IsTrue(object, "reset")) {
        // The answer starts again: what came before the reset is no part of it.
        state.text.clear();
        if (state.sink)
            state.sink->OnReset();
    } else if (IsTrue(object, "done")) {
        state.done = true;
        if (object["assistant"].isObject()) {
            state.assistant = object["assistant"];
            state.hasAssistant = true;
        }
    } else if (IsTrue(object, "interrupted")) {
        state.interrupted = true;
    } else if (object["error"].isString()) {
        // The code is for the program; the user reads the service's message about a failed
        // answer, or the kind's own words.
        state.errorKind = MapCloudErrorKind(0, object);
        state.errorText = CloudErrorMessage(
            state.errorKind, state.errorKind == kCloudServerError ? JsonWide(object, "message") : QString());
    } else {
        const QString fragment = JsonWide(object, "t");
        if (!fragment.isEmpty()) {
            state.text += fragment;
            if (state.sink)
                state.sink->OnText(fragment);
        }
    }
}

int SseReader(const char* data, size_t count, void* context) {
    auto* state = static_cast<SseStreamState*>(context);
    if (!state || state->Ended())
        return 0;
    if (StopsOnCancel(*state))
        return 0;
    // A silent call adds no bytes but has passed the cancel test above, so a stop is noticed even
    // while the service sends nothing.
    if (data && count > 0) {
        state->pending.append(data, count);
        state->rawBody.append(data, count);
    }
    // One chunk can complete several events, so the loop goes on until no blank line is left, then
    // asks for more.
    for (;;) {
        // The byte search ends at a zero byte, as the stream's text does.
        const std::string searched = state->pending.substr(0, state->pending.find('\0'));
        const size_t crlf = searched.find("\r\n\r\n");
        const size_t lf = searched.find("\n\n");
        if (crlf == std::string::npos && lf == std::string::npos)
            return 1;
        // The earlier separator ends the event: with crlf at 10 and lf at 4, the event is the
        // first 4 bytes and 4 + 2 = 6 bytes leave pending.
        const bool crlfFirst = crlf != std::string::npos && (lf == std::string::npos || crlf < lf);
        const size_t at = crlfFirst ? crlf : lf;
        const std::string event = state->pending.substr(0, at);
        state->pending.erase(0, at + (crlfFirst ? 4 : 2));
        ParseSseEvent(*state, event);
        if (state->Ended() || StopsOnCancel(*state))
            return 0;
    }
}

}  // namespace cloud
