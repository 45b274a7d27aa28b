// The REST client of the web service: its base URL, session token, client version and
// platform, one blocking JSON request with a uniform error record, and the fixed client
// resources (UI configuration, plugin catalogues, web hand-off).
#pragma once

#include <QString>

#include <mutex>
#include <string>

namespace cloud {

struct ApiError {
    int status = 0;   // the HTTP status; 0 when none was received
    QString code;     // a short snake-case word
    QString message;  // for people; may be empty
    void Clear() { *this = ApiError{}; }
};

// The client's configuration copied at the moment a request starts.
struct RequestContext {
    QString baseUrl;
    QString sessionToken;
    QString clientVersion;
    QString platform;
    int defaultTimeoutMs = 15000;
};

struct RestHttpResult {
    long status = 0;  // 0: no HTTP status
    std::string body;
    QString errorText;
};

// One request against a parsed base URL. Lives for one call.
class RestHttpClient {
public:
    // The message of ParseBaseUrl for plain http to a host that is not this computer.
    static constexpr char16_t kPlainHttpRefused[] = u"plain http is only allowed on loopback";
    // The code of the ApiError of a request to such an address.
    static constexpr char16_t kInsecureAddressCode[] = u"insecure_address";

    RestHttpClient();

    // Trims, checks and normalises a base URL ("HTTPS://svc:443/api//" gives
    // "https://svc/api"); plain http only to a loopback host. False with a message otherwise.
    bool ParseBaseUrl(const QString& url, QString& message);
    // ParseBaseUrl that leaves the object as it was when the URL is refused.
    bool SetBaseUrl(const QString& url);

    const QString& BaseUrl() const { return baseUrl_; }
    const QString& Host() const { return host_; }
    const QString& BasePath() const { return basePath_; }
    int Port() const { return port_; }
    bool IsSecure() const { return secure_; }
    void SetTimeout(int ms) { timeoutMs_ = ms; }

    // GET or POST of base path + relative URL with JSON headers and, when the token is not
    // empty, "Authorization: Bearer <token>". True when a status and body were read.
    bool Execute(const QString& verb, const QString& relativeUrl, const std::string* body, const QString& token,
                 RestHttpResult& result) const;

private:
    QString baseUrl_;
    QString host_;
    QString basePath_;
    int port_ = 443;
    bool secure_ = true;
    int timeoutMs_ = 15000;
};

// The percent-encoded UTF-8 form of a query value.
QString UrlEncodeQueryValue(const QString& value);

class ApiClient {
public:
    // The client resources FetchResource knows.
    enum Resource : int {
        kUiConfig = 0,
        kPluginsMine = 1,
        kPlugins = 2,
        kPluginsPrivate = 3,
        kPluginsTenant = 4,
        kPluginRevocations = 5,
        kWebHandoff = 6,
    };
    static constexpr int kDefaultTimeoutMs = 15000;

    static ApiClient& Instance();

    // False when the URL is refused. A plain http address of another computer is kept as it
    // was given, so that every request says the address must use https instead of going to
    // another service; any other refused URL leaves the previous one.
    bool SetBaseUrl(const QString& url);
    void SetClientVersion(const QString& version);
    void SetPlatform(const QString& platform);
    void SetSessionToken(const QString& token);

    QString BaseUrl() const;
    QString SessionToken() const;
    RequestContext Context() const;

    // One request to base URL + "/api/v1" + path; true for a 2xx answer. The body of any
    // answer goes to response. sessionExpired becomes 1 when a request that needed the token
    // was refused with 401 and "invalid_session", "unauthorized" or "invalid_token".
    static bool Request(const RequestContext& context, const QString& verb, const QString& path,
                        const std::string* body, bool requireToken, std::string& response, ApiError* error,
                        int* sessionExpired, int timeoutMs = 0);
    // One of the fixed resources; next is the web hand-off's target path ("/ai/builder" when
    // empty).
    static bool FetchResource(const RequestContext& context, int resource, const QString& next, std::string& response,
                              ApiError* error, int* sessionExpired);

private:
    ApiClient();

    mutable std::mutex mutex_;
    QString sessionToken_;
    QString baseUrl_;
    QString clientVersion_;
    QString platform_;
    int defaultTimeoutMs_ = kDefaultTimeoutMs;
};

// The error record of a refused request: the JSON "error" code with "message", "detail" or
// "reason"; otherwise "http_<status>" and the trimmed body's first 200 bytes.
void FillErrorFromBody(int status, const std::string& body, ApiError& error);

}  // namespace cloud
