// Reading the AI service's event streams: events cut over chunk borders on either separator,
// data lines joined, the event kinds, and stopping on the caller's request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/SseStream.h"

namespace {

using namespace cloud;

// Writes down the sink calls in the order they come, text and resets in one list, so a test can
// check their order as well as their content.
struct RecordingSink : IAiStreamSink {
    void OnText(const QString& fragment) override { calls.push_back(QStringLiteral("text:") + fragment); }
    int IsCancelled() override { return cancelled; }
    void OnReset() override { calls.push_back(QStringLiteral("reset")); }
    std::vector<QString> calls;
    int cancelled = 0;
};

// Feeds the chunks in order while the reader asks for more; answers how many it took.
size_t Feed(SseStreamState& state, const std::vector<std::string>& chunks) {
    size_t taken = 0;
    for (const std::string& chunk : chunks) {
        // Counted before the reader answers, so the chunk that ends the stream is included: a
        // stream that ends in its first chunk gives 1.
        ++taken;
        if (!SseReader(chunk.data(), chunk.size(), &state))
            break;
    }
    return taken;
}

TEST(SseReader, CutsEventsOnEitherSeparatorAcrossChunks) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<QString> calls;
        QString text;
    };
    // The first case arrives in three pieces, cut inside the string "Hel" and again between the
    // two line breaks, so nothing may come out before the blank line is complete. In the last case
    // reset is false and done is the number 1. Neither counts as the real thing, so "z" is taken
    // as ordinary text and the stream goes on.
    const Case cases[] = {
        {"split over two chunks", {"data: {\"t\":\"He", "l\"}\n", "\n"}, {"text:Hel"}, "Hel"},
        {"both separators",
         {"data: {\"t\":\"Hel\"}\n\ndata: {\"t\":\"lo\"}\r\n\r\n"},
         {"text:Hel", "text:lo"},
         "Hello"},
        {"crlf event first", {"data: {\"t\":\"a\"}\r\n\r\ndata: {\"t\":\"b\"}\n\n"}, {"text:a", "text:b"}, "ab"},
        {"two data lines are one object", {"data: {\"t\":\ndata: \"x y\"}\n\n"}, {"text:x y"}, "x y"},
        {"done marker", {"data: [DONE]\n\ndata:[DONE]\n\n"}, {}, ""},
        {"capital prefix and other lines", {"DATA: {\"t\":\"no\"}\nevent: t\nid: 4\n: hi\n\n"}, {}, ""},
        {"no blank line yet", {"data: {\"t\":\"wait\"}\n"}, {}, ""},
        {"reset drops the earlier text",
         {"data: {\"t\":\"old\"}\n\ndata: {\"reset\":true}\n\ndata: {\"t\":\"new\"}\n\n"},
         {"text:old", "reset", "text:new"},
         "new"},
        {"not a rule's type falls through", {"data: {\"reset\":false,\"done\":1,\"t\":\"z\"}\n\n"}, {"text:z"}, "z"},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        SseStreamState state;
        state.sink = &sink;
        Feed(state, c.chunks);
        EXPECT_EQ(sink.calls, c.calls) << c.name;
        // The state's text and the sink's calls differ after a reset: the sink has seen "old", the
        // reset and "new", while the text holds only "new".
        EXPECT_EQ(state.text, c.text) << c.name;
        EXPECT_FALSE(state.Ended()) << c.name;
    }
}

TEST(SseReader, DoneMarkerAndIgnoredLinesLeaveNoTrace) {
    SseStreamState state;
    Feed(state, {"data: [DONE]\n\nDATA: {\"t\":\"x\"}\n\n"});
    // Neither the [DONE] marker nor a line with a capital prefix counts as data.
    EXPECT_FALSE(state.sawData);
    // The raw body keeps every byte that was fed in, including the lines the reader ignores.
    EXPECT_EQ(state.rawBody, "data: [DONE]\n\nDATA: {\"t\":\"x\"}\n\n");
}

