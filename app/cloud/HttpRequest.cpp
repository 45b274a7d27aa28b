/*
 * Runs one blocking HTTP exchange at a time, first collecting a request and then launching it on a
 * CurlExchange. Open fills request_, the send methods pass it to Launch, and the read methods work
 * on the exchange_ that Launch creates. Steps taken out of order find one of these pointers null
 * and fail with a stored error. Failure paths call Close, which drops both, so a new attempt
 * starts again at Open. Abort checks kept per thread stand beside the requests and are reached
 * through ThreadAbortScope.
 */
#include "cloud/HttpRequest.h"

#include "IPDF_Progress.h"
#include "cloud/CloudErrors.h"
#include "cloud/CurlExchange.h"
#include "cloud/HttpLibrary.h"

#include <QSaveFile>
#include <QStringList>

#include <algorithm>

namespace cloud {

namespace {

constexpr size_t kFileChunk = 65536;
// One less than the buffer of ReadBodyChunks, which keeps the last byte for a closing NUL.
constexpr size_t kEventChunk = 2047;
constexpr int kEventTickMs = 500;

// Points into the innermost ThreadAbortScope of this thread, so it is valid only while that scope
// lives.
thread_local const AbortCheck* t_abortCheck = nullptr;

bool HasHeader(const std::vector<std::string>& lines, const std::string& line) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return false;
    const std::string name = line.substr(0, colon + 1);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& other) {
        return other.size() >= name.size() && std::equal(name.begin(), name.end(), other.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

}  // namespace

// Scopes nest as a stack linked through outer_. They must end in reverse order and on the thread
// that made them, or the thread is left pointing at a check that is gone.
ThreadAbortScope::ThreadAbortScope(AbortCheck check) : check_(std::move(check)), outer_(t_abortCheck) {
    t_abortCheck = &check_;
}

ThreadAbortScope::~ThreadAbortScope() { t_abortCheck = outer_; }

const AbortCheck* ThreadAbortScope::Current() { return t_abortCheck; }

HttpRequest::HttpRequest() = default;

HttpRequest::~HttpRequest() { Close(); }

void HttpRequest::Close() {
    exchange_.reset();
    request_.reset();
}

bool HttpRequest::FailAt(QString* message, int* kind, const char* step) {
    Close();
    SetCloudError(message, kind, kCloudNetwork,
                  QStringLiteral("network failed at %1").arg(QString::fromLatin1(step ? step : "request")));
    return false;
}

// Turns the transport's failure into an error kind. An abort is tested first and stored without
// text; a timeout comes next, and what remains counts as a network error. The failure is copied
// before Close() because Close() destroys the exchange it is read from.
bool HttpRequest::FailWith(QString* message, int* kind) {
    const TransportFailure failure = exchange_ ? exchange_->Failure() : TransportFailure{};
    Close();
    if (failure.aborted)
        SetCloudError(message, kind, kCloudCancelled, {});
    else
        SetCloudError(message, kind, failure.timedOut ? kCloudTimeout : kCloudNetwork,
                      QString::fromStdString(failure.text));
    return false;
}

// Checks the address and prepares request_; the exchange itself starts only in Launch. Any earlier
// request or exchange is dropped first, together with its headers and abort check.
bool HttpRequest::Open(const QString& url, const QString& verb, int timeoutMs, const QString& token, QString* message,
                       int* kind) {
    Close();
    // Without the transfer library nothing can be sent: the network is out of reach.
    QString transportMissing;
    if (!LoadHttpLibrary(&transportMissing)) {
        SetCloudError(message, kind, kCloudNetwork, transportMissing);
        return false;
    }
    std::string scheme, host;
    int port = 0;
    if (!UrlOrigin(url.toStdString(), scheme, host, port) || (scheme != "http" && scheme != "https")) {
        SetCloudError(message, kind, kCloudFailed, QStringLiteral("bad url"));
        return false;
    }
    if (!IsSecureOrLoopbackUrl(url.toStdString())) {
        SetCloudError(message, kind, kCloudInsecureAddress, QStringLiteral("plain http"));
        return false;
    }
    request_ = std::make_unique<ExchangeRequest>();
    request_->url = url.toStdString();
    request_->verb = verb.toStdString();
    request_->timeoutMs = timeoutMs;
    // Goes in before AddHeaders can run, so an Authorization line passed there is skipped when a
    // token was given.
    if (!token.isEmpty())
        request_->headers.push_back("Authorization: Bearer " + token.toStdString());
    return true;
}

// False means no open request or no text. True does not mean a line was added, since lines whose
// name is already present are dropped silently, including repeats within the same text.
bool HttpRequest::AddHeaders(const QString& headers) {
    if (!request_ || headers.isEmpty())
        return false;
    for (const QString& line : headers.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const std::string text = line.toStdString();
        if (!HasHeader(request_->headers, text))
            request_->headers.push_back(text);
    }
    return true;
}

// A refused start is reported as kCloudFailed, not as a network error. Close() drops request_ too,
// so sending again without Open fails.
bool HttpRequest::Launch(QString* message, int* kind) {
    exchange_ = std::make_unique<CurlExchange>();
    if (!exchange_->Start(*request_)) {
        Close();
        SetCloudError(message, kind, kCloudFailed, QStringLiteral("bad request"));
        return false;
    }
    return true;
}

bool HttpRequest::Send(QString* message, int* kind) {
    if (!request_)
        return FailAt(message, kind, "send");
    return Launch(message, kind);
}

bool HttpRequest::SendJson(const std::string& body, QString* message, int* kind, const QString& accept) {
    if (!request_)
        return FailAt(message, kind, "send json");
    request_->headers.push_back("Content-Type: application/json; charset=utf-8");
    request_->headers.push_back("Accept: " +
                                (accept.isEmpty() ? std::string("application/json") : accept.toStdString()));
    request_->body = body;
    request_->hasBody = true;
    return Launch(message, kind);
}

// A length of 0 is accepted; a negative length or an empty source closes the request.
bool HttpRequest::SendStreamed(int64_t length, BodySource source, QString* message, int* kind) {
    if (!request_ || !source || length < 0)
        return FailAt(message, kind, "send body");
    request_->bodyReader = std::move(source);
    request_->bodyLength = length;
    request_->hasBody = true;
    return Launch(message, kind);
}

// Does nothing before Open or after a failed step, because there is no request to hold the check.
void HttpRequest::SetAbortCheck(AbortCheck check) {
    if (request_)
        request_->abortRequested = std::move(check);
}

bool HttpRequest::ReadStatus(int& status, QString* message, int* kind) {
    // Cleared first, so a failed read leaves 0 and not an older status.
    status = 0;
    if (!exchange_)
        return FailAt(message, kind, "read status");
    long code = 0;
    if (!exchange_->ReadStatus(code))
        return FailWith(message, kind);
    status = static_cast<int>(code);
    return true;
}

bool HttpRequest::ReadBody(std::string& body, QString* message, int* kind) {
    if (!exchange_)
        return FailAt(message, kind, "read body");
    std::string bytes;
    const bool whole = exchange_->ReadAll(bytes);
    const size_t zero = bytes.find('\0');
    // Appends before the outcome is judged, which is how a broken exchange still leaves its first
    // part in body. Bytes "ab", NUL, "cd" add only "ab".
    body += zero == std::string::npos ? bytes : bytes.substr(0, zero);
    return whole || FailWith(message, kind);
}

// Does not look at the status, so a caller that wants only a 200 body on disk must check
// ReadStatus first.
bool HttpRequest::ReadBodyToFile(const QString& path, IPDF_Progress* progress, QString* message, int* kind) {
    if (!exchange_) {
        Close();
        SetCloudError(message, kind, kCloudFailed, QStringLiteral("no response"));
        return false;
    }
    QSaveFile file(path);
    // With the fallback on, QSaveFile could write straight into path when it cannot make a
    // temporary file, and a failed read would then leave a damaged target.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        Close();
        SetCloudError(message, kind, kCloudFailed, QStringLiteral("cannot write output"));
        return false;
    }
    // An unknown length becomes 0, which turns off the percentages below; only the final 100 is
    // then reported.
    const int64_t total = std::max<int64_t>(exchange_->ContentLength(), 0);
    std::string buffer(kFileChunk, '\0');
    int64_t count = 0;
    for (;;) {
        size_t got = 0;
        const auto outcome = exchange_->Read(buffer.data(), kFileChunk, got);
        if (outcome == CurlExchange::ReadOutcome::End)
            break;
        if (outcome == CurlExchange::ReadOutcome::Failed) {
            file.cancelWriting();
            return FailWith(message, kind);
        }
        // Asked once a piece has arrived, and that piece is thrown away.
        if (progress && progress->IsCancelled()) {
            file.cancelWriting();
            Close();
            SetCloudError(message, kind, kCloudCancelled, {});
            return false;
        }
        if (file.write(buffer.data(), static_cast<qint64>(got)) != static_cast<qint64>(got)) {
            file.cancelWriting();
            Close();
            SetCloudError(message, kind, kCloudFailed, QStringLiteral("write output failed"));
            return false;
        }
        count += static_cast<int64_t>(got);
        // With a total of 200000, a first piece of 65536 bytes reports about 32.8. The cap matters
        // when more bytes come than the length announced.
        if (progress && total > 0)
            progress->SetPos(std::min(100.0f, static_cast<float>(count) * 100.0f / static_cast<float>(total)));
    }
    if (!file.commit()) {
        Close();
        SetCloudError(message, kind, kCloudFailed, QStringLiteral("write output failed"));
        return false;
    }
    if (progress)
        progress->SetPos(100.0f);
    return true;
}

// A callback that answers 0 stops the reading and still counts as success, so true does not prove
// that the stream reached its end. The exchange stays open in both cases.
bool HttpRequest::ReadBodyChunks(ChunkCallback callback, void* context, QString* message, int* kind) {
    if (!exchange_ || !callback) {
        Close();
        SetCloudError(message, kind, kCloudFailed, QStringLiteral("no response"));
        return false;
    }
    char buffer[kEventChunk + 1];
    for (;;) {
        size_t got = 0;
        switch (exchange_->Read(buffer, kEventChunk, got, kEventTickMs)) {
        case CurlExchange::ReadOutcome::End: return true;
        // Silence for kEventTickMs calls the callback without data, giving it a chance to stop
        // while nothing arrives.
        case CurlExchange::ReadOutcome::Idle:
            if (!callback(nullptr, 0, context))
                return true;
            break;
        case CurlExchange::ReadOutcome::Data:
            // got is at most 2047, the last index of the buffer, so the NUL fits.
            buffer[got] = '\0';
            if (!callback(buffer, got, context))
                return true;
            break;
        case CurlExchange::ReadOutcome::Failed: {
            // Only an abort keeps the mapping of FailWith. Other failures, timeouts among them,
            // become kCloudStreamBroken, so the caller can tell a stream that broke from a request
            // that got no answer.
            const TransportFailure failure = exchange_->Failure();
            if (failure.aborted)
                return FailWith(message, kind);
            Close();
            SetCloudError(message, kind, kCloudStreamBroken, QString::fromStdString(failure.text));
            return false;
        }
        }
    }
}

}  // namespace cloud
