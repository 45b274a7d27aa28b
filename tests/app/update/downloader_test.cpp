// The file downloader: it ends where the body ends, reports failure as failure, works out
// small files' percentages and leaves nothing behind when it stops early.
#include <gtest/gtest.h>

#include "frame/update/FileDownloader.h"
#include "support/loopback_service.h"
#include "support/test_env.h"

namespace {

using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

// Keeps what the downloader reports. The tests read it right after Start, so the reports, Done
// included, have to come before Start returns.
class RecordingSink : public DownloadProgressSink {
public:
    void SetTotal(int64_t t) override { total = t; }
    void Progress(int64_t written, int64_t) override { progress.push_back(written); }
    void Done(bool succeeded) override {
        ++doneCalls;
        result = succeeded;
    }
    // Starts at a value that is neither a length nor the -1 reported for an unannounced one, so a
    // missing SetTotal call shows as a mismatch.
    int64_t total = -2;
    std::vector<int64_t> progress;
    int doneCalls = 0;
    bool result = false;
};

TEST(DownloadPercentage, SmallFilesHaveRealPercentages) {
    struct Case {
        int64_t written;
        int64_t total;
        int percent;
    };
    // Percentages are cut, not rounded: 65535 of 65536 is 99.998 percent and gives 99. A total of
    // -1 or 0 gives 0 and must not be divided by. In the last case the low 32 bits of both numbers
    // are zero, so narrowing them to 32 bits would lose the 50 percent.
    const Case cases[] = {{0, 1000, 0},   {500, 1000, 50},           {1000, 1000, 100},  {65535, 65536, 99},
                          {10, 40000, 0}, {400, 40000, 1},           {39999, 40000, 99}, {5, -1, 0},
                          {5, 0, 0},      {3LL << 32, 6LL << 32, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(DownloadPercent(c.written, c.total), c.percent) << c.written << "/" << c.total;
}

class Downloader : public testing::Test {
protected:
    QString Target() const { return QString::fromStdString((folder / "setup.bin").string()); }
    QString Url(const std::string& path) const { return QString::fromStdString(service.BaseUrl() + path); }
    LoopbackService service;
    // Each test gets its own fixture and so a new folder; finding it empty afterwards shows that
    // neither the target nor a partial file was left.
    std::filesystem::path folder = pelcaro_test::NewTempFolder("downloader");
};

TEST_F(Downloader, SmallFileArrivesWhole) {
    service.Set("GET", "/s", Reply{200, "application/octet-stream", std::string(30000, 'a')});
    RecordingSink sink;
    FileDownloader downloader(&sink);
    ASSERT_TRUE(downloader.Start(Url("/s"), Target()));
    EXPECT_EQ(sink.total, 30000);
    EXPECT_EQ(sink.progress.back(), 30000);
    EXPECT_EQ(sink.doneCalls, 1);
    EXPECT_TRUE(sink.result);
    EXPECT_EQ(pelcaro_test::ReadFile(folder / "setup.bin"), std::string(30000, 'a'));
}

TEST_F(Downloader, UnannouncedLengthEndsWithTheStream) {
    Reply chunked{200, "application/octet-stream", std::string(70000, 'c')};
    chunked.chunked = true;
    chunked.pieceSize = 10000;
    service.Set("GET", "/c", chunked);
    RecordingSink sink;
    FileDownloader downloader(&sink);
    ASSERT_TRUE(downloader.Start(Url("/c"), Target()));
    EXPECT_EQ(sink.total, -1);
    EXPECT_EQ(pelcaro_test::ReadFile(folder / "setup.bin").size(), 70000u);
}

TEST_F(Downloader, FailuresAreFailuresAndLeaveNoFile) {
    Reply cut{200, "application/octet-stream", std::string(100000, 't')};
    cut.truncateAfter = 20000;
    service.Set("GET", "/cut", cut);
    service.Set("GET", "/gone", Reply{404, "text/plain", "Not Found"});
    // 5000 bytes are more than the 4096 that the loop passes to Start, so this reply fails
    // although its status is 200.
    service.Set("GET", "/big", Reply{200, "application/octet-stream", std::string(5000, 'b')});
    for (const char* path : {"/cut", "/gone", "/big"}) {
        RecordingSink sink;
        FileDownloader downloader(&sink);
        EXPECT_FALSE(downloader.Start(Url(path), Target(), 4096)) << path;
        EXPECT_EQ(sink.doneCalls, 1) << path;
        EXPECT_FALSE(sink.result) << path;
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << path;
    }
    FileDownloader plain;
    EXPECT_FALSE(plain.Start(QStringLiteral("http://example.com/x"), Target()));
}

TEST_F(Downloader, CancelStopsAtTheNextChunk) {
    Reply slow{200, "application/octet-stream", std::string(300000, 's')};
    // 300000 bytes in pieces of 16384 make 19 pieces, so most of the body is still to come when
    // the first progress report cancels.
    slow.pieceSize = 16384;
    slow.pieceDelay = std::chrono::milliseconds(10);
    service.Set("GET", "/slow", slow);
    class CancellingSink : public RecordingSink {
    public:
        FileDownloader* downloader = nullptr;
        void Progress(int64_t written, int64_t rate) override {
            RecordingSink::Progress(written, rate);
            downloader->Cancel();
        }
    } sink;
    FileDownloader downloader(&sink);
    // Progress goes through this pointer, so it must be set before Start; the downloader takes the
    // sink's address, so it cannot be set any earlier.
    sink.downloader = &downloader;
    EXPECT_FALSE(downloader.Start(Url("/slow"), Target()));
    EXPECT_EQ(sink.progress.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
