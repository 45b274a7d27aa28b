/*
 * Streams a reply body in chunks into a QSaveFile, checking the cancel flag and the size limit as
 * it goes and reporting progress to the sink. The file appears under its own name only at the
 * commit in the last step; each earlier return drops the temporary file.
 */
#include "frame/update/FileDownloader.h"

#include "cloud/CurlExchange.h"

#include <QSaveFile>

#include <chrono>
#include <memory>

namespace {

constexpr size_t kChunkBytes = 64 * 1024;
constexpr long kTimeoutMs = 30000;

}  // namespace

int DownloadPercent(int64_t written, int64_t total) {
    if (total <= 0 || written <= 0)
        return 0;
    if (written >= total)
        return 100;
    // Rounds down, so 100 means complete: 999 of 1000 gives 99.
    return static_cast<int>(written * 100 / total);
}

bool FileDownloader::Start(const QString& url, const QString& path, int64_t maxBytes) {
    // Reports the end on every return path. Being declared before the file, it is destroyed after
    // it, so a failed transfer's temporary file is gone when Done is called.
    struct DoneReport {
        DownloadProgressSink* sink;
        bool succeeded = false;
        ~DoneReport() {
            if (sink)
                sink->Done(succeeded);
        }
    } done{sink_};

    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (cancel_ || !file.open(QIODevice::WriteOnly))
        return false;
    cloud::ExchangeRequest request;
    request.url = url.toStdString();
    request.timeoutMs = kTimeoutMs;
    request.followSameOrigin = true;
    cloud::CurlExchange exchange;
    long status = 0;
    if (!exchange.Start(std::move(request)) || !exchange.ReadStatus(status) || status != 200)
        return false;
    const int64_t total = exchange.ContentLength();
    // An unknown length of -1 passes here; the check in the loop then holds the limit.
    if (total > maxBytes)
        return false;
    if (sink_)
        sink_->SetTotal(total);
    const auto started = std::chrono::steady_clock::now();
    const auto buffer = std::make_unique<char[]>(kChunkBytes);
    int64_t written = 0;
    for (;;) {
        if (cancel_)
            return false;
        size_t got = 0;
        const auto outcome = exchange.Read(buffer.get(), kChunkBytes, got);
        if (outcome == cloud::CurlExchange::ReadOutcome::End)
            break;
        if (outcome != cloud::CurlExchange::ReadOutcome::Data || got == 0)
            return false;
        if (written + static_cast<int64_t>(got) > maxBytes ||
            file.write(buffer.get(), static_cast<qint64>(got)) != static_cast<qint64>(got))
            return false;
        written += static_cast<int64_t>(got);
        if (sink_) {
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                    .count();
            // 3,000,000 bytes after 1500 ms give 2,000,000 a second; before the first full
            // millisecond the rate is 0.
            sink_->Progress(written, elapsed > 0 ? written * 1000 / elapsed : 0);
        }
    }
    // commit() stands last because it renames the file into place, which a short body or a late
    // cancel must prevent.
    if ((total >= 0 && written != total) || cancel_ || !file.commit())
        return false;
    done.succeeded = true;
    return true;
}
