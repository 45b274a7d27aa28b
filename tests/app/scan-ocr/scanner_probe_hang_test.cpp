// Closing the scanner dialog while the scanner library is still looking for scanners. The
// library reads its configuration folder once per process, so these cases run in a program of
// their own whose first look is at a backend that hangs until the test lets it answer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "../dialogs/dialog_fixture.h"
#include "scan-ocr/ScannerDialog.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

class ScannerProbeHangTest : public ThemedDialogTest {
protected:
    static void SetUpTestSuite() {
        pelcaro_test::WriteFile(Config() / "dll.conf", "blockprobe\n");
        setenv("SANE_CONFIG_DIR", Config().c_str(), 1);
        setenv("LD_LIBRARY_PATH", TEST_SANE_BACKEND_DIR, 1);
    }
    static const fs::path& Config() {
        static const fs::path folder = pelcaro_test::NewTempFolder("sane-hang-config");
        return folder;
    }
};

// Lets a backend that hangs in its device list answer: when told to, or when the wait runs
// out, so a close that waits for the library fails the test instead of hanging it.
class HungProbeRelease {
public:
    explicit HungProbeRelease(const fs::path& pipe)
        : watch_([this, pipe] {
              std::unique_lock<std::mutex> lock(mutex_);
              constexpr auto kSafetyValve = std::chrono::seconds(60);
              releasedUnasked_ = !wake_.wait_for(lock, kSafetyValve, [this] { return asked_; });
              // Without a waiting reader there is nothing to let go, and nothing to block on.
              const int fd = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
              if (fd >= 0)
                  close(fd);
          }) {}
    ~HungProbeRelease() { Release(); }
    bool ReleasedUnasked() {
        std::lock_guard<std::mutex> lock(mutex_);
        return releasedUnasked_;
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            asked_ = true;
        }
        wake_.notify_all();
        if (watch_.joinable())
            watch_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool asked_ = false;
    bool releasedUnasked_ = false;
    std::thread watch_;
};

// The library's device list does not come (network scanners that never answer): Cancel
// closes the dialog at once, and when the list comes at last it reaches no closed dialog and
// the library is let go.
TEST_P(ScannerProbeHangTest, ClosingWhileScannersAreSoughtDoesNotWaitForTheLibrary) {
    const fs::path hang = pelcaro_test::NewTempFolder("sane-hang");
    ASSERT_EQ(mkfifo((hang / "release").c_str(), 0600), 0);
    setenv("BLOCKING_PROBE_DIR", hang.c_str(), 1);

    ScannerDialog dialog({}, [](EngineDocumentHandle, ScanOutput) { return ScannerDialog::Delivery{true, {}}; });
    dialog.show();
    HungProbeRelease release(hang / "release");
    constexpr int kGenerousMs = 60000;
    ASSERT_TRUE(QTest::qWaitFor([&hang] { return fs::exists(hang / "asking"); }, kGenerousMs))
        << "the library never asked the backend for its devices";
    dialog.reject();
    EXPECT_FALSE(release.ReleasedUnasked()) << "closing waited for the device list";
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());

    release.Release();
    EXPECT_TRUE(QTest::qWaitFor([&hang] { return fs::exists(hang / "ended"); }, kGenerousMs))
        << "the abandoned probe kept the library";
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.State().probing) << "the answer reached the closed dialog";
    unsetenv("BLOCKING_PROBE_DIR");
}

INSTANTIATE_TEST_SUITE_P(Modes, ScannerProbeHangTest, ::testing::Values(false, true), ModeName);

}  // namespace
