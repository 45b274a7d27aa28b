/*
 * Blocking JSON requests, a multipart upload and a file download, each on a CurlExchange local to
 * the call, so calls share no state. MakeRequest fills the request, Begin runs it to its status,
 * and the caller then judges status and content type before reading a body. Both GETs go through
 * BeginGet. The upload produces its body from a callback while it is sent, and the download writes
 * through a QSaveFile that replaces the destination only on commit. Progress objects are optional
 * and are asked for cancellation between steps.
 */
#include "cloud/HttpTransport.h"

#include "IPDF_Progress.h"
#include "cloud/CurlExchange.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace cloud {

namespace {

// Five seconds, for HttpPostJsonWithAuth; HttpPostJson waits up to 500 seconds through the next
// constant.
constexpr long kPostTimeoutMs = 5000;
constexpr long kLongPostTimeoutMs = 500000;
constexpr long kUploadTimeoutMs = 60000;
constexpr long kDownloadTimeoutMs = 60000;
// Read limit used when Content-Length is missing or 0.
constexpr int64_t kNoLengthReadSize = 4096;

bool Cancelled(IPDF_Progress* progress) { return progress && progress->IsCancelled() != 0; }

// Searches within the header value, so "application/json; charset=utf-8" counts while
// "application/problem+json" does not.
bool IsJson(const CurlExchange& exchange) {
    return exchange.ContentType().find("application/json") != std::string::npos;
}

std::string CutAtZero(std::string text) {
    const size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
}

// The extension is placed in a header line of the multipart body, so a space, quote or line break
// in it must not get through. "pdf" stays, while "p df" or an empty extension gives
// "octet-stream". The unsigned char parameter matters because isalnum is undefined for negative
// values.
std::string SafeContentSubtype(const std::string& extension) {
    const bool plain = !extension.empty() && std::all_of(extension.begin(), extension.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '+' || c == '-';
    });
    return plain ? extension : "octet-stream";
}

ExchangeRequest MakeRequest(const std::string& url, const char* verb, long timeoutMs = 0) {
    ExchangeRequest request;
    request.url = url;
    request.verb = verb;
    request.timeoutMs = timeoutMs;
    return request;
}

// Runs the exchange to its status; kHttpBadUrl when it never started.
int Begin(CurlExchange& exchange, ExchangeRequest request, long& status) {
    if (!exchange.Start(std::move(request)))
        return kHttpBadUrl;
    return exchange.ReadStatus(status) ? kHttpOk : kHttpFailed;
}

}  // namespace

// A quote would end the quoted name early and a line break would start a new header line. 'a"b'
// becomes a%22b. The percent sign itself is left alone, so a name that already holds "%22" passes
// unchanged.
std::string EscapeFormName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

namespace {

// Starts a GET that must answer 200 and not be cancelled; isJson says whether the reply is
// JSON, the only kind whose body the callers read.
int BeginGet(CurlExchange& exchange, const std::string& url, const std::vector<std::string>& headers,
             IPDF_Progress* progress, bool& isJson, long& status) {
    ExchangeRequest request = MakeRequest(url, "GET");
    request.headers = headers;
    // Set before the first cancellation test, so a call cancelled early reports 0.
    status = 0;
    if (Cancelled(progress))
        return kHttpFailed;
    const int begun = Begin(exchange, std::move(request), status);
    if (begun != kHttpOk)
        return begun;
    // status keeps the received value here, which lets HttpGetJson report a 404, for example,
    // beside kHttpFailed.
    if (Cancelled(progress) || status != 200)
        return kHttpFailed;
    isJson = IsJson(exchange);
    return kHttpOk;
}

}  // namespace

