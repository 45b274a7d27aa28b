// Workspace sessions and the AI service's shared context against a loopback service: the
// upload form, the list and history readers, a forgotten session, and streamed posts.
#include <gtest/gtest.h>

#include "cloud/AiService.h"
#include "cloud/CloudErrors.h"
#include "cloud/MultipartUpload.h"
#include "cloud/WorkspaceSessions.h"
#include "ai_service_fixture.h"
#include "support/loopback_service.h"
#include "support/test_env.h"

namespace {

using namespace cloud;
using pelcaro_test::EventStream;
using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

// Runs the workspace session calls against a loopback service: create a session by uploading a
// PDF, list sessions, read or delete one, and post messages with a plain or a streamed answer.
// Each test sets the reply for a path, makes the call, and checks the outputs, the error kind and
// text, and what the service received. The session id is part of the request path, so malformed
// ids are refused before anything is sent. The last test also goes through the AiService class,
// which gets its address and token from a callback and keeps the last error code.
constexpr char kSessions[] = "/api/v1/workspace/sessions";

// The document name contains a space, so the form tests also show that it arrives unchanged as
// file name and as session name.
class WorkspaceSessions : public AiServiceFixture {
protected:
    WorkspaceSessions() : AiServiceFixture("Guide book.pdf", "%PDF-1.7 guide") {}
};

TEST_F(WorkspaceSessions, CreateUploadsTheDocumentAsAForm) {
    // The page count is a fraction on purpose: 12.9 is cut to 12, not rounded to 13.
    service.Set("POST", kSessions, Json(201, R"({"session":{"id":"s_1"},"pages":12.9})"));
    QString id;
    int pages = -1;
    ASSERT_TRUE(CreateWorkspaceSession(context, pdf, QString(), id, &pages, &text, &kind, nullptr));
    EXPECT_EQ(id, QStringLiteral("s_1"));
    EXPECT_EQ(pages, 12);
    // The page count output is optional, and null is passed for it here. A given name replaces the
    // file name that the first call fell back to.
    ASSERT_TRUE(CreateWorkspaceSession(context, pdf, QStringLiteral("Shown name"), id, nullptr, &text, &kind, nullptr));
    const auto sent = service.RequestsTo(kSessions);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Header("Content-Type"), "multipart/form-data; boundary=----PelcaroAiSessionBoundary5Kd9");
    EXPECT_EQ(sent[0].formFields.at("name"), "Guide book.pdf");
    EXPECT_EQ(sent[1].formFields.at("name"), "Shown name");
    EXPECT_EQ(sent[0].fileName, "Guide book.pdf");
    EXPECT_EQ(sent[0].fileContentType, "application/pdf");
    EXPECT_EQ(sent[0].formFields.at("file"), "%PDF-1.7 guide");
    EXPECT_EQ(sent[0].Header("Authorization"), "Bearer tok-a");
}

TEST_F(WorkspaceSessions, CreateRefusals) {
    struct Case {
        Reply reply;
        int kind;
        QString text;
    };
    // Creation needs a 201 and a session id; either one alone is a server error. A 400 with
    // invalid_request is reported as a file too large, with its own wording in place of the
    // service's "x", while a 401 keeps the general text for its kind.
    const Case cases[] = {
        {Json(201, R"({"pages":3})"), kCloudServerError, CloudErrorMessage(kCloudServerError)},
        {Json(200, R"({"session":{"id":"s"}})"), kCloudServerError, CloudErrorMessage(kCloudServerError)},
        {Json(400, R"({"error":"invalid_request","message":"x"})"), kCloudTooLarge,
         "Upload failed. The file may be too large for the server, or the connection dropped."},
        {Json(401, R"({"error":"unauthorized"})"), kCloudUnauthorized, CloudErrorMessage(kCloudUnauthorized)},
    };
    for (const Case& c : cases) {
        service.Set("POST", kSessions, c.reply);
        QString id;
        EXPECT_FALSE(CreateWorkspaceSession(context, pdf, {}, id, nullptr, &text, &kind, nullptr)) << c.reply.body;
        EXPECT_EQ(kind, c.kind) << c.reply.body;
        EXPECT_EQ(text, c.text) << c.reply.body;
    }
    const size_t sent = service.Requests().size();
    QString id;
    // The local file does not exist, so the call fails before a request is made and the count
    // stays the same.
    EXPECT_FALSE(CreateWorkspaceSession(context, QString::fromStdString((folder / "none.pdf").string()), {}, id,
                                        nullptr, &text, &kind, nullptr));
    EXPECT_EQ(kind, kCloudFailed);
    EXPECT_EQ(service.Requests().size(), sent);
}

