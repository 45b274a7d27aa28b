// The transfer library's exchanges and URL readings, over libcurl (CurlExchange.h says what
// they do).
#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "cloud/HttpLibrary.h"

namespace cloud {

namespace {

// Data waiting for the reader beyond this pauses the transfer.
constexpr size_t kPendingLimit = 256 * 1024;
// Counted over a whole chain: the fifth redirect is still followed and the sixth is refused.
constexpr int kMaxRedirects = 5;

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using CurlUrlPtr = std::unique_ptr<CURLU, CurlUrlDeleter>;

// Strings that libcurl hands out must go back through curl_free; delete would not match how they
// were allocated.
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

// Exchanges may start on several threads at once; call_once lets one of them run the global set-up
// while the others wait for it.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returns one component of a parsed URL, empty when it is absent. For the port, the flag makes
// libcurl fill in the scheme's default, so an https URL without a port reads as 443.
std::string Part(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, part == CURLUPART_PORT ? CURLU_DEFAULT_PORT : 0) != CURLUE_OK || !text)
        return {};
    CurlText owned(text);
    return std::string(text);
}

// Splits a URL with libcurl's own parser, so the checks made here and the later transfer agree on
// what the host is. Scheme and host are lowered so that they can be compared directly. With flags
// of 0 a URL without a scheme fails, and the outputs are then left untouched.
bool ReadUrlOrigin(const std::string& url, std::string& scheme, std::string& host, int& port) {
    CurlUrlPtr handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return false;
    scheme = Part(handle.get(), CURLUPART_SCHEME);
    host = Part(handle.get(), CURLUPART_HOST);
    const std::string portText = Part(handle.get(), CURLUPART_PORT);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    port = portText.empty() ? 0 : std::atoi(portText.c_str());
    return !scheme.empty() && !host.empty();
}

// Accepts https to any host, and http only to this machine: localhost, [::1] or a full dotted
// address starting with 127. Launch asks this for the first URL and again for a redirect target.
bool IsSecureOrLoopback(const std::string& url) {
    std::string scheme, host;
    int port = 0;
    if (!ReadUrlOrigin(url, scheme, host, port))
        return false;
    if (scheme == "https")
        return true;
    if (scheme != "http")
        return false;
    if (host == "localhost" || host == "[::1]")
        return true;
    // 127.0.0.0/8 written as a dotted IPv4 literal.
    int parts = 0;
    // -1 means that the current part has no digit yet, which is how an empty part, as in 127..1,
    // is told from a 0.
    int value = -1;
    for (const char c : host) {
        if (c == '.') {
            if (value < 0 || value > 255)
                return false;
            ++parts;
            value = -1;
        } else if (c >= '0' && c <= '9') {
            // The range is tested after each digit, so a long run of digits is refused at the
            // first value above 255 and cannot overflow.
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > 255)
                return false;
        } else {
            return false;
        }
    }
    return parts == 3 && value >= 0 && host.rfind("127.", 0) == 0;
}

// Builds a short text from a coarse word and the code in hex: a timeout, code 28, gives "network
// timeout (0x0000001C)". Codes outside the groups keep the word "error", an abort by the caller
// among them.
std::string ClassifyNetworkError(int curlCode) {
    const char* word = "error";
    switch (curlCode) {
    case CURLE_OPERATION_TIMEDOUT: word = "timeout"; break;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: word = "dns"; break;
    case CURLE_COULDNT_CONNECT: word = "connect"; break;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: word = "aborted"; break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: word = "bad-ca"; break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CERTPROBLEM: word = "tls"; break;
    default: break;
    }
    char text[64];
    std::snprintf(text, sizeof text, "network %s (0x%08X)", word, static_cast<unsigned>(curlCode));
    return text;
}

// One HTTP exchange, driven by its caller: no thread runs behind it, and bytes move only while
// ReadStatus or Read pumps the multi handle. Start comes first, then ReadStatus, then Read until
// it reports End or Failed. Body bytes wait in pending_ between the write callback and Read.
// libcurl holds this object's address for its callbacks, so the object cannot be copied.
class CurlConnection final : public ExchangeConnection {
public:
    CurlConnection() = default;
    ~CurlConnection() override { Close(); }
    CurlConnection(const CurlConnection&) = delete;
    CurlConnection& operator=(const CurlConnection&) = delete;

    bool Start(ExchangeRequest request) override;
    bool ReadStatus(long& status) override;
    std::string ContentType() const override;
    int64_t ContentLength() const override;
    std::string EffectiveUrl() const override;
    ExchangeReadOutcome Read(char* buffer, size_t count, size_t& got, int idleMs) override;
    const TransportFailure& Failure() const override { return failure_; }
    // Only the handles go. Bytes in pending_ can still be read, and failure_ keeps its reason.
    void Close() override { handles_.reset(); }

private:
    struct Handles;
    bool Launch(const std::string& url);
    bool Pump(int waitMs);
    bool Fail(int code, const std::string& text);
    static size_t OnData(char* data, size_t size, size_t count, void* self);
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBodyRead(char* data, size_t size, size_t count, void* self);