int HttpGetJson(const std::string& url, const std::vector<std::string>& headers, std::string& body,
                IPDF_Progress* progress, long* status) {
    CurlExchange exchange;
    bool isJson = false;
    long received = 0;
    const int begun = BeginGet(exchange, url, headers, progress, isJson, received);
    // Stored before the outcome is judged, so the caller gets it on failure as well.
    if (status)
        *status = received;
    // A 200 reply of another type returns kHttpOk with body untouched; a caller that needs JSON
    // must check that body was filled.
    if (begun != kHttpOk || !isJson)
        return begun;
    std::string bytes;
    if (!exchange.ReadAll(bytes, kJsonReplyCap))
        return kHttpFailed;
    // Replaces body only after a successful read, so a failure leaves the old content.
    body = std::move(bytes);
    return kHttpOk;
}

int HttpGetWithAuth(const std::string& url, const std::vector<std::string>& headers, std::string& text,
                    IPDF_Progress* progress) {
    CurlExchange exchange;
    bool isJson = false;
    long status = 0;
    const int begun = BeginGet(exchange, url, headers, progress, isJson, status);
    if (begun != kHttpOk || !isJson)
        return begun;
    const int64_t length = exchange.ContentLength();
    std::string bytes;
    if (!exchange.ReadAll(bytes, static_cast<size_t>(length > 0 ? length : kNoLengthReadSize)))
        return kHttpFailed;
    // Appends, unlike HttpGetJson, so a caller that reuses text must clear it first.
    text += CutAtZero(std::move(bytes));
    return kHttpOk;
}

int HttpPostJsonWithAuth(const std::string& url, const std::string& token, const std::string& json, std::string& body) {
    ExchangeRequest request = MakeRequest(url, "POST", kPostTimeoutMs);
    request.headers = {"Accept: */*", "Content-Type: application/json", "Cache-Control: no-cache"};
    // The token is sent as given, without the "Bearer " that HttpRequest::Open puts in front; any
    // scheme word must already be part of it.
    if (!token.empty())
        request.headers.push_back("Authorization: " + token);
    request.body = json;
    request.hasBody = true;
    CurlExchange exchange;
    long status = 0;
    // A request that never started also ends as kHttpFailed here, so kHttpBadUrl reaches callers
    // only from the GET functions.
    if (Begin(exchange, std::move(request), status) != kHttpOk || status != 200)
        return kHttpFailed;
    // Success without JSON leaves body as it was.
    if (!IsJson(exchange))
        return kHttpOk;
    std::string bytes;
    if (!exchange.ReadAll(bytes, kSaveReplyCap))
        return kHttpFailed;
    body = std::move(bytes);
    return kHttpOk;
}

int HttpPostJson(const std::string& url, const std::string& token, const std::string& json, std::string& text,
                 long* status) {
    ExchangeRequest request = MakeRequest(url, "POST", kLongPostTimeoutMs);
    request.headers = {"Content-Type: application/json; charset=utf-8"};
    if (!token.empty())
        request.headers.push_back("Authorization: " + token);
    request.body = json;
    request.hasBody = true;
    CurlExchange exchange;
    long received = 0;
    const int begun = Begin(exchange, std::move(request), received);
    // Lets the caller see a refusal such as 401, which the return value folds into kHttpFailed.
    if (status)
        *status = received;
    if (begun != kHttpOk || received != 200)
        return kHttpFailed;
    std::string bytes;
    if (!exchange.ReadAll(bytes, kSaveReplyCap))
        return kHttpFailed;
    text = CutAtZero(std::move(bytes));
    return kHttpOk;
}

int HttpPostJsonUtf8(const std::string& url, const std::string& token, std::string& text) {
    return HttpPostJson(url, token, "{}", text);
}