TEST_F(WorkspaceSessions, ListReadsEntries) {
    // The sizes cover a number given as a string, a negative one, a missing one and one beyond 32
    // bits. The entry without an id is there to be skipped.
    service.Set("GET", kSessions, Json(200, R"({"sessions":[
        {"id":"a","name":"A","created_at":"t1","updated_at":"t2","doc":{"name":"a.pdf","size_bytes":"1048576"}},
        {"name":"no id"},
        {"id":"b","doc":{"size_bytes":-5}},
        {"id":"c"},
        {"id":"d","doc":{"size_bytes":6000000000}}]})"));
    std::vector<WorkspaceSessionInfo> sessions;
    ASSERT_TRUE(ListWorkspaceSessions(context, sessions, &text, &kind));
    // Five entries come in and four remain, so the indexes shift: sessions[1] is "b" and
    // sessions[3] is "d".
    ASSERT_EQ(sessions.size(), 4u);
    EXPECT_EQ(sessions[0].documentName, QStringLiteral("a.pdf"));
    EXPECT_EQ(sessions[0].documentSize, 1048576);
    EXPECT_EQ(sessions[0].createdAt, QStringLiteral("t1"));
    // A negative size is passed on as it came, so code that shows sizes has to expect one.
    EXPECT_EQ(sessions[1].documentSize, -5);
    EXPECT_TRUE(sessions[2].documentName.isEmpty());
    EXPECT_EQ(sessions[2].documentSize, 0);
    EXPECT_EQ(sessions[3].documentSize, 6000000000LL);
    EXPECT_EQ(service.RequestsTo(kSessions).at(0).Header("Accept"), "application/json");
}

TEST_F(WorkspaceSessions, HistoryAndDelete) {
    service.Set("GET", "/api/v1/workspace/sessions/s_9", Json(200, R"({"messages":[
        {"role":"user","kind":"chat","content":"Q"},
        {"role":"assistant","kind":"chat","content":"A","payload":{"sources":[{"page":2},{"page":"3"},4,{"page":7}]}}]})"));
    std::vector<SessionMessage> messages;
    ASSERT_TRUE(GetWorkspaceSession(context, QStringLiteral("s_9"), messages, &text, &kind));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].sourcePages.empty());
    // Of the four sources, the page given as a string and the bare number 4 are skipped, which
    // leaves 2 and 7 in their order.
    EXPECT_EQ(messages[1].sourcePages, (std::vector<int>{2, 7}));

    service.Set("DELETE", "/api/v1/workspace/sessions/s_9", Json(200, "{}"));
    EXPECT_TRUE(DeleteWorkspaceSession(context, QStringLiteral("s_9"), &text, &kind));
    EXPECT_EQ(service.RequestsTo("/api/v1/workspace/sessions/s_9").back().method, "DELETE");

    const size_t sent = service.Requests().size();
    // A path step, a slash, a space and an empty id would each change or break the request path.
    // Both calls refuse them, and the request count after the loop proves that nothing was sent.
    for (const char* id : {"../x", "a/b", "s 9", ""}) {
        EXPECT_FALSE(DeleteWorkspaceSession(context, QString::fromUtf8(id), &text, &kind)) << id;
        EXPECT_FALSE(GetWorkspaceSession(context, QString::fromUtf8(id), messages, &text, &kind)) << id;
    }
    EXPECT_EQ(service.Requests().size(), sent);
}

TEST_F(WorkspaceSessions, PostReadsTheAssistantAndTheForgottenSession) {
    constexpr char kMessages[] = "/api/v1/workspace/sessions/s_2/messages";
    service.Set("POST", kMessages, Json(200, R"({"assistant":{"content":"Sum","payload":{"sources":[{"page":1}]}}})"));
    AiReplyPayload payload;
    ASSERT_TRUE(PostSessionMessage(context, QStringLiteral("s_2"), QStringLiteral("summary"), QStringLiteral("go"), {},
                                   payload, &text, &kind));
    // The reply names no kind, so the payload takes the one that was asked for.
    EXPECT_EQ(payload.kind, QStringLiteral("summary"));
    EXPECT_EQ(payload.content, QStringLiteral("Sum"));
    EXPECT_EQ(payload.sourcePages, (std::vector<int>{1}));
    // With an empty language the target_lang member is left out of the body; the second post
    // below, with "fr", includes it.
    EXPECT_EQ(service.RequestsTo(kMessages).at(0).body, "{\"content\":\"go\",\"kind\":\"summary\"}\n");

    service.Set("POST", kMessages, Json(404, R"({"error":"not_found","message":"Gone"})"));
    EXPECT_FALSE(PostSessionMessage(context, QStringLiteral("s_2"), QStringLiteral("chat"), QStringLiteral("q"),
                                    QStringLiteral("fr"), payload, &text, &kind));
    EXPECT_EQ(kind, kCloudNotReady);
    // A 404 means here that the service no longer knows the session. The text stays empty, even
    // though the reply had a message, so callers must go by the kind.
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(service.RequestsTo(kMessages).at(1).body,
              "{\"content\":\"q\",\"kind\":\"chat\",\"target_lang\":\"fr\"}\n");

    // Without a session id the call fails at once, with a text that asks the user to open a
    // document first.
    EXPECT_FALSE(PostSessionMessage(context, QString(), QStringLiteral("chat"), {}, {}, payload, &text, &kind));
    EXPECT_EQ(kind, kCloudFailed);
    EXPECT_EQ(text, QStringLiteral("This mode works on a PDF \u2014 open a document first."));
}

