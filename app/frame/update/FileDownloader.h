// Fetches one file over https (plain http only to a loopback host) into a temporary file
// beside the destination, renamed into place only when the whole body arrived. A failed or
// cancelled transfer leaves no file.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>

class DownloadProgressSink {
public:
    virtual ~DownloadProgressSink() = default;
    // The announced length; -1 when the server gave none.
    virtual void SetTotal(int64_t total) = 0;
    virtual void Progress(int64_t written, int64_t bytesPerSecond) = 0;
    // The end of the transfer, successful or not.
    virtual void Done(bool succeeded) = 0;
};

// The whole percentage of written out of total, 0 to 100; 0 while the total is unknown.
int DownloadPercent(int64_t written, int64_t total);

class FileDownloader {
public:
    explicit FileDownloader(DownloadProgressSink* sink = nullptr) : sink_(sink) {}

    // Runs the transfer on the calling thread. True only when the server answered 200, the
    // body ended where it said it would (or at the connection's end when it announced no
    // length) and the file was stored. Never more than maxBytes are accepted.
    bool Start(const QString& url, const QString& path, int64_t maxBytes = kDefaultLimit);
    // Asked between reads, from any thread.
    void Cancel() { cancel_ = true; }
    bool IsCancelled() const { return cancel_; }

    static constexpr int64_t kDefaultLimit = 2LL * 1024 * 1024 * 1024;

private:
    DownloadProgressSink* sink_;
    std::atomic<bool> cancel_{false};
};
