// The plain transport against loopback services: what goes on the wire, what is refused
// before anything is sent, and what a failed or cancelled download leaves behind.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "IPDF_Progress.h"
#include "cloud/HttpTransport.h"
#include "silent_service.h"
#include "support/loopback_service.h"
#include "support/test_env.h"

namespace {

using namespace cloud;
using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

// Records the percentages and asks to stop once it has seen stopAfter of them.
class RecordingProgress : public IPDF_Progress {
public:
    // The default of -1 means that it does not ask to stop, so the same class serves both the
    // plain and the cancelled transfers.
    explicit RecordingProgress(int stopAfter = -1) : stopAfter_(stopAfter) {}
    // The answer follows from the number of positions recorded so far: with stopAfter 1 it turns
    // true right after the first SetPos. The cast keeps the comparison between signed numbers.
    int IsCancelled() override { return stopAfter_ >= 0 && static_cast<int>(positions.size()) >= stopAfter_; }
    void SetRange(float, float) override {}
    void SetPos(float position) override { positions.push_back(position); }
    std::vector<float> positions;

private:
    int stopAfter_;
};

// Gives one "name=content" entry per file, so comparing two listings reveals an added, removed or
// changed file. The sort is needed because a directory iterator promises no order.
std::vector<std::string> FolderListing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string() + "=" + pelcaro_test::ReadFile(entry.path()));
    std::sort(names.begin(), names.end());
    return names;
}

// GoogleTest builds a new fixture for each test, so replies and recorded requests do not carry
// over from one test to the next.
class Transport : public testing::Test {
protected:
    std::string Url(const std::string& path) const { return service.BaseUrl() + path; }
    LoopbackService service;
};

TEST_F(Transport, MultipartEscapesNamesAndSendsFieldsOnlyInTheBody) {
    service.Set("POST", "/upload", Reply{200, "application/json", "{\"object\":\"k\"}"});
    const auto folder = pelcaro_test::NewTempFolder("multipart");
    // The name holds a quote and a carriage return, either of which would break the quoted name in
    // the part's header if sent as it is.
    const auto file = folder / "re\"po\rrt.pdf";
    pelcaro_test::WriteFile(file, "%PDF-1.4 body");
    std::string reply;
    // Field names and values are two lists paired by position: "key" goes with "objects/a" and the
    // name with the line break goes with "v".
    ASSERT_EQ(HttpPostMultipartFile(Url("/upload"), file.string(), {"key", "we\"ird\r\nX-Injected: 1"},
                                    {"objects/a", "v"}, reply, nullptr),
              kHttpOk);
    EXPECT_EQ(reply, "{\"object\":\"k\"}");
    const auto requests = service.RequestsTo("/upload");
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    // Names arrive escaped; the injected header never became one.
    EXPECT_EQ(r.formFields.count("we%22ird%0D%0AX-Injected: 1"), 1u);
    EXPECT_EQ(r.fileName, "re%22po%0Drt.pdf");
    EXPECT_EQ(r.fileContentType, "application/pdf");
    EXPECT_EQ(r.formFields.at("file"), "%PDF-1.4 body");
    EXPECT_EQ(r.formFields.at("key"), "objects/a");
    // The fields belong in the form body alone, so neither name may turn up among the request
    // headers.
    EXPECT_FALSE(r.HasHeader("key"));
    EXPECT_FALSE(r.HasHeader("X-Injected"));
    EXPECT_EQ(r.Header("Content-Type"), "multipart/form-data; boundary=----VktEdt_OCRPOST");
}

TEST_F(Transport, UploadReportsPercentagesAndStopsWhenCancelled) {
    service.Set("POST", "/upload", Reply{200, "application/json", "{}"});
    const auto folder = pelcaro_test::NewTempFolder("upload-progress");
    // Three transfer chunks make the file large enough for a report before the end, which the
    // cancelled upload below relies on.
    pelcaro_test::WriteFile(folder / "big.pdf", std::string(3 * kTransferChunk, 'b'));
    std::string reply;
    RecordingProgress progress;
    ASSERT_EQ(HttpPostMultipartFile(Url("/upload"), (folder / "big.pdf").string(), {}, {}, reply, &progress), kHttpOk);
    ASSERT_FALSE(progress.positions.empty());
    EXPECT_FLOAT_EQ(progress.positions.back(), 100.0f);
    // Positions run from 0 to 100. Had they been fractions of 1, the early ones would fail this
    // check.
    for (float p : progress.positions)
        EXPECT_GT(p, 1.0f);

    // An empty file uploads without error but reports no position at all, so a caller cannot count
    // on a closing 100.
    pelcaro_test::WriteFile(folder / "empty.pdf", "");
    RecordingProgress none;
    ASSERT_EQ(HttpPostMultipartFile(Url("/upload"), (folder / "empty.pdf").string(), {}, {}, reply, &none), kHttpOk);
    EXPECT_TRUE(none.positions.empty());

    service.ClearRequests();
    // Cancels after the first reported position, with most of the file still to go, and the upload
    // then counts as failed.
    RecordingProgress stop(1);
    EXPECT_EQ(HttpPostMultipartFile(Url("/upload"), (folder / "big.pdf").string(), {}, {}, reply, &stop), kHttpFailed);
}

