// HttpRequest: one blocking HTTP or HTTPS exchange of the conversion, translation and AI
// requests. The caller opens it, adds headers, sends (nothing, JSON, or a body produced
// while it streams out), reads the status, then the body (whole, into a file, or chunk by
// chunk into a callback); the destructor closes it. A failed step stores an error kind
// (CloudErrors.h) and a short technical text, and closes the exchange.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class IPDF_Progress;

namespace cloud {

class CurlExchange;
struct ExchangeRequest;

// A piece of the body (null and 0 on a silent half second); answers non-zero to go on.
using ChunkCallback = int (*)(const char* data, size_t count, void* context);
// Fills up to count bytes of a body that is produced while it is sent; answers how many it
// wrote, or -1 to abort the exchange.
using BodySource = std::function<long(char* buffer, size_t count)>;
// Asked while the exchange waits on the network; true aborts it at once (kind 13).
using AbortCheck = std::function<bool()>;

// While it stands, every exchange its thread starts (CurlExchange, and so every request of
// the cloud client) is aborted once the check answers true: a worker whose owner goes away or
// is stopped ends the exchange under way at once instead of waiting it out. An abort check
// set on a request itself is asked as well.
class ThreadAbortScope {
public:
    explicit ThreadAbortScope(AbortCheck check);
    ~ThreadAbortScope();
    ThreadAbortScope(const ThreadAbortScope&) = delete;
    ThreadAbortScope& operator=(const ThreadAbortScope&) = delete;

    // The check of the innermost scope of the calling thread; null when none stands.
    static const AbortCheck* Current();

private:
    AbortCheck check_;
    const AbortCheck* outer_;
};

class HttpRequest {
public:
    HttpRequest();
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool Open(const QString& url, const QString& verb, int timeoutMs, const QString& token, QString* message,
              int* kind);
    // Lines ending in "\r\n"; a line is taken only when no header of its name was added.
    bool AddHeaders(const QString& headers);
    bool Send(QString* message, int* kind);
    // "Content-Type: application/json; charset=utf-8" and "Accept: " accept (application/json
    // when empty).
    bool SendJson(const std::string& body, QString* message, int* kind, const QString& accept = {});
    // Sends a body of exactly length bytes that source produces while it is sent.
    bool SendStreamed(int64_t length, BodySource source, QString* message, int* kind);
    // Set before sending.
    void SetAbortCheck(AbortCheck check);
    bool ReadStatus(int& status, QString* message, int* kind);
    // The whole body (up to a NUL byte); false, with the transport's kind stored, when the
    // exchange broke before its end (a cut-off body keeps what came).
    bool ReadBody(std::string& body, QString* message = nullptr, int* kind = nullptr);
    // Into a temporary file beside path, renamed into place at the end; a cancelled or failed
    // read leaves no file.
    bool ReadBodyToFile(const QString& path, IPDF_Progress* progress, QString* message, int* kind);
    bool ReadBodyChunks(ChunkCallback callback, void* context, QString* message, int* kind);
    void Close();

private:
    bool Launch(QString* message, int* kind);
    bool FailAt(QString* message, int* kind, const char* step);
    bool FailWith(QString* message, int* kind);

    std::unique_ptr<ExchangeRequest> request_;
    std::unique_ptr<CurlExchange> exchange_;
};

}  // namespace cloud
