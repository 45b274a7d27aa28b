/*
 * Builds the address of a pack and moves a remote file to disk in bounded pieces. PackDownloadUrl
 * joins and checks the address, and DownloadToFile checks the general address rule again because
 * it also takes URLs built elsewhere. The body goes into a ".part" file beside the target, which
 * is synced, closed and renamed only after the length has been checked. Until that rename, a
 * return removes the temporary file through its guard object.
 */
#include "plugins/install/PackDownload.h"

#include <fcntl.h>

#include <memory>
#include <system_error>

#include "cloud/CurlExchange.h"
#include "plugins/FileDescriptor.h"

namespace plugins {

namespace {

namespace fs = std::filesystem;

constexpr size_t kPieceBytes = 64 * 1024;
constexpr long kTimeoutMs = 30000;

bool SameOrigin(const std::string& a, const std::string& b) {
    std::string schemeA, hostA, schemeB, hostB;
    int portA = 0, portB = 0;
    return cloud::UrlOrigin(a, schemeA, hostA, portA) && cloud::UrlOrigin(b, schemeB, hostB, portB) &&
           schemeA == schemeB && hostA == hostB && portA == portB;
}

// Removes the temporary file unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        std::error_code error;
        if (!kept_)
            fs::remove(path_, error);
    }
    // A copy of the guard would delete the file while the first one still needs it.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const fs::path& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    fs::path path_;
    bool kept_ = false;
};

}  // namespace

std::optional<std::string> PackDownloadUrl(const std::string& baseUrl, const std::string& packFile) {
    // A leading "//" could be read as the start of a new host, and "@" can turn what stands before
    // it into user data, so both are refused before joining.
    if (baseUrl.empty() || packFile.empty() || packFile.front() != '/' || packFile.rfind("//", 0) == 0 ||
        packFile.find_first_of("\\\r\n @") != std::string::npos)
        return std::nullopt;
    std::string base = baseUrl;
    // Trailing slashes are dropped so that the join has just one: a base ending in "/api//" and
    // the file "/packs/a" give "/api/packs/a".
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    const std::string url = base + packFile;
    if (!SameOrigin(url, baseUrl) || !IsAllowedPackageUrl(url))
        return std::nullopt;
    return url;
}

bool IsAllowedPackageUrl(const std::string& url) { return cloud::IsSecureOrLoopbackUrl(url); }

DownloadOutcome DownloadToFile(const std::string& url, const fs::path& path, int64_t maxBytes,
                               const DownloadControl& control, std::string& message) {
    message.clear();
    std::error_code error;
    // An older file goes first, even before the address is checked, so that a failed call cannot
    // leave a file that looks like its result.
    fs::remove(path, error);
    if (!IsAllowedPackageUrl(url)) {
        message = "the address is neither https nor on this computer";
        return DownloadOutcome::Failed;
    }
    TemporaryFile temporary(path.string() + ".part");
    // A ".part" file left by an interrupted run must go, because O_EXCL refuses an existing name.
    // O_EXCL and O_NOFOLLOW together ensure that the bytes go into a newly made file, and 0600
    // keeps it to this user.
    fs::remove(temporary.Path(), error);
    FileDescriptor file(::open(temporary.Path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    const int fd = file.Get();
    if (!file.IsOpen()) {
        message = "cannot write " + path.string();
        return DownloadOutcome::Failed;
    }
    const auto cancelled = [&] { return control.cancelled && control.cancelled(); };
    cloud::ExchangeRequest request;
    request.url = url;
    request.timeoutMs = kTimeoutMs;
    request.followSameOrigin = true;
    request.abortRequested = cancelled;
    cloud::CurlExchange exchange;
    long status = 0;
    if (!exchange.Start(std::move(request)) || !exchange.ReadStatus(status)) {
        // The same question is asked after a failure, so that a transfer ended by the user is
        // reported as Cancelled and not as an error.
        if (cancelled())
            return DownloadOutcome::Cancelled;
        message = exchange.Failure().text;
        return DownloadOutcome::Failed;
    }
    if (status != 200) {
        message = "the server answered " + std::to_string(status);
        return DownloadOutcome::Failed;
    }
    const int64_t total = exchange.ContentLength();
    // An announced size over the limit ends the call before any of the body is read. An unknown
    // size (-1) passes here and is held to the limit in the loop.
    if (total > maxBytes)
        return DownloadOutcome::TooLarge;
    const auto buffer = std::make_unique<char[]>(kPieceBytes);
    int64_t written = 0;
    for (;;) {
        if (cancelled())
            return DownloadOutcome::Cancelled;
        size_t got = 0;
        const auto outcome = exchange.Read(buffer.get(), kPieceBytes, got);
        if (outcome == cloud::CurlExchange::ReadOutcome::End)
            break;
        // A read that gives data but no bytes counts as broken, so the loop cannot spin without
        // progress.
        if (outcome != cloud::CurlExchange::ReadOutcome::Data || got == 0) {
            if (cancelled())
                return DownloadOutcome::Cancelled;
            message = "the transfer broke off";
            return DownloadOutcome::Failed;
        }
        // Checked before writing, so the file never exceeds the limit: with maxBytes 100000 and
        // 65536 written, another 65536 would make 131072 and gives TooLarge.
        if (written + static_cast<int64_t>(got) > maxBytes)
            return DownloadOutcome::TooLarge;
        if (!WriteAll(fd, buffer.get(), got)) {
            message = "cannot write " + path.string();
            return DownloadOutcome::Failed;
        }
        written += static_cast<int64_t>(got);
        if (control.progress)
            control.progress(written, total);
    }
    // An early end of the body is only noticeable when a size was announced; with -1 the end of
    // the stream is accepted.
    if (total >= 0 && written != total) {
        message = "the transfer broke off";
        return DownloadOutcome::Failed;
    }
    // Write errors can surface as late as fsync or close, so both must succeed before the file
    // gets its final name.
    if (::fsync(fd) != 0 || !file.Close()) {
        message = "cannot write " + path.string();
        return DownloadOutcome::Failed;
    }
    fs::rename(temporary.Path(), path, error);
    if (error) {
        message = "cannot write " + path.string();
        return DownloadOutcome::Failed;
    }
    temporary.Keep();
    return DownloadOutcome::Done;
}

}  // namespace plugins
