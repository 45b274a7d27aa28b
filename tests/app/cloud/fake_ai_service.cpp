/*
 * Answers the assistant's requests on a loopback service with fixed replies. The constructor
 * registers the session list, session creation, chat and commands; each created session then adds
 * routes of its own for messages and deletion, and joins a JSON string that the list wraps in an
 * array. Chat and session questions share the events of StreamedAnswer, but a session sends them
 * joined into one body that is cut by size. The session handlers hold this, so the object must
 * live as long as the service may call them.
 */
#include "fake_ai_service.h"

#include <algorithm>
#include <chrono>

namespace pelcaro_test {

namespace {

constexpr char kSessions[] = "/api/v1/workspace/sessions";
constexpr char kChat[] = "/api/v1/ai/chat";
constexpr char kCommands[] = "/api/v1/ai/commands";
constexpr size_t kPieceLength = 6;
constexpr std::chrono::milliseconds kPieceGap{40};

// The text is pasted into JSON as it stands, so its line breaks are a backslash and an n. Real
// line breaks would be invalid inside a JSON string and would also end the event's data line.
constexpr char kAnswer[] =
    "## What the document covers\\n"
    "The document has **four pages** of sample text set with *pdflatex*.\\n\\n"
    "1. The first page opens the text.\\n"
    "1. The second page goes on with it.\\n\\n"
    "> A quote from the text stays a quote.\\n\\n"
    "Use `Ctrl+C` to copy a part of this answer.";

// Cuts the answer into pieces of six bytes, "## Wha" and then "t the ", each an event closed by a
// blank line. The last event repeats the whole answer along with its sources.
EventStream StreamedAnswer() {
    EventStream stream;
    const std::string answer = kAnswer;
    size_t at = 0;
    while (at < answer.size()) {
        size_t length = std::min(kPieceLength, answer.size() - at);
        // Never split an escape: a piece ending in a backslash takes the next character too.
        if (answer[at + length - 1] == '\\' && at + length < answer.size())
            ++length;
        stream.events.push_back("data: {\"t\":\"" + answer.substr(at, length) + "\"}\n\n");
        at += length;
    }
    stream.events.push_back("data: {\"done\":true,\"assistant\":{\"kind\":\"chat\",\"content\":\"" + answer +
                            "\",\"payload\":{\"sources\":[{\"page\":1},{\"page\":2}]}}}\n\n");
    stream.gap = kPieceGap;
    return stream;
}

// A mind map of a few branches, sent in one event as the service sends a finished map.
Reply MindMapAnswer() {
    const std::string tree =
        "{\"root\":\"Sample document\",\"nodes\":["
        "{\"id\":\"1\",\"label\":\"Introduction\",\"parent\":\"\"},"
        "{\"id\":\"1.1\",\"label\":\"Why it was written\",\"parent\":\"1\"},"
        "{\"id\":\"1.2\",\"label\":\"Who reads it\",\"parent\":\"1\"},"
        "{\"id\":\"2\",\"label\":\"Main part\",\"parent\":\"\"},"
        "{\"id\":\"2.1\",\"label\":\"First argument\",\"parent\":\"2\"},"
        "{\"id\":\"2.2\",\"label\":\"Second argument\",\"parent\":\"2\"},"
        "{\"id\":\"2.3\",\"label\":\"Examples\",\"parent\":\"2\"},"
        "{\"id\":\"3\",\"label\":\"Conclusion\",\"parent\":\"\"}]}";
    Reply reply(200, "text/event-stream",
                "data: {\"done\":true,\"assistant\":{\"kind\":\"mindmap\",\"content\":\"\","
                "\"payload\":{\"tree\":" +
                    tree + "}}}\n\n");
    reply.delay = std::chrono::milliseconds(1500);
    return reply;
}

// Every command is read as turning page 1 a quarter turn.
constexpr char kCommandsAnswer[] =
    R"({"intent":{"raw":"rotate","summary":"Rotate page 1","steps":[{"operation":"rotatePage",)"
    R"("params":{"params":[{"sPage":1,"ePage":1,"rotate":90}]}}]}})";

// Looks for the quoted word in the raw body without parsing it, so the word without quotes gets
// the text answer.
Reply SessionAnswer(const RecordedRequest& request) {
    if (request.body.find("\"mindmap\"") != std::string::npos)
        return MindMapAnswer();
    std::string events;
    for (const std::string& event : StreamedAnswer().events)
        events += event;
    Reply reply(200, "text/event-stream", events);
    // Pieces need not end where events do: the first two events take 22 bytes each, so a piece of
    // 48 ends four bytes into the third, and the reader has to join pieces up to the blank line.
    reply.pieceSize = 48;
    reply.pieceDelay = kPieceGap;
    return reply;
}

size_t FileSize(const RecordedRequest& request) {
    const auto file = request.formFields.find("file");
    return file == request.formFields.end() ? 0 : file->second.size();
}

}  // namespace

FakeAiService::FakeAiService(LoopbackService& service) : service_(service) {
    service_.Handle("GET", kSessions, [this](const RecordedRequest&) { return ListSessions(); });
    service_.Handle("POST", kSessions, [this](const RecordedRequest& request) { return CreateSession(request); });
    service_.Events("POST", kChat, StreamedAnswer());
    Reply commands(200, "application/json", kCommandsAnswer);
    commands.delay = std::chrono::milliseconds(1500);
    service_.Set("POST", kCommands, commands);
}

Reply FakeAiService::ListSessions() const {
    std::lock_guard lock(mutex_);
    return Reply{200, "application/json", "{\"sessions\":[" + sessions_ + "]}"};
}

Reply FakeAiService::CreateSession(const RecordedRequest& request) {
    if (request.fileName.empty())
        return Reply{400, "application/json", "{\"error\":\"missing_file\"}"};
    // The atomic increment gives each session its own number even when uploads overlap.
    const std::string id = "sess-" + std::to_string(++made_);
    const std::string path = std::string(kSessions) + "/" + id;
    // The routes are in place before the session enters the list, so a client never sees an id
    // that is not yet served.
    service_.Handle("POST", path + "/messages", SessionAnswer);
    service_.Set("DELETE", path, Reply{200, "application/json", "{}"});
    {
        std::lock_guard lock(mutex_);
        if (!sessions_.empty())
            sessions_ += ",";
        // The remainder keeps the seconds at two digits: session 12 gets 02.
        sessions_ += "{\"id\":\"" + id + "\",\"updated_at\":\"2026-01-01T00:00:0" + std::to_string(made_ % 10) +
                     "Z\",\"doc\":{\"name\":\"" + request.fileName +
                     "\",\"size_bytes\":" + std::to_string(FileSize(request)) + "}}";
    }
    return Reply{201, "application/json", "{\"session\":{\"id\":\"" + id + "\"},\"pages\":4}"};
}

}  // namespace pelcaro_test