    ExchangeRequest request_;
    std::unique_ptr<Handles> handles_;
    std::string pending_;
    // Bytes before this offset have been read already; moving the offset saves shifting the rest
    // of the buffer on each Read.
    size_t pendingOffset_ = 0;
    bool paused_ = false;
    bool headersDone_ = false;
    bool finished_ = false;
    // Set by Pump when a transfer breaks or is aborted while the handles stay open, so that
    // headers and buffered bytes remain available. Fail closes the handles instead and leaves this
    // flag alone.
    bool failed_ = false;
    long status_ = 0;
    // Launch clears the other transfer state but not this, so hops add up along a chain and a
    // later request knows that it follows a redirect.
    int redirects_ = 0;
    TransportFailure failure_;
};

}  // namespace

struct CurlConnection::Handles {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    // libcurl wants the easy handle out of the multi handle before either is cleaned up. It uses
    // the header list without copying it, so the list is freed last. Either handle can be null
    // when Launch could not create both.
    ~Handles() {
        if (multi && easy)
            curl_multi_remove_handle(multi, easy);
        if (easy)
            curl_easy_cleanup(easy);
        if (multi)
            curl_multi_cleanup(multi);
        curl_slist_free_all(headers);
    }
};

// Records the reason, drops the handles and returns false, so a caller can leave with a single
// return statement.
bool CurlConnection::Fail(int code, const std::string& text) {
    failure_.code = code;
    failure_.text = text;
    failure_.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    failure_.aborted = code == CURLE_ABORTED_BY_CALLBACK;
    Close();
    return false;
}

bool CurlConnection::Start(ExchangeRequest request) {
    InitialiseCurlOnce();
    request_ = std::move(request);
    // A line break inside a header would be sent as the start of another header, so the request
    // ends here, before a handle exists.
    for (const std::string& line : request_.headers)
        if (line.find_first_of("\r\n") != std::string::npos)
            return Fail(CURLE_BAD_FUNCTION_ARGUMENT, "header holds a line break");
    return Launch(request_.url);
}

// Sets up one request from scratch, for Start and again for each redirect that ReadStatus follows;
// the transfer itself moves on in Pump. The url must not point into the current handles, because
// Close frees them before it is used.
bool CurlConnection::Launch(const std::string& url) {
    std::string scheme, host;
    int port = 0;
    if (!ReadUrlOrigin(url, scheme, host, port) || (scheme != "http" && scheme != "https"))
        return Fail(CURLE_URL_MALFORMAT, "bad url");
    if (!IsSecureOrLoopback(url))
        return Fail(CURLE_URL_MALFORMAT, "plain http is only allowed on loopback");
    Close();
    // A redirect answer may have brought a body of its own; left here, it would be read as the
    // beginning of the next answer.
    pending_.clear();
    pendingOffset_ = 0;
    paused_ = headersDone_ = finished_ = failed_ = false;
    status_ = 0;

    handles_ = std::make_unique<Handles>();
    handles_->multi = curl_multi_init();
    handles_->easy = curl_easy_init();
    CURL* easy = handles_->easy;
    if (!handles_->multi || !easy)
        return Fail(CURLE_OUT_OF_MEMORY, "out of memory");

    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // libcurl must not follow redirects itself, since ReadStatus compares the origins before each
    // hop.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    // Keeps libcurl from using signals for timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Pelcaro-Client/1.0");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, handles_->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlConnection::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlConnection::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // Less than a byte a second for that long is silence.
    const long timeoutMs = request_.timeoutMs > 0 ? request_.timeoutMs : kDefaultExchangeTimeoutMs;
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // This option counts whole seconds: 2500 ms becomes 2, while 400 ms would become 0 and switch
    // the check off, hence the floor of 1. No limit is set on the total time, so a long download
    // that keeps moving is not cut off.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, timeoutMs / 1000));

    const bool redirected = redirects_ > 0;
    // Only a GET is ever followed, so the next hop is a GET as well. The conditional yields a
    // temporary string, which the reference keeps alive to the end of the function.
    const std::string& verb = redirected ? std::string("GET") : request_.verb;
    if (verb == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (request_.bodyReader) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &CurlConnection::OnBodyRead);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
        // The length is announced before the body is pulled through OnBodyRead, so the reader has
        // to supply that many bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.bodyLength));
    } else {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl does not copy this body but reads it from request_, which must stay unchanged
        // while the handles are open. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request_.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
    }
    // Other verbs, such as PUT, use the POST set-up above with only the word in the request line
    // replaced.
    if (verb != "GET" && verb != "POST")
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, verb.c_str());

    // The caller's headers go with the first request only; a redirected one is sent without them.
    if (!redirected)
        for (const std::string& line : request_.headers)
            handles_->headers = curl_slist_append(handles_->headers, line.c_str());
    // A name without a value removes the Expect header that libcurl may add to an upload, which
    // would hold the body back while it waits for a 100 answer.
    handles_->headers = curl_slist_append(handles_->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handles_->headers);

    if (curl_multi_add_handle(handles_->multi, easy) != CURLM_OK)
        return Fail(CURLE_OUT_OF_MEMORY, "out of memory");
    return true;
}