int HttpPostMultipartFile(const std::string& url, const std::string& localPath, const std::vector<std::string>& names,
                          const std::vector<std::string>& values, std::string& text, IPDF_Progress* progress) {
    if (Cancelled(progress))
        return kHttpFailed;
    const std::string boundary = kMultipartBoundary;
    std::vector<std::string> fieldParts;
    // Lists of different lengths do not fail the upload: the fields are left out and the file is
    // sent alone.
    if (!names.empty() && names.size() == values.size()) {
        for (size_t i = 0; i < names.size(); ++i) {
            // The first part opens the body and needs no line break. Later ones start with CR LF,
            // which ends the value before them. Names are escaped, values go out as they are.
            fieldParts.push_back((i == 0 ? "" : "\r\n") + std::string("--") + boundary +
                                 "\r\nContent-Disposition: form-data; name=\"" + EscapeFormName(names[i]) +
                                 "\"\r\n\r\n" + values[i]);
        }
    }
    const QFileInfo info(QString::fromStdString(localPath));
    std::string fileName = info.fileName().toStdString();
    // Reached when the path has no last component, as with one ending in a slash.
    if (fileName.empty())
        fileName = "Unknow.pdf";
    const size_t dot = fileName.rfind('.');
    // "scan.PDF" gives "PDF"; "scan" and ".pdf" both give "pdf". "scan." gives an empty extension,
    // which SafeContentSubtype turns into "octet-stream".
    const std::string extension = dot == std::string::npos || dot == 0 ? "pdf" : fileName.substr(dot + 1);
    const std::string fileHeader =
        "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
        EscapeFormName(fileName) + "\"\r\nContent-Type: application/" + SafeContentSubtype(extension) + "\r\n\r\n";
    const std::string closing = "\r\n--" + boundary + "--\r\n";
    if (Cancelled(progress))
        return kHttpFailed;

    // Shared because the reader below is kept in a copyable function object, and a QFile cannot be
    // copied. Copies of the reader therefore share one read position.
    auto file = std::make_shared<QFile>(info.filePath());
    if (!file->open(QIODevice::ReadOnly) || Cancelled(progress))
        return kHttpFailed;
    // Taken once and announced as part of the body length, so the file must not change while it is
    // being sent.
    const int64_t fileLength = file->size();

    // The body in order: field parts, file header, file bytes, closing text.
    std::string prefix;
    for (const std::string& part : fieldParts)
        prefix += part;
    prefix += fileHeader;
    struct Cursor {
        size_t prefixSent = 0;
        int64_t fileSent = 0;
        size_t closingSent = 0;
        bool aborted = false;
    };
    // Shared between the reader and this function, which looks at aborted after the request has
    // been moved away.
    auto cursor = std::make_shared<Cursor>();
    ExchangeRequest request = MakeRequest(url, "POST", kUploadTimeoutMs);
    request.headers = {"Content-Type: multipart/form-data; boundary=" + boundary};
    // Must equal what the reader delivers. With a prefix of 180 bytes, a file of 1000 and the 26
    // bytes of closing text, it is 1206.
    request.bodyLength = static_cast<int64_t>(prefix.size()) + fileLength + static_cast<int64_t>(closing.size());
    // Serves one section per call, so a call may return fewer bytes than there is room for. An
    // empty file goes straight from prefix to closing text, and once that is sent the reader
    // returns 0. It holds copies of the texts but only a pointer to progress, which must outlive
    // the exchange.
    request.bodyReader = [=](char* out, size_t room) -> long {
        if (Cancelled(progress)) {
            cursor->aborted = true;
            return -1;
        }
        if (cursor->prefixSent < prefix.size()) {
            const size_t n = std::min(room, prefix.size() - cursor->prefixSent);
            std::copy_n(prefix.data() + cursor->prefixSent, n, out);
            cursor->prefixSent += n;
            return static_cast<long>(n);
        }
        if (cursor->fileSent < fileLength) {
            const qint64 n = file->read(out, static_cast<qint64>(std::min<size_t>(room, kTransferChunk)));
            // Zero bytes here means the file ended before fileLength, so the announced length can
            // no longer be met and the upload is aborted.
            if (n <= 0) {
                cursor->aborted = true;
                return -1;
            }
            cursor->fileSent += n;
            if (progress) {
                // Counts file bytes only; fileLength cannot be 0 in this branch. For a file of
                // 10000000 bytes, a first piece of 65536 is 0.66 percent and is not reported,
                // while a second one makes 1.31 and is.
                const float percent = static_cast<float>(cursor->fileSent) / static_cast<float>(fileLength) * 100.0f;
                if (percent > 1.0f)
                    progress->SetPos(percent);
            }
            return static_cast<long>(n);
        }
        const size_t n = std::min(room, closing.size() - cursor->closingSent);
        std::copy_n(closing.data() + cursor->closingSent, n, out);
        cursor->closingSent += n;
        return static_cast<long>(n);
    };
    CurlExchange exchange;
    long status = 0;
    if (Begin(exchange, std::move(request), status) != kHttpOk || cursor->aborted || Cancelled(progress))
        return kHttpFailed;
    // A 200 reply that is not JSON is success with text untouched. Other statuses go on, so that
    // the service's error text can be collected.
    if (status == 200 && !IsJson(exchange))
        return kHttpOk;
    const int64_t length = exchange.ContentLength();
    std::string bytes;
    if (!exchange.ReadAll(bytes, static_cast<size_t>(length > 0 ? length : kNoLengthReadSize)))
        return kHttpFailed;
    text += CutAtZero(std::move(bytes));
    // text may have grown even though the result is kHttpFailed.
    return status == 200 ? kHttpOk : kHttpFailed;
}

