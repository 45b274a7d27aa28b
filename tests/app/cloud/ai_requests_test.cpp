// The AI service's chat, streamed chat and command requests against a loopback service: what
// each sends, and what each reply gives back.
#include <gtest/gtest.h>

#include <json/value.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "cloud/AiChatRequests.h"
#include "cloud/ApiClient.h"
#include "cloud/CloudErrors.h"
#include "cloud/HttpRequest.h"
#include "cloud/JsonReply.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "support/wait_until.h"
#include "silent_service.h"

namespace {

using namespace cloud;
using pelcaro_test::EventStream;
using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

// How long a test waits for the service to take a connection before it fails.
constexpr auto kServicePatience = std::chrono::seconds(10);
constexpr char kChatPath[] = "/api/v1/ai/chat";
constexpr char kCommandsPath[] = "/api/v1/ai/commands";
// The text for a 400 reply that brings no message of its own.
const QString kMalformed = QStringLiteral("The request was too long or malformed. Please try again.");

// Gathers the fragments as a chat window would show them and never cancels. OnReset empties the
// text, so shown holds only what arrived since the last reset and can be compared with the
// returned answer.
struct FragmentSink : IAiStreamSink {
    void OnText(const QString& fragment) override { shown += fragment; }
    int IsCancelled() override { return 0; }
    void OnReset() override { shown.clear(); }
    QString shown;
};

class AiRequests : public testing::Test {
protected:
    AiRequests() {
        // The constructor body runs after all members are built, so the service can already give
        // its address here. The base address includes "/api/v1", which is why the registered paths
        // carry that prefix too.
        context.baseUrl = QString::fromStdString(service.BaseUrl()) + QStringLiteral("/api/v1");
        context.token = QStringLiteral("tok-1");
    }
    static Reply Json(int status, const std::string& body) { return Reply{status, "application/json", body}; }

    LoopbackService service;
    AiServiceContext context;
    QString text;
    // Starts at a value that is not the success kind 0, so a call that forgot to set it cannot
    // pass as successful.
    int kind = -1;
};

TEST_F(AiRequests, ChatSendsCompactSortedJsonWithHistory) {
    service.Set("POST", kChatPath, Json(200, R"({"reply":"Hi","byok":true})"));
    const std::vector<AiChatTurn> empty;
    const std::vector<AiChatTurn> history = {{"user", "Q\u00e9"}, {"assistant", "A"}};
    AiReplyPayload payload;
    // The three calls differ in their history: a null pointer, an empty list and two turns. Null
    // and empty must produce the same body, with an empty array and not a missing member, and the
    // empty language of the second call must not be sent at all.
    ASSERT_TRUE(AiChat(context, QStringLiteral("Hello"), nullptr, payload, &text, &kind));
    ASSERT_TRUE(AiChat(context, QStringLiteral("Hello"), &empty, payload, &text, &kind, QString()));
    ASSERT_TRUE(AiChat(context, QStringLiteral("Hello"), &history, payload, &text, &kind, QStringLiteral("fr")));
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(payload.kind, QStringLiteral("chat"));
    EXPECT_EQ(payload.content, QStringLiteral("Hi"));
    EXPECT_TRUE(payload.byok);

    const auto requests = service.RequestsTo(kChatPath);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, "{\"history\":[],\"message\":\"Hello\"}\n");
    EXPECT_EQ(requests[1].body, requests[0].body);
    EXPECT_EQ(requests[2].body,
              "{\"history\":[{\"content\":\"Q\\u00e9\",\"role\":\"user\"},{\"content\":\"A\",\"role\":\"assistant\"}],"
              "\"message\":\"Hello\",\"target_lang\":\"fr\"}\n");
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(requests[0].Header("Accept"), "application/json");
    EXPECT_EQ(requests[0].method, "POST");
}