size_t CurlConnection::OnData(char* data, size_t size, size_t count, void* self) {
    auto* me = static_cast<CurlConnection*>(self);
    const size_t bytes = size * count;
    // The test covers what is already waiting, not the new chunk, so the buffer can pass the limit
    // by one chunk. After a pause libcurl delivers the same chunk again, so nothing of it may be
    // stored here.
    if (me->pending_.size() - me->pendingOffset_ > kPendingLimit) {
        me->paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    me->pending_.append(data, bytes);
    return bytes;
}

size_t CurlConnection::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* me = static_cast<CurlConnection*>(self);
    const size_t bytes = size * count;
    const std::string line(data, bytes);
    if (line.rfind("HTTP/", 0) == 0) {
        // One exchange can bring several header blocks, an interim 100 before the real answer for
        // example, and each status line starts over.
        me->headersDone_ = false;
        const size_t space = line.find(' ');
        // "HTTP/1.1 404 Not Found" gives 404: atol starts after the first space and stops at the
        // next.
        me->status_ = space == std::string::npos ? 0 : std::atol(line.c_str() + space + 1);
    } else if (line == "\r\n" || line == "\n") {
        // An empty line closes the block, but after a status from 100 to 199 the real answer is
        // still to come.
        if (me->status_ >= 200 || me->status_ < 100)
            me->headersDone_ = true;
    }
    return bytes;
}

