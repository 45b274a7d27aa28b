// One HTTP or HTTPS exchange over libcurl, read by the caller at its own pace: start it,
// wait for the status, then pull the body in pieces (with an idle tick while the server is
// silent). Every cloud transport in the program is built on it.
//
// What it always does: certificates and host names are verified, TLS 1.2 or later, only
// http and https, no redirect is followed except, when asked, to the same scheme, host and
// port; header lines holding CR or LF are refused; a connect and an idle time-out end an
// exchange with a server that stays silent.
//
// libcurl and the libraries it needs lie in the transfer library (HttpLibrary.h), opened the
// first time an exchange starts or a URL is read. Without it no exchange starts and no URL
// is taken, with the library's reason as the failure's text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cloud {

// The connect and idle time-out of an exchange that names none: no exchange waits on a silent
// server without end.
constexpr long kDefaultExchangeTimeoutMs = 30000;

struct ExchangeRequest {
    std::string url;
    std::string verb = "GET";
    // Connect time-out, and the longest silence tolerated while sending or receiving; 0 (or
    // less) takes kDefaultExchangeTimeoutMs.
    long timeoutMs = 0;
    // "Name: value" lines without line ends.
    std::vector<std::string> headers;
    // The body, sent when hasBody is set (an empty body is then sent as such).
    std::string body;
    bool hasBody = false;
    // A body produced while it is sent, of exactly bodyLength bytes. The reader fills up to
    // the given count and answers how many bytes it wrote, or -1 to abort the exchange.
    std::function<long(char*, size_t)> bodyReader;
    int64_t bodyLength = -1;
    // Asked whenever the exchange waits on the network; true aborts it.
    std::function<bool()> abortRequested;
    // Follows up to five redirects of a GET, each only to the same scheme, host and port.
    bool followSameOrigin = false;
};

// The word and kind of a failed exchange; code is the libcurl result.
struct TransportFailure {
    int code = 0;
    std::string text;  // "network timeout (0x0000001C)"
    bool timedOut = false;
    bool aborted = false;  // the abort check answered true
};

enum class ExchangeReadOutcome { Data, End, Idle, Failed };

class ExchangeConnection;

class CurlExchange {
public:
    using ReadOutcome = ExchangeReadOutcome;

    CurlExchange();
    ~CurlExchange();
    CurlExchange(const CurlExchange&) = delete;
    CurlExchange& operator=(const CurlExchange&) = delete;

    // False (with the reason in Failure().text) for a URL that is not http or https or has no
    // host, or a header line holding CR or LF; nothing goes to the network then.
    bool Start(ExchangeRequest request);
    // Runs the exchange until the response's headers are in; false when it failed first.
    bool ReadStatus(long& status);
    // Headers of the response, after ReadStatus.
    std::string ContentType() const;
    int64_t ContentLength() const;  // -1 when absent
    std::string EffectiveUrl() const;

    // Up to count bytes of the body into buffer. Waits for data at most idleMs (Idle when none
    // came), or without limit for idleMs < 0.
    ReadOutcome Read(char* buffer, size_t count, size_t& got, int idleMs = -1);
    // The whole rest of the body, up to limit bytes (the rest is not read); false on failure.
    bool ReadAll(std::string& out, size_t limit = SIZE_MAX);

    const TransportFailure& Failure() const;
    void Close();

private:
    std::unique_ptr<ExchangeConnection> connection_;
    TransportFailure failure_;
};

// True when the URL is https, or http to a loopback host (127.0.0.0/8, ::1, localhost).
bool IsSecureOrLoopbackUrl(const std::string& url);
// Lower-cased scheme, host and port of a URL; false when it has none.
bool UrlOrigin(const std::string& url, std::string& scheme, std::string& host, int& port);

}  // namespace cloud
