// The request object of the conversion and AI requests: JSON sends, server-sent events with
// idle ticks, a broken stream, and a cancelled download into a file.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "IPDF_Progress.h"
#include "cloud/CloudErrors.h"
#include "cloud/HttpRequest.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "support/wait_until.h"

namespace {

using namespace cloud;
using pelcaro_test::EventStream;
using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

// What Collect gathers during one read. A negative stopAfterTicks sets no limit, so a plain
// Collected reads until the body ends.
struct Collected {
    std::string text;
    int ticks = 0;
    int stopAfterTicks = -1;
};

// A null data pointer is an idle tick, not a chunk. The return value steers the read: nonzero asks
// for more and zero ends it. With stopAfterTicks at 1, the first tick raises ticks to 1, 1 < 1 is
// false, and the read stops there. A chunk with data never stops it.
int Collect(const char* data, size_t count, void* context) {
    auto* c = static_cast<Collected*>(context);
    if (!data) {
        ++c->ticks;
        return c->stopAfterTicks < 0 || c->ticks < c->stopAfterTicks;
    }
    c->text.append(data, count);
    return 1;
}

// GoogleTest builds a new fixture object for each test, so the replies set on the service and the
// requests it recorded belong to one test alone.
class Request : public testing::Test {
protected:
    QString Url(const char* path) const { return QString::fromStdString(service.BaseUrl() + path); }
    LoopbackService service;
};

TEST_F(Request, JsonSendCarriesItsHeadersAndToken) {
    service.Set("POST", "/ai/chat", Reply{200, "application/json", "{\"ok\":1}"});
    HttpRequest request;
    QString message;
    int kind = -1;
    ASSERT_TRUE(request.Open(Url("/ai/chat"), QStringLiteral("POST"), 5000, QStringLiteral("T"), &message, &kind));
    // This Authorization line competes with the token "T" given to Open. The service must see
    // "Bearer T" below, so the token wins while the harmless X-Trace header passes through.
    ASSERT_TRUE(request.AddHeaders(QStringLiteral("X-Trace: 1\r\nAuthorization: Other\r\n")));
    // The last argument ends up as the Accept header. The Content-Type checked below is not passed
    // in anywhere here, so SendJson has to supply it.
    ASSERT_TRUE(request.SendJson("{\"q\":1}\n", &message, &kind, QStringLiteral("text/event-stream")));
    int status = 0;
    ASSERT_TRUE(request.ReadStatus(status, &message, &kind));
    EXPECT_EQ(status, 200);
    std::string body;
    request.ReadBody(body);
    EXPECT_EQ(body, "{\"ok\":1}");
    // If no request arrived, at(0) throws and GoogleTest reports a failure, where indexing with
    // [0] would read past the end.
    const auto r = service.RequestsTo("/ai/chat").at(0);
    EXPECT_EQ(r.Header("Authorization"), "Bearer T");
    EXPECT_EQ(r.Header("X-Trace"), "1");
    EXPECT_EQ(r.Header("Accept"), "text/event-stream");
    EXPECT_EQ(r.Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(r.body, "{\"q\":1}\n");
}

TEST_F(Request, BadUrlsFailBeforeAnythingIsSent) {
    HttpRequest request;
    QString message;
    int kind = 0;
    // The first address has no scheme at all, the second has a well-formed one that is not http.
    // Both must end in the same kind and message.
    for (const char* url : {"nohost", "ftp://127.0.0.1/x"}) {
        EXPECT_FALSE(request.Open(QString::fromLatin1(url), QStringLiteral("GET"), 1000, {}, &message, &kind)) << url;
        EXPECT_EQ(kind, kCloudFailed);
        EXPECT_EQ(message, QStringLiteral("bad url"));
    }
    // Plain http to another computer is refused as such, so the user learns it must use https.
    EXPECT_FALSE(
        request.Open(QStringLiteral("http://example.com/x"), QStringLiteral("GET"), 1000, {}, &message, &kind));
    EXPECT_EQ(kind, kCloudInsecureAddress);
}

TEST_F(Request, EventsArriveWithIdleTicksBetween) {
    // The 1200 ms pauses between the events are what make room for idle ticks.
    service.Events("POST", "/ai/stream",
                   EventStream{{"data: {\"a\":1}\n\n", "data: {\"b\":2}\n\n", "event: done\ndata: {}\n\n"},
                               std::chrono::milliseconds(1200)});
    HttpRequest request;
    QString message;
    int kind = 0;
    ASSERT_TRUE(request.Open(Url("/ai/stream"), QStringLiteral("POST"), 10000, {}, &message, &kind));
    ASSERT_TRUE(request.SendJson("{}", &message, &kind, QStringLiteral("text/event-stream")));
    int status = 0;
    ASSERT_TRUE(request.ReadStatus(status, &message, &kind));
    Collected collected;
    ASSERT_TRUE(request.ReadBodyChunks(&Collect, &collected, &message, &kind));
    // Ticks add nothing to the text: the three events come out joined byte for byte.
    EXPECT_EQ(collected.text, "data: {\"a\":1}\n\ndata: {\"b\":2}\n\nevent: done\ndata: {}\n\n");
    // Only a lower bound is checked, because the exact number of ticks depends on timing.
    EXPECT_GE(collected.ticks, 3);
}

TEST_F(Request, StoppingOnATickEndsTheReadAndABrokenStreamIsKindEight) {
    // The 3000 ms pause leaves the stream quiet after the first event, long enough for a tick to
    // arrive before the second.
    service.Events("GET", "/silent", EventStream{{"data: 1\n\n", "data: 2\n\n"}, std::chrono::milliseconds(3000)});
    HttpRequest request;
    QString message;
    int kind = 0;
    int status = 0;
    ASSERT_TRUE(request.Open(Url("/silent"), QStringLiteral("GET"), 10000, {}, &message, &kind));
    ASSERT_TRUE(request.Send(&message, &kind));
    ASSERT_TRUE(request.ReadStatus(status, &message, &kind));
    Collected stop;
    stop.stopAfterTicks = 1;
    // A read that the callback ends still answers true. False is for a read that failed, as with
    // the broken stream below.
    EXPECT_TRUE(request.ReadBodyChunks(&Collect, &stop, &message, &kind));
    // Exactly one tick: once Collect has returned zero it must not be called again.
    EXPECT_EQ(stop.ticks, 1);

    // The last event and the broken connection arrive together while nobody reads: both are
    // waiting when the read starts, and the event still comes out before the failure.
    service.Events("GET", "/broken", EventStream{{"data: 1\n\n"}, std::chrono::milliseconds(200), true});
    HttpRequest broken;
    ASSERT_TRUE(broken.Open(Url("/broken"), QStringLiteral("GET"), 10000, {}, &message, &kind));
    ASSERT_TRUE(broken.Send(&message, &kind));
    ASSERT_TRUE(broken.ReadStatus(status, &message, &kind));
    ASSERT_TRUE(
        pelcaro_test::WaitUntil([&] { return service.ConnectionsClosedByService() > 0; }, std::chrono::seconds(10)))
        << "the service never closed the broken stream";
    // The wait above accepts any count over zero. Here it must be exactly one, so the /silent
    // connection, which the client stopped reading, may not add to it.
    ASSERT_EQ(service.ConnectionsClosedByService(), 1);
    Collected partial;
    EXPECT_FALSE(broken.ReadBodyChunks(&Collect, &partial, &message, &kind));
    EXPECT_EQ(kind, kCloudStreamBroken);
    // The text received before the break stays with the caller even though the read as a whole
    // failed.
    EXPECT_EQ(partial.text, "data: 1\n\n");
}

// A progress object that says "cancelled" from the first time it is asked, so the download stops
// at the first point where ReadBodyToFile checks.
class StopAtOnce : public IPDF_Progress {
public:
    int IsCancelled() override { return 1; }
    void SetRange(float, float) override {}
    void SetPos(float) override {}
};

TEST_F(Request, CancelledFileReadLeavesNoFile) {
    // At 65536 bytes a piece, 200000 bytes make three full pieces and a last one of 3392, so the
    // cancel meets a body that comes in several parts.
    Reply file{200, "application/pdf", std::string(200000, 'f')};
    file.pieceSize = 65536;
    service.Set("GET", "/result", file);
    const auto folder = pelcaro_test::NewTempFolder("request-file");
    HttpRequest request;
    // Starts out non-empty so that the isEmpty check at the end proves the text was cleared, not
    // merely never touched.
    QString message = QStringLiteral("x");
    int kind = 0;
    int status = 0;
    ASSERT_TRUE(request.Open(Url("/result"), QStringLiteral("GET"), 5000, {}, &message, &kind));
    ASSERT_TRUE(request.Send(&message, &kind));
    ASSERT_TRUE(request.ReadStatus(status, &message, &kind));
    StopAtOnce stop;
    EXPECT_FALSE(request.ReadBodyToFile(QString::fromStdString((folder / "out.pdf").string()), &stop, &message, &kind));
    EXPECT_EQ(kind, kCloudCancelled);
    EXPECT_TRUE(message.isEmpty());
    // The folder was made for this test, so an empty one rules out both out.pdf and a partial file
    // under some other name.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