TEST(SseReader, EndingEventsStopTheStream) {
    {
        SseStreamState state;
        // What follows "done" in the same chunk is not read.
        EXPECT_EQ(Feed(state, {"data: {\"t\":\"a\"}\n\ndata: {\"done\":true,\"assistant\":{\"kind\":\"chat\"}}\n\n"
                               "data: {\"t\":\"late\"}\n\n",
                               "data: {\"t\":\"later\"}\n\n"}),
                  1u);
        EXPECT_TRUE(state.done);
        EXPECT_TRUE(state.hasAssistant);
        EXPECT_EQ(state.assistant["kind"].asString(), "chat");
        // The stream ended at "done", so neither "late" from the same chunk nor "later" from the
        // next may show up here.
        EXPECT_EQ(state.text, QStringLiteral("a"));
    }
    {
        SseStreamState state;
        Feed(state, {"data: {\"done\":true}\n\n"});
        EXPECT_TRUE(state.done);
        // An end without an assistant object is still a proper end; hasAssistant tells the two
        // apart.
        EXPECT_FALSE(state.hasAssistant);
    }
    {
        SseStreamState state;
        Feed(state, {"data: {\"interrupted\":true}\n\n"});
        // The service's own event sets the same flag as a cancel by the sink does in the last
        // test.
        EXPECT_TRUE(state.interrupted);
    }
}

TEST(SseReader, ErrorEventsMapTheirCode) {
    SseStreamState known;
    Feed(known, {"data: {\"error\":\"file_too_large\"}\n\n"});
    EXPECT_EQ(known.errorKind, kCloudTooLarge);
    // For a code the reader knows, the text is the standard message of the kind it maps to.
    EXPECT_EQ(known.errorText, CloudErrorMessage(kCloudTooLarge));
    EXPECT_FALSE(known.errorText.isEmpty());

    // A failed answer is told in words, never by its code.
    SseStreamState unknown;
    Feed(unknown, {"data: {\"error\":\"quota_spent\"}\n\n"});
    // A code it does not know becomes a general server error with a fixed sentence, and
    // "quota_spent" itself is not shown.
    EXPECT_EQ(unknown.errorKind, kCloudServerError);
    EXPECT_EQ(unknown.errorText, QStringLiteral("The model call failed. Please try again later."));

    SseStreamState told;
    Feed(told, {"data: {\"error\":\"quota_spent\",\"message\":\"This month's questions are used up.\"}\n\n"});
    EXPECT_EQ(told.errorKind, kCloudServerError);
    // The service's own message takes the place of the fixed sentence, while the kind stays the
    // same as without it.
    EXPECT_EQ(told.errorText, QStringLiteral("This month's questions are used up."));
}

TEST(SseReader, MalformedDataOnlyCountsAsData) {
    SseStreamState state;
    // The first event is not JSON, and the second is valid JSON but an array instead of an object.
    // Both set sawData, unlike the [DONE] marker, yet give no text and do not end the stream.
    Feed(state, {"data: not json\n\ndata: [1,2]\n\n"});
    EXPECT_TRUE(state.sawData);
    EXPECT_TRUE(state.text.isEmpty());
    EXPECT_FALSE(state.Ended());
}

TEST(SseReader, CancelBeforeTheFirstChunkTakesNothing) {
    RecordingSink sink;
    sink.cancelled = 1;
    SseStreamState state;
    state.sink = &sink;
    const std::string chunk = "data: {\"t\":\"x\"}\n\n";
    EXPECT_EQ(SseReader(chunk.data(), chunk.size(), &state), 0);
    EXPECT_TRUE(state.interrupted);
    // The sink is asked before the chunk is stored, so a cancelled read leaves not even the raw
    // bytes behind.
    EXPECT_TRUE(state.rawBody.empty());
    EXPECT_TRUE(sink.calls.empty());
    // An idle tick after the end stops at once too.
    EXPECT_EQ(SseReader(nullptr, 0, &state), 0);
}

}  // namespace