TEST_F(Transport, HeaderLinesWithLineBreaksAndPlainHttpElsewhereAreRefusedUnsent) {
    service.Set("GET", "/j", Reply{200, "application/json", "{}"});
    std::string body;
    // A line break in a header value would start a second header. Both calls refuse it, but with
    // different results: the GET answers kHttpBadUrl and the POST kHttpFailed.
    EXPECT_EQ(HttpGetJson(Url("/j"), {"Authorization: t\r\nX-Injected: 1"}, body, nullptr), kHttpBadUrl);
    EXPECT_EQ(HttpPostJson(Url("/j"), "t\nX-Injected: 1", "{}", body), kHttpFailed);
    // Plain http works for the loopback service in the other tests but is refused for another
    // host, as are a file URL and text that is no URL.
    EXPECT_EQ(HttpGetJson("http://example.com/j", {}, body, nullptr), kHttpBadUrl);
    EXPECT_EQ(HttpGetJson("file:///etc/passwd", {}, body, nullptr), kHttpBadUrl);
    EXPECT_EQ(HttpGetJson("not a url", {}, body, nullptr), kHttpBadUrl);
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(Transport, JsonRepliesAreCappedAndOtherTypesHandNothingOut) {
    service.Set("GET", "/html", Reply{200, "text/html", "<p>hi</p>"});
    service.Set("GET", "/big", Reply{200, "application/json", std::string(kJsonReplyCap + 100, ' ')});
    // Sent chunked, so the reply states no length. The zero byte sits behind 5000 letters, beyond
    // the 4096 bytes that are handed out.
    Reply unsized{200, "application/json", std::string(5000, 'a') + std::string(1, '\0') + "tail"};
    unsized.chunked = true;
    service.Set("GET", "/unsized", unsized);
    service.Set("GET", "/zero", Reply{200, "application/json", std::string("ab\0cd", 5)});
    std::string body = "untouched";
    EXPECT_EQ(HttpGetJson(Url("/html"), {}, body, nullptr), kHttpOk);
    // A reply of another type still returns kHttpOk but leaves the output as it was. Callers
    // should pass an empty string, or they may take old text for the reply.
    EXPECT_EQ(body, "untouched");
    EXPECT_EQ(HttpGetJson(Url("/big"), {}, body, nullptr), kHttpOk);
    // An oversized reply is cut at the cap and still returns kHttpOk, so the result code does not
    // tell that bytes are missing.
    EXPECT_EQ(body.size(), kJsonReplyCap);
    std::string text;
    EXPECT_EQ(HttpGetWithAuth(Url("/unsized"), {}, text, nullptr), kHttpOk);
    EXPECT_EQ(text.size(), 4096u);
    text.clear();
    EXPECT_EQ(HttpGetWithAuth(Url("/zero"), {}, text, nullptr), kHttpOk);
    // The reply has five bytes, but the text ends before the zero byte.
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(HttpGetJson(Url("/missing"), {}, body, nullptr), kHttpFailed);
}

class Download : public Transport {
protected:
    // Puts an older file at the target path and a second one beside it, then records the folder. A
    // failed download must leave both as they were, and a leftover partial file would show up in
    // the listing.
    void SetUp() override {
        folder = pelcaro_test::NewTempFolder("download");
        pelcaro_test::WriteFile(folder / "report.pdf", "the local copy");
        pelcaro_test::WriteFile(folder / "other.txt", "other");
        before = FolderListing(folder);
    }
    std::string Target() const { return (folder / "report.pdf").string(); }
    std::filesystem::path folder;
    std::vector<std::string> before;
};

TEST_F(Download, CompleteBodyReplacesTheTarget) {
    Reply file{200, "application/pdf", std::string(200000, 'n')};
    // Four pieces of 50000 bytes let the progress move more than once before it reaches 100.
    file.pieceSize = 50000;
    service.Set("GET", "/f", file);
    RecordingProgress progress;
    ASSERT_EQ(HttpDownloadToFile(Url("/f"), Target(), {}, &progress), kHttpOk);
    EXPECT_EQ(pelcaro_test::ReadFile(Target()), std::string(200000, 'n'));
    EXPECT_FLOAT_EQ(progress.positions.back(), 100.0f);
    EXPECT_GT(progress.positions.size(), 1u);
    // Still the two files from the setup: the target was replaced, and no temporary file stayed
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2);
}