int HttpDownloadToFile(const std::string& url, const std::string& destination, const std::vector<std::string>& headers,
                       IPDF_Progress* progress) {
    // QSaveFile writes beside the destination and renames only on commit; dropping it
    // uncommitted removes the temporary file and leaves the destination untouched.
    QSaveFile file(QString::fromStdString(destination));
    file.setDirectWriteFallback(false);
    // Opened before the request is made, so a destination that cannot be written fails without
    // using the network.
    if (!file.open(QIODevice::WriteOnly))
        return kHttpFailed;
    ExchangeRequest request = MakeRequest(url, "GET", kDownloadTimeoutMs);
    request.headers = headers;
    request.followSameOrigin = true;
    CurlExchange exchange;
    long status = 0;
    if (Begin(exchange, std::move(request), status) != kHttpOk || Cancelled(progress) || status != 200) {
        file.cancelWriting();
        return kHttpFailed;
    }
    const int64_t total = exchange.ContentLength();
    std::unique_ptr<char[]> buffer(new char[kTransferChunk]);
    int64_t written = 0;
    for (;;) {
        // Asked before each read, so a cancellation during a read takes effect when that read
        // returns.
        if (Cancelled(progress)) {
            file.cancelWriting();
            return kHttpFailed;
        }
        size_t got = 0;
        const auto outcome = exchange.Read(buffer.get(), kTransferChunk, got);
        if (outcome == CurlExchange::ReadOutcome::End)
            break;
        // The order matters: on Failed the write is skipped, and a short write, as on a full disk,
        // ends the download too.
        if (outcome == CurlExchange::ReadOutcome::Failed ||
            file.write(buffer.get(), static_cast<qint64>(got)) != static_cast<qint64>(got)) {
            file.cancelWriting();
            return kHttpFailed;
        }
        written += static_cast<int64_t>(got);
        if (progress && total > 0) {
            const double percent = static_cast<double>(written) / static_cast<double>(total) * 100.0;
            if (percent >= 1.0)
                progress->SetPos(static_cast<float>(std::min(percent, 100.0)));
        }
    }
    // A negative total means the length is unknown and any size is accepted. Otherwise the sizes
    // must match: 900 bytes written of 1000 fail before commit() is reached, and the temporary
    // file is dropped.
    if ((total >= 0 && written != total) || !file.commit())
        return kHttpFailed;
    if (progress)
        progress->SetPos(100.0f);
    return kHttpOk;
}

}  // namespace cloud