TEST_F(WorkspaceSessions, StreamedPostOutcomes) {
    constexpr char kMessages[] = "/api/v1/workspace/sessions/s_3/messages";
    AiReplyPayload payload;
    // The text pieces are joined in order, "Par" and "ts" to "Parts". The closing event has no
    // assistant object, so the joined text and the requested kind make up the payload.
    service.Events("POST", kMessages,
                   EventStream{{"data: {\"t\":\"Par\"}\n\n", "data: {\"t\":\"ts\"}\n\n", "data: {\"done\":true}\n\n"}});
    ASSERT_TRUE(PostSessionMessageStream(context, QStringLiteral("s_3"), QStringLiteral("chat"), QStringLiteral("q"),
                                         nullptr, payload, &text, &kind));
    EXPECT_EQ(payload.kind, QStringLiteral("chat"));
    EXPECT_EQ(payload.content, QStringLiteral("Parts"));

    service.Events(
        "POST", kMessages,
        EventStream{
            {"data: {\"t\":\"x\"}\n\n",
             "data: "
             "{\"done\":true,\"assistant\":{\"kind\":\"mindmap\",\"payload\":{\"tree\":{\"root\":\"R\"}}}}\n\n"}});
    // When the closing event does carry an assistant object, that object decides: the kind becomes
    // "mindmap" and the content is the tree root "R", without the streamed "x".
    ASSERT_TRUE(PostSessionMessageStream(context, QStringLiteral("s_3"), QStringLiteral("chat"), QStringLiteral("q"),
                                         nullptr, payload, &text, &kind));
    EXPECT_EQ(payload.kind, QStringLiteral("mindmap"));
    EXPECT_EQ(payload.content, QStringLiteral("R"));

    // The stream ends without a done event. The call fails, but the text received so far stays in
    // the payload, so a caller can still show it. It is "half" alone, so the earlier "R" was
    // cleared from the reused payload.
    service.Events("POST", kMessages, EventStream{{"data: {\"t\":\"half\"}\n\n"}, {}, true});
    EXPECT_FALSE(PostSessionMessageStream(context, QStringLiteral("s_3"), QStringLiteral("chat"), QStringLiteral("q"),
                                          nullptr, payload, &text, &kind));
    EXPECT_EQ(kind, kCloudStreamBroken);
    EXPECT_EQ(payload.content, QStringLiteral("half"));

    // The status alone decides here: a 404 is reported as not ready even with an unknown error
    // word in the body.
    service.Set("POST", kMessages, Json(404, R"({"error":"whatever"})"));
    EXPECT_FALSE(PostSessionMessageStream(context, QStringLiteral("s_3"), QStringLiteral("chat"), QStringLiteral("q"),
                                          nullptr, payload, &text, &kind));
    EXPECT_EQ(kind, kCloudNotReady);
    EXPECT_EQ(service.RequestsTo(kMessages).back().Header("Accept"), "text/event-stream");
}

// The refusal of an earlier upload is no reason for a later one: an upload that never reached
// the service is a network failure, not a file too large.
TEST_F(WorkspaceSessions, AnEarlierRefusalDoesNotWordALaterFailure) {
    // The callback reads the address and token from the fixture. Capturing this is fine because
    // the fixture outlives the local service object.
    AiService ai([this] {
        ApiEndpoint endpoint;
        endpoint.url = context.baseUrl;
        endpoint.token = context.token;
        return endpoint;
    });
    service.Set("POST", kSessions, Json(400, R"({"error":"invalid_request"})"));
    QString id;
    EXPECT_FALSE(ai.CreateWorkspaceSession(pdf, {}, id, nullptr, &text, &kind, nullptr));
    EXPECT_EQ(kind, kCloudTooLarge);
    EXPECT_EQ(ai.LastError().lastErrorCode, QStringLiteral("invalid_request"));

    std::string closedBase;
    {
        // The service lives just for this block. Its address is copied out before it is destroyed,
        // which leaves an address where nothing should be listening any more.
        LoopbackService gone;
        closedBase = gone.BaseUrl();
    }
    AiServiceContext stale = context;
    stale.baseUrl = QString::fromStdString(closedBase) + QStringLiteral("/api/v1");
    // Plants the code of an earlier refusal in the copied context. If the upload did not drop it
    // before starting, the failed connection would be reported as kCloudTooLarge.
    stale.lastErrorCode = QStringLiteral("invalid_request");
    EXPECT_FALSE(CreateWorkspaceSession(stale, pdf, {}, id, nullptr, &text, &kind, nullptr));
    EXPECT_EQ(kind, kCloudNetwork);
}

}  // namespace