TEST_F(Download, CancelledMidwayLeavesTheFolderAsItWas) {
    Reply slow{200, "application/pdf", std::string(400000, 's')};
    // 400000 bytes in pieces of 65536 make seven pieces, and the pause between them leaves time
    // for the stop to take effect while most of the body is still to come.
    slow.pieceSize = 65536;
    slow.pieceDelay = std::chrono::milliseconds(20);
    service.Set("GET", "/f", slow);
    RecordingProgress stop(1);
    EXPECT_EQ(HttpDownloadToFile(Url("/f"), Target(), {}, &stop), kHttpFailed);
    // Exactly one position shows that nothing more was reported once the stop was asked for, not
    // even a final 100.
    EXPECT_EQ(stop.positions.size(), 1u);
    EXPECT_EQ(FolderListing(folder), before);
}

TEST_F(Download, FailuresLeaveTheFolderAsItWas) {
    Reply cut{200, "application/pdf", std::string(100000, 'c')};
    // The body breaks off after 30000 of 100000 bytes, so a status of 200 is not enough to replace
    // the target.
    cut.truncateAfter = 30000;
    service.Set("GET", "/cut", cut);
    service.Set("GET", "/gone", Reply{404, "text/plain", "Not Found"});
    // The redirect points to another host and port and is not followed; the download fails
    // instead.
    service.Set("GET", "/elsewhere", Reply{302, "text/plain", "", {{"Location", "http://127.0.0.2:1/f"}}});
    for (const char* path : {"/cut", "/gone", "/elsewhere"}) {
        EXPECT_EQ(HttpDownloadToFile(Url(path), Target(), {}, nullptr), kHttpFailed) << path;
        EXPECT_EQ(FolderListing(folder), before) << path;
    }
    // The parent folder of the target does not exist. The call fails and does not create it, as
    // the unchanged listing shows.
    EXPECT_EQ(HttpDownloadToFile(Url("/f"), (folder / "missing" / "x.pdf").string(), {}, nullptr), kHttpFailed);
    EXPECT_EQ(FolderListing(folder), before);
}

TEST_F(Download, RedirectWithinTheSameOriginIsFollowed) {
    // The Location is a bare path, which resolves against the same service and so stays within its
    // origin.
    service.Set("GET", "/moved", Reply{302, "text/plain", "", {{"Location", "/f"}}});
    service.Set("GET", "/f", Reply{200, "application/pdf", "new bytes"});
    ASSERT_EQ(HttpDownloadToFile(Url("/moved"), Target(), {}, nullptr), kHttpOk);
    EXPECT_EQ(pelcaro_test::ReadFile(Target()), "new bytes");
}

TEST_F(Download, UnsizedReplyReportsOnlyTheEnd) {
    Reply unsized{200, "application/pdf", std::string(150000, 'u')};
    unsized.chunked = true;
    unsized.pieceSize = 40000;
    service.Set("GET", "/f", unsized);
    RecordingProgress progress;
    ASSERT_EQ(HttpDownloadToFile(Url("/f"), Target(), {}, &progress), kHttpOk);
    // A chunked reply gives no total to work out a percentage from, so the single report is the
    // 100 at the end.
    EXPECT_EQ(progress.positions, std::vector<float>{100.0f});
    EXPECT_EQ(pelcaro_test::ReadFile(Target()).size(), 150000u);
}

// The list request names no time-out of its own: when its server takes the connection and
// never answers, the request still gives up by itself instead of waiting without end.
TEST(TransportTimeOut, AGetWhoseServerNeverAnswersGivesUpByItself) {
    pelcaro_test::SilentService silent;
    // Only a request without a time-out of its own is still waiting when the server gives up.
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    bool hungUp = false;
    // Acts as a watchdog: it waits up to 120 seconds for done. If the time runs out, wait_for
    // returns false and the server hangs up, which ends the pending request so that the test fails
    // instead of hanging.
    std::thread server([&] {
        std::unique_lock lock(mutex);
        if (!returned.wait_for(lock, std::chrono::seconds(120), [&] { return done; })) {
            hungUp = true;
            silent.HangUp();
        }
    });
    std::string body;
    // Starts at -1 so that the 0 expected below proves the call wrote a status even though no
    // reply came.
    long status = -1;
    EXPECT_EQ(HttpGetJson(silent.BaseUrl() + "/api/file/page?current=1&size=200", {"Authorization: T"}, body, nullptr,
                          &status),
              kHttpFailed);
    {
        // Set under the mutex so that the change cannot fall between the watchdog's check of done
        // and its going to sleep, where the notify would be lost.
        std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_one();
    // The join must come before hungUp is read, as the other thread writes it, and before the
    // locals that thread refers to go away.
    server.join();
    EXPECT_FALSE(hungUp) << "the request waited until the server gave up";
    EXPECT_EQ(silent.Accepted(), 1);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(body.empty());
}

}  // namespace