TEST_F(AiRequests, MissingCredentialsOrInputSendNothing) {
    AiReplyPayload payload;
    // A copy, so that the shared context keeps its token for the calls further down.
    AiServiceContext noToken = context;
    noToken.token.clear();
    EXPECT_FALSE(AiChat(noToken, QStringLiteral("x"), nullptr, payload, &text, &kind));
    EXPECT_EQ(kind, kCloudUnauthorized);
    EXPECT_EQ(text, QStringLiteral("Please sign in first."));
    // Has a token but no address, which is a different failure from not being signed in: the kind
    // is the general kCloudFailed.
    AiServiceContext noBase;
    noBase.token = QStringLiteral("t");
    EXPECT_FALSE(AiChat(noBase, QStringLiteral("x"), nullptr, payload, &text, &kind));
    EXPECT_EQ(kind, kCloudFailed);
    QString answer;
    EXPECT_FALSE(AiChatStream(context, QString(), nullptr, nullptr, answer, &text, &kind));
    EXPECT_EQ(kind, kCloudBadRequest);
    AiCommandsResult result;
    EXPECT_FALSE(AiRunCommands(context, QString(), 3, result, &text, &kind));
    EXPECT_EQ(kind, kCloudBadRequest);
    // Proves that each call above was refused locally: the loopback service would have recorded
    // anything that was sent.
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(AiRequests, RefusedChatRepliesGiveTheirKindAndText) {
    struct Case {
        Reply reply;
        int kind;
        QString text;
    };
    // The status decides the kind, and the message member, where there is one, decides the text.
    // Otherwise the kind's standard text is used, except for a 400, which has its own. A 204 is a
    // success status in HTTP, but it carries no answer and so counts as a server error. A body
    // that is not JSON must not hide the 503.
    const Case cases[] = {
        {Json(400, "{}"), kCloudBadRequest, kMalformed},
        {Json(400, R"({"error":"too_long","message":"Shorter, please."})"), kCloudBadRequest, "Shorter, please."},
        {Json(500, R"({"message":"Model down."})"), kCloudServerError, "Model down."},
        {Json(204, ""), kCloudServerError, CloudErrorMessage(kCloudServerError)},
        {Json(503, "not json"), kCloudUnavailable, CloudErrorMessage(kCloudUnavailable)},
    };
    for (const Case& c : cases) {
        service.Set("POST", kChatPath, c.reply);
        AiReplyPayload payload;
        EXPECT_FALSE(AiChat(context, QStringLiteral("q"), nullptr, payload, &text, &kind)) << c.reply.status;
        EXPECT_EQ(kind, c.kind) << c.reply.status;
        EXPECT_EQ(text, c.text) << c.reply.status;
        // The streamed call gets the same replies and must report the same kind and text, so
        // callers can treat both ways of asking alike.
        QString answer;
        EXPECT_FALSE(AiChatStream(context, QStringLiteral("q"), nullptr, nullptr, answer, &text, &kind))
            << c.reply.status;
        EXPECT_EQ(kind, c.kind) << "stream " << c.reply.status;
        EXPECT_EQ(text, c.text) << "stream " << c.reply.status;
    }
    EXPECT_EQ(context.lastErrorMessage, QString());  // the last reply had no message
    // Besides filling the output arguments, a failed call leaves the service's own error code and
    // message in the context, where they replace those of the call before.
    service.Set("POST", kChatPath, Json(500, R"({"error":"boom","message":"Model down."})"));
    AiReplyPayload payload;
    AiChat(context, QStringLiteral("q"), nullptr, payload, &text, &kind);
    EXPECT_EQ(context.lastErrorCode, QStringLiteral("boom"));
    EXPECT_EQ(context.lastErrorMessage, QStringLiteral("Model down."));
}

TEST_F(AiRequests, AnAnswerThatCannotBeReadIsAnErrorNeverAnEmptyAnswer) {
    const QString unreadable = QStringLiteral("The AI service's answer could not be read. Please try again.");
    Reply cutOff = Json(200, R"({"reply":"A long answer that never arrives whole"})");
    // The body ends before the JSON is complete. Unlike the broken JSON below, this is a failure
    // of the connection, so it must give the network kind and not the text for an unreadable
    // answer.
    cutOff.truncateAfter = 12;
    struct Case {
        const char* name;
        Reply reply;
        int kind;
        QString text;
    };
    // Status 200 alone is not success: the reply member must exist, be a text and not be empty. If
    // it is missing but the service sent a message, that message is shown in place of the general
    // text.
    const Case cases[] = {
        {"not JSON", Json(200, "<html>"), kCloudServerError, unreadable},
        {"broken JSON", Json(200, R"({"reply":"Hi)"), kCloudServerError, unreadable},
        {"no reply member", Json(200, R"({"answer":"Hi"})"), kCloudServerError, unreadable},
        {"reply not a text", Json(200, R"({"reply":7})"), kCloudServerError, unreadable},
        {"empty reply", Json(200, R"({"reply":""})"), kCloudServerError, unreadable},
        {"the service's words", Json(200, R"({"message":"Your quota is spent."})"), kCloudServerError,
         QStringLiteral("Your quota is spent.")},
        {"cut-off body", cutOff, kCloudNetwork, CloudErrorMessage(kCloudNetwork)},
    };
    for (const Case& c : cases) {
        service.Set("POST", kChatPath, c.reply);
        AiReplyPayload payload;
        EXPECT_FALSE(AiChat(context, QStringLiteral("q"), nullptr, payload, &text, &kind)) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(text, c.text) << c.name;
        // A failed call must leave no content behind that a caller could show as an answer.
        EXPECT_TRUE(payload.content.isEmpty()) << c.name;
    }
}

// Stop while the service holds the connection open and says nothing: the request ends at once
// instead of waiting out the stream's time-out of eleven minutes.
TEST_F(AiRequests, StopEndsAStreamedChatWhileTheServiceIsSilent) {
    struct StoppableSink : IAiStreamSink {
        void OnText(const QString&) override {}
        int IsCancelled() override { return stopped ? 1 : 0; }
        void OnReset() override {}
        // Atomic because the user thread sets it while the request reads it through IsCancelled.
        std::atomic<bool> stopped{false};
    };
    pelcaro_test::SilentService silent;
    context.baseUrl = QString::fromStdString(silent.BaseUrl()) + QStringLiteral("/api/v1");
    StoppableSink sink;
    // Plays the user who presses Stop. It waits for the connection to be accepted, so the stop
    // reaches an exchange that is really under way and not one that has yet to begin.
    std::thread user([&] {
        if (!pelcaro_test::WaitUntil([&] { return silent.Accepted() > 0; }, kServicePatience))
            ADD_FAILURE() << "the silent service never accepted the streamed chat";
        // Set even when the wait has failed, so the request below still ends and the test reports
        // a failure instead of hanging.
        sink.stopped = true;
    });
    const auto start = std::chrono::steady_clock::now();
    QString answer;
    EXPECT_FALSE(AiChatStream(context, QStringLiteral("q"), nullptr, &sink, answer, &text, &kind));
    const auto waited = std::chrono::steady_clock::now() - start;
    // Joined before the results are checked: the thread uses the local sink and service, and
    // destroying a std::thread that is still joinable ends the program. The check before it is an
    // EXPECT, which does not leave the function early.
    user.join();
    EXPECT_EQ(kind, kCloudCancelled);
    EXPECT_TRUE(answer.isEmpty());
    EXPECT_LT(waited, std::chrono::seconds(10)) << "the request waited for the silent service";
}

// A worker whose owner goes (a closed window) ends every exchange it has under way.
TEST_F(AiRequests, AThreadAbortScopeEndsEveryExchangeOnASilentService) {
    pelcaro_test::SilentService silent;
    context.baseUrl = QString::fromStdString(silent.BaseUrl()) + QStringLiteral("/api/v1");
    std::atomic<bool> ownerGone{false};
    std::thread owner([&] {
        if (!pelcaro_test::WaitUntil([&] { return silent.Accepted() > 0; }, kServicePatience))
            ADD_FAILURE() << "the silent service never accepted the chat";
        ownerGone = true;
    });
    // AiChat gets no sink or other means to cancel, so this scope alone must end it. It stays in
    // force until the end of the test and therefore covers the second exchange as well.
    const ThreadAbortScope abortWhenGone([&] { return ownerGone.load(); });
    AiReplyPayload payload;
    EXPECT_FALSE(AiChat(context, QStringLiteral("q"), nullptr, payload, &text, &kind));
    EXPECT_EQ(kind, kCloudCancelled);
    std::string response;
    ApiError error;
    // A request of the other client, ApiClient, under the same scope. ownerGone is already true
    // once the chat was cancelled, so this one starts with its owner gone and must fail without
    // waiting for the silent service.
    const RequestContext rest{QString::fromStdString(silent.BaseUrl()), {}, {}, {}, 0};
    EXPECT_FALSE(ApiClient::Request(rest, QStringLiteral("GET"), QStringLiteral("/client/plugins"), nullptr, false,
                                    response, &error, nullptr, 600000));
    owner.join();
}

// An address in plain http to another computer is never contacted, and the user learns why.
TEST_F(AiRequests, APlainHttpAddressOfAnotherComputerIsRefusedAsSuch) {
    context.baseUrl = QStringLiteral("http://ai.example.com/api/v1");
    AiReplyPayload payload;
    EXPECT_FALSE(AiChat(context, QStringLiteral("q"), nullptr, payload, &text, &kind));
    // The refusal has a kind of its own, so the user is told to correct the address and does not
    // take it for a network fault. The plain and the streamed call must agree on it.
    EXPECT_EQ(kind, kCloudInsecureAddress);
    EXPECT_EQ(text, QStringLiteral("The service address must use https: plain http is allowed only to this computer."));
    QString answer;
    EXPECT_FALSE(AiChatStream(context, QStringLiteral("q"), nullptr, nullptr, answer, &text, &kind));
    EXPECT_EQ(kind, kCloudInsecureAddress);
    EXPECT_EQ(text, QStringLiteral("The service address must use https: plain http is allowed only to this computer."));
}

TEST_F(AiRequests, StreamedChatOutcomes) {
    struct Case {
        const char* name;
        EventStream stream;
        bool ok;
        int kind;
        QString answer;
    };
    // Only a done event makes a stream complete. "Hel" and "lo" followed by done give "Hello",
    // with either line ending between events. A stream that simply ends, drops or reports an
    // interruption is broken but keeps the text received so far. An error event is a server error
    // and here leaves no text.
    const Case cases[] = {
        {"finished",
         {{"data: {\"t\":\"Hel\"}\n\n", "data: {\"t\":\"lo\"}\r\n\r\n", "data: {\"done\":true}\n\n"}},
         true,
         0,
         "Hello"},
        {"ends without done", {{"data: {\"t\":\"Hel\"}\n\n"}}, false, kCloudStreamBroken, "Hel"},
        {"dropped after fragments",
         {{"data: {\"t\":\"Par\"}\n\n", "data: {\"t\":\"tial\"}\n\n"}, {}, true},
         false,
         kCloudStreamBroken,
         "Partial"},
        {"interrupted",
         {{"data: {\"t\":\"x\"}\n\n", "data: {\"interrupted\":true}\n\n"}},
         false,
         kCloudStreamBroken,
         "x"},
        {"error event", {{"data: {\"error\":\"quota_spent\"}\n\n"}}, false, kCloudServerError, ""},
    };
    for (const Case& c : cases) {
        service.Events("POST", kChatPath, c.stream);
        FragmentSink sink;
        QString answer;
        EXPECT_EQ(AiChatStream(context, QStringLiteral("q"), nullptr, &sink, answer, &text, &kind), c.ok) << c.name;
        EXPECT_EQ(kind, c.kind) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
        // The sink and the returned answer must hold the same text, also after a failure, so that
        // what the user saw arriving is what the caller keeps.
        EXPECT_EQ(sink.shown, c.answer) << c.name;
        // A broken stream gives no message: a caller has to go by the kind and word the notice
        // itself.
        if (c.kind == kCloudStreamBroken) {
            EXPECT_TRUE(text.isEmpty()) << c.name;
        }
    }
    // The last request stands for all five, since every case sends the same question. Only the
    // Accept header tells it from a plain chat; the body has the same form.
    const auto sent = service.RequestsTo(kChatPath).back();
    EXPECT_EQ(sent.Header("Accept"), "text/event-stream");
    EXPECT_EQ(sent.body, "{\"history\":[],\"message\":\"q\"}\n");
}

TEST_F(AiRequests, StreamedChatTakesAPlainJsonAnswer) {
    // The service may answer a streaming request with one ordinary JSON reply. It is then taken
    // whole, and success needs no done event. The sink may be null, as here.
    service.Set("POST", kChatPath, Json(200, R"({"reply":"Whole answer"})"));
    QString answer;
    EXPECT_TRUE(AiChatStream(context, QStringLiteral("q"), nullptr, nullptr, answer, &text, &kind));
    EXPECT_EQ(answer, QStringLiteral("Whole answer"));
}

TEST_F(AiRequests, CommandsReadTheIntentSteps) {
    // Three entries give two steps. The bare 7 is not an object and is skipped, while the object
    // with an empty operation is kept.
    service.Set("POST", kCommandsPath, Json(200, R"({"intent":{"raw":"rotate","summary":"Rotate pages","steps":[
        {"operation":"rotate","dispatch":"r90","scope":{"start_page":2,"end_page":4,"odd_even":"odd"},"params":{"angle":90}},
        7,
        {"operation":"","scope":{"start_page":"3"}}]}})"));
    AiCommandsResult result;
    std::string replyText;
    ASSERT_TRUE(AiRunCommands(context, QStringLiteral("rotate"), 0, result, &text, &kind, &replyText));
    EXPECT_EQ(result.raw, QStringLiteral("rotate"));
    EXPECT_EQ(result.summary, QStringLiteral("Rotate pages"));
    ASSERT_EQ(result.steps.size(), 2u);
    EXPECT_EQ(result.steps[0].operation, QStringLiteral("rotate"));
    EXPECT_EQ(result.steps[0].subCode, QStringLiteral("r90"));
    EXPECT_EQ(result.steps[0].startPage, 2);
    EXPECT_EQ(result.steps[0].endPage, 4);
    EXPECT_EQ(result.steps[0].pageRange, QStringLiteral("odd"));
    EXPECT_EQ(result.steps[0].params["angle"].asInt(), 90);
    // The page arrives as the text "3" and not as a number, so it counts as not given and becomes
    // -1. The missing odd_even likewise becomes "all".
    EXPECT_EQ(result.steps[1].startPage, -1);
    EXPECT_EQ(result.steps[1].pageRange, QStringLiteral("all"));
    // The optional last argument hands back the service's reply as JSON text, which must still
    // parse and hold the intent.
    Json::Value parsed;
    EXPECT_TRUE(ParseJsonText(replyText, parsed) && parsed["intent"].isObject());
    // A page count of 0 means that there is none to tell, so the member is left out of the body.
    // The next call passes 5 and does send it.
    EXPECT_EQ(service.RequestsTo(kCommandsPath).at(0).body, "{\"text\":\"rotate\"}\n");

    AiRunCommands(context, QStringLiteral("rotate"), 5, result, &text, &kind);
    EXPECT_EQ(service.RequestsTo(kCommandsPath).at(1).body, "{\"pageCount\":5,\"text\":\"rotate\"}\n");

    // Steps that are not a list count as no steps, and the call still succeeds. As result is
    // reused, the empty list also shows that the steps of an earlier call are cleared.
    service.Set("POST", kCommandsPath, Json(200, R"({"intent":{"steps":{}}})"));
    EXPECT_TRUE(AiRunCommands(context, QStringLiteral("x"), 0, result, &text, &kind));
    EXPECT_TRUE(result.steps.empty());

    // An intent that is not an object cannot be used at all, so despite status 200 the call fails,
    // with a text of its own for commands.
    service.Set("POST", kCommandsPath, Json(200, R"({"intent":"rotate"})"));
    EXPECT_FALSE(AiRunCommands(context, QStringLiteral("x"), 0, result, &text, &kind));
    EXPECT_EQ(kind, kCloudServerError);
    EXPECT_EQ(text, QStringLiteral("The model call failed. Please try again later."));
}

}  // namespace