size_t CurlConnection::OnBodyRead(char* data, size_t size, size_t count, void* self) {
    auto* me = static_cast<CurlConnection*>(self);
    const long n = me->request_.bodyReader(data, size * count);
    // A negative count from the reader aborts the transfer, and 0 tells libcurl that the body has
    // ended.
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

// Does one round of transfer work, then waits up to waitMs for network activity. False means that
// there are no handles or that the transfer was aborted or broke; true says only that the round
// ran, whether or not the answer is complete.
bool CurlConnection::Pump(int waitMs) {
    if (!handles_ || failed_)
        return false;
    // Asked before each round. Both callers wait at most 100 ms at a time, so a silent connection
    // does not keep the question from being asked.
    if (request_.abortRequested && request_.abortRequested()) {
        failure_ =
            TransportFailure{CURLE_ABORTED_BY_CALLBACK, ClassifyNetworkError(CURLE_ABORTED_BY_CALLBACK), false, true};
        failed_ = true;
        return false;
    }
    if (paused_ && pending_.size() - pendingOffset_ <= kPendingLimit / 2) {
        // Resuming only at half the limit, 128 KiB, avoids a stop and start around each chunk. The
        // flag is cleared first because curl_easy_pause may call OnData at once, and that call may
        // set it again.
        paused_ = false;
        curl_easy_pause(handles_->easy, CURLPAUSE_CONT);
    }
    int running = 0;
    if (curl_multi_perform(handles_->multi, &running) != CURLM_OK)
        return Fail(CURLE_OUT_OF_MEMORY, "out of memory");
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(handles_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        if (message->data.result != CURLE_OK) {
            // The headers and the body read so far stay available; reads fail after them.
            const int code = message->data.result;
            failure_ = TransportFailure{code, ClassifyNetworkError(code), code == CURLE_OPERATION_TIMEDOUT,
                                        code == CURLE_ABORTED_BY_CALLBACK};
            failed_ = true;
            return false;
        }
        finished_ = true;
    }
    if (!finished_ && running > 0 && waitMs > 0)
        curl_multi_poll(handles_->multi, nullptr, 0, waitMs, nullptr);
    return true;
}

// Pumps until the final answer's headers are in, following permitted redirects on the way; status
// stays 0 on failure. Body bytes that arrive meanwhile wait in pending_ for Read.
bool CurlConnection::ReadStatus(long& status) {
    status = 0;
    while (handles_) {
        // A connection that broke after its headers still has a status to report; Read reports the
        // failure once the buffered bytes are used up.
        if (!Pump(100) && !(failed_ && headersDone_))
            return false;
        if (finished_ && !headersDone_)
            headersDone_ = status_ != 0;
        if (!headersDone_) {
            if (failed_) {
                Close();
                return false;
            }
            if (finished_)
                return Fail(CURLE_GOT_NOTHING, ClassifyNetworkError(CURLE_GOT_NOTHING));
            continue;
        }
        // 304 answers a conditional request and names no new place to go, so it is passed to the
        // caller like a normal status.
        const bool redirect = status_ >= 300 && status_ < 400 && status_ != 304;
        if (redirect && request_.followSameOrigin && request_.verb == "GET") {
            char* location = nullptr;
            // libcurl gives the target as an absolute URL even when the Location header was
            // relative. The text belongs to the easy handle, so it is copied before Launch frees
            // that handle.
            curl_easy_getinfo(handles_->easy, CURLINFO_REDIRECT_URL, &location);
            const std::string target = location ? location : "";
            std::string s1, h1, s2, h2;
            int p1 = 0, p2 = 0;
            // Scheme, host and port must all agree. A target that spells out port 443 matches an
            // https origin that leaves it out, a step from https to http does not match, and an
            // empty target fails to parse and is refused.
            const bool same = ReadUrlOrigin(EffectiveUrl(), s1, h1, p1) && ReadUrlOrigin(target, s2, h2, p2) &&
                              s1 == s2 && h1 == h2 && p1 == p2;
            if (!same || ++redirects_ > kMaxRedirects)
                return Fail(CURLE_TOO_MANY_REDIRECTS, "redirect refused");
            if (!Launch(target))
                return false;
            continue;
        }
        status = status_;
        return true;
    }
    return false;
}

std::string CurlConnection::ContentType() const {
    char* type = nullptr;
    if (!handles_ || curl_easy_getinfo(handles_->easy, CURLINFO_CONTENT_TYPE, &type) != CURLE_OK || !type)
        return {};
    return type;
}

// -1 stands for an unknown length, both without handles and when the server did not announce one.
int64_t CurlConnection::ContentLength() const {
    curl_off_t length = -1;
    if (!handles_ || curl_easy_getinfo(handles_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK)
        return -1;
    return length;
}

// Each hop is a request of its own, so after redirects this is the URL of the last one launched.
std::string CurlConnection::EffectiveUrl() const {
    char* url = nullptr;
    if (!handles_ || curl_easy_getinfo(handles_->easy, CURLINFO_EFFECTIVE_URL, &url) != CURLE_OK || !url)
        return {};
    return url;
}

// Buffered bytes are handed out before failure, end or idleness is considered, so what arrived
// ahead of a break still reaches the caller. A negative idleMs waits without a limit; 0 only looks
// at the buffer and gives Idle when it is empty and the transfer is still open.
ExchangeReadOutcome CurlConnection::Read(char* buffer, size_t count, size_t& got, int idleMs) {
    got = 0;
    int waited = 0;
    for (;;) {
        const size_t available = pending_.size() - pendingOffset_;
        if (available > 0) {
            got = std::min(count, available);
            std::copy_n(pending_.data() + pendingOffset_, got, buffer);
            pendingOffset_ += got;
            if (pendingOffset_ == pending_.size()) {
                pending_.clear();
                pendingOffset_ = 0;
            }
            return ExchangeReadOutcome::Data;
        }
        if (failed_ || !handles_)
            return ExchangeReadOutcome::Failed;
        if (finished_)
            return ExchangeReadOutcome::End;
        if (idleMs >= 0 && waited >= idleMs)
            return ExchangeReadOutcome::Idle;
        // An idleMs of 250 is waited out in steps of 100, 100 and 50.
        const int step = idleMs < 0 ? 100 : std::min(100, idleMs - waited);
        // A failing pump may still have taken in bytes that came with the broken connection:
        // the next turn hands them over before it reports the failure.
        Pump(std::max(step, 1));
        waited += std::max(step, 1);
    }
}

namespace {

// Holds no state of its own, so a single instance can hand out any number of independent
// connections.
class CurlLibrary final : public HttpLibrary {
public:
    std::unique_ptr<ExchangeConnection> NewConnection() const override { return std::make_unique<CurlConnection>(); }
    bool UrlOrigin(const std::string& url, std::string& scheme, std::string& host, int& port) const override {
        return ReadUrlOrigin(url, scheme, host, port);
    }
    bool IsSecureOrLoopbackUrl(const std::string& url) const override { return IsSecureOrLoopback(url); }
};

}  // namespace

}  // namespace cloud

// C linkage and default visibility keep this name plain and exported, so it can be looked up by
// name in the built library.
extern "C" __attribute__((visibility("default"))) const void* pelcaro_http_library_v1() {
    // Created on the first call and owned here; callers must not delete it.
    static const cloud::CurlLibrary library;
    // The cast to the base comes before the type is lost: a void pointer may only be turned back
    // into the type it was made from, here HttpLibrary.
    return static_cast<const cloud::HttpLibrary*>(&library);
}
