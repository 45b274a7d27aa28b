/*
 * Turns a configured base URL and a resource path into an HTTP exchange, and its outcome into a
 * response or an ApiError. ApiClient is the single shared holder of address, token and client
 * details, guarded by one mutex. Context copies them out under that lock, and Request then works
 * from the copy alone, so no lock is held during network traffic. Each Request parses the base URL
 * into a RestHttpClient of its own, runs Execute, and sorts the result into network failure,
 * success or refusal. FetchResource is a table of fixed resources on top of Request.
 */
#include "cloud/ApiClient.h"

#include "cloud/CloudErrors.h"
#include "cloud/CurlExchange.h"
#include "cloud/JsonReply.h"
#include "cloud/TextUtils.h"

#include <json/value.h>

namespace cloud {

namespace {

// The product's web site, the base URL until start-up sets the configured one.
constexpr char16_t kDefaultBaseUrl[] = u"https://www.pelcaro.com";
constexpr size_t kErrorTextLimit = 200;

}  // namespace

RestHttpClient::RestHttpClient() {
    QString ignored;
    ParseBaseUrl(QString::fromUtf16(kDefaultBaseUrl), ignored);
}

bool RestHttpClient::ParseBaseUrl(const QString& url, QString& message) {
    const QString text = url.trimmed();
    if (text.isEmpty()) {
        message = QStringLiteral("empty base URL");
        return false;
    }
    const qsizetype mark = text.indexOf(QStringLiteral("://"));
    // Zero is refused as well as a missing mark, since "://host" has no scheme in front of it.
    if (mark <= 0) {
        message = QStringLiteral("base URL must start with http:// or https://");
        return false;
    }
    const QString scheme = text.left(mark).toLower();
    bool secure = true;
    if (scheme == u"https") {
        secure = true;
    } else if (scheme == u"http") {
        secure = false;
    } else {
        message = QStringLiteral("unsupported URL scheme: ") + scheme;
        return false;
    }
    const QString rest = text.mid(mark + 3);
    const qsizetype slash = rest.indexOf(u'/');
    const QString authority = slash < 0 ? rest : rest.left(slash);
    QString path = slash < 0 ? QString() : rest.mid(slash);
    if (authority.isEmpty()) {
        message = QStringLiteral("base URL has no host");
        return false;
    }
    int port = secure ? 443 : 80;
    QString host = authority;
    const qsizetype colon = authority.indexOf(u':');
    if (colon >= 0) {
        host = authority.left(colon);
        const std::string digits = authority.mid(colon + 1).toStdString();
        const int64_t value = ParseDecimalPrefix(digits);
        // The range is checked on the 64-bit value, before the cast to int, so a port such as
        // 70000 is refused and not altered by narrowing.
        if (value < 1 || value > 65535) {
            message = QStringLiteral("invalid port in base URL");
            return false;
        }
        port = static_cast<int>(value);
    }
    if (host.isEmpty()) {
        message = QStringLiteral("base URL has no host");
        return false;
    }
    // Characters that would end the authority or reach a header never belong to a host.
    for (const QChar c : host) {
        if (c.isSpace() || c == u'@' || c == u'?' || c == u'#' || c == u'\\') {
            message = QStringLiteral("base URL has no host");
            return false;
        }
    }
    // The loop stops at a single "/", which the next step empties. Relative URLs begin with "/",
    // so a trailing slash kept here would double it when Execute joins the two.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path == u"/")
        path.clear();
    QString normalised = (secure ? QStringLiteral("https://") : QStringLiteral("http://")) + host;
    if (port != (secure ? 443 : 80))
        normalised += u':' + QString::number(port);
    normalised += path;
    // Plain HTTP passes only for a loopback address. The refusal has its own message constant
    // because ApiClient compares against it to tell this case from a malformed URL.
    if (!secure && !IsSecureOrLoopbackUrl(normalised.toStdString())) {
        message = QString::fromUtf16(kPlainHttpRefused);
        return false;
    }
    baseUrl_ = normalised;
    host_ = host;
    basePath_ = path;
    port_ = port;
    secure_ = secure;
    return true;
}

bool RestHttpClient::SetBaseUrl(const QString& url) {
    const RestHttpClient saved = *this;
    QString message;
    if (ParseBaseUrl(url, message))
        return true;
    *this = saved;
    return false;
}

// Returns true once a whole reply has arrived, whatever its status, so a 404 is also true here. On
// failure the status is 0 and errorText holds the reason.
bool RestHttpClient::Execute(const QString& verb, const QString& relativeUrl, const std::string* body,
                             const QString& token, RestHttpResult& result) const {
    result = RestHttpResult{};
    ExchangeRequest request;
    request.url = WideToUtf8(baseUrl_ + relativeUrl);
    request.verb = verb.toStdString();
    request.timeoutMs = timeoutMs_;
    request.headers = {"Content-Type: application/json", "Accept: application/json"};
    if (!token.isEmpty())
        request.headers.push_back("Authorization: Bearer " + WideToUtf8(token));
    // A null body and an empty one are treated alike: the request goes out without a body.
    if (body && !body->empty()) {
        request.body = *body;
        request.hasBody = true;
    }
    CurlExchange exchange;
    long status = 0;
    if (!exchange.Start(std::move(request)) || !exchange.ReadStatus(status)) {
        result.errorText = QString::fromStdString(exchange.Failure().text);
        return false;
    }
    result.status = status;
    if (!exchange.ReadAll(result.body)) {
        // The status had already arrived, but it is set back to 0 because Request recognises a
        // transport failure by that value. A reply cut off after a 200 would otherwise pass as a
        // success with half a body.
        result.status = 0;
        result.body.clear();
        result.errorText = QString::fromStdString(exchange.Failure().text);
        return false;
    }
    return true;
}

QString UrlEncodeQueryValue(const QString& value) { return PercentEncode(value); }

void FillErrorFromBody(int status, const std::string& body, ApiError& error) {
    error.status = status;
    error.code.clear();
    error.message.clear();
    Json::Value reply;
    // The object check keeps arrays and plain values out, as the fields are looked up by name. The
    // first non-empty text among the three names wins.
    if (ParseJsonText(body, reply) && reply.isObject()) {
        error.code = JsonWide(reply, "error");
        for (const char* name : {"message", "detail", "reason"}) {
            error.message = JsonWide(reply, name);
            if (!error.message.isEmpty())
                break;
        }
    }
    if (!error.code.isEmpty())
        return;
    // A reply without an error code, such as a gateway's HTML page, is described by the first 200
    // bytes of its trimmed body. The code is then built from the status, so 502 gives "http_502"
    // and the code is not left empty.
    const QByteArray trimmed = QByteArray::fromStdString(body).trimmed();
    error.message = QString::fromUtf8(trimmed.left(static_cast<qsizetype>(kErrorTextLimit)));
    error.code = QStringLiteral("http_%1").arg(status);
}

// Takes the default address from a fresh RestHttpClient, so that it starts out in the same
// normalised form SetBaseUrl stores.
ApiClient::ApiClient() : baseUrl_(RestHttpClient().BaseUrl()) {}

ApiClient& ApiClient::Instance() {
    static ApiClient client;
    return client;
}

bool ApiClient::SetBaseUrl(const QString& url) {
    RestHttpClient parser;
    QString message;
    if (!parser.ParseBaseUrl(url, message)) {
        // A plain HTTP address is stored although the call returns false. Request then parses it
        // again, meets the same refusal and reports the insecure address, where keeping the old
        // value would quietly send requests to the previous server. Any other bad URL leaves the
        // stored one in place.
        if (message == QStringView(RestHttpClient::kPlainHttpRefused)) {
            std::lock_guard lock(mutex_);
            baseUrl_ = url.trimmed();
        }
        return false;
    }
    std::lock_guard lock(mutex_);
    baseUrl_ = parser.BaseUrl();
    return true;
}

void ApiClient::SetClientVersion(const QString& version) {
    std::lock_guard lock(mutex_);
    clientVersion_ = version;
}

void ApiClient::SetPlatform(const QString& platform) {
    std::lock_guard lock(mutex_);
    platform_ = platform;
}

void ApiClient::SetSessionToken(const QString& token) {
    std::lock_guard lock(mutex_);
    sessionToken_ = token;
}

QString ApiClient::BaseUrl() const {
    std::lock_guard lock(mutex_);
    return baseUrl_;
}

QString ApiClient::SessionToken() const {
    std::lock_guard lock(mutex_);
    return sessionToken_;
}

// All five values are read under one lock. Calling BaseUrl and SessionToken one after the other
// could pair an old address with a new token.
RequestContext ApiClient::Context() const {
    std::lock_guard lock(mutex_);
    return RequestContext{baseUrl_, sessionToken_, clientVersion_, platform_, defaultTimeoutMs_};
}

bool ApiClient::Request(const RequestContext& context, const QString& verb, const QString& path,
                        const std::string* body, bool requireToken, std::string& response, ApiError* error,
                        int* sessionExpired, int timeoutMs) {
    response.clear();
    if (sessionExpired)
        *sessionExpired = 0;
    // This 401 is made locally, before any network work, and leaves sessionExpired at 0: the
    // caller was not signed in, which differs from a session the server has ended.
    if (requireToken && context.sessionToken.isEmpty()) {
        if (error)
            *error = ApiError{401, QStringLiteral("not_signed_in"), {}};
        return false;
    }
    QString relative = QStringLiteral("/api/v1") + path;
    if (!context.clientVersion.isEmpty()) {
        // The path may bring its own query, as the hand-off resource does, so the joining
        // character depends on it. With version "12" and platform "win", "/client/plugins" becomes
        // "/api/v1/client/plugins?version=12&platform=win". The platform is sent only along with a
        // version.
        relative += relative.contains(u'?') ? u'&' : u'?';
        relative += QStringLiteral("version=") + UrlEncodeQueryValue(context.clientVersion);
        if (!context.platform.isEmpty())
            relative += QStringLiteral("&platform=") + UrlEncodeQueryValue(context.platform);
    }
    RestHttpClient client;
    QString refusal;
    if (!client.ParseBaseUrl(context.baseUrl, refusal)) {
        if (error)
            *error = refusal == QStringView(RestHttpClient::kPlainHttpRefused)
                         ? ApiError{0, QString::fromUtf16(RestHttpClient::kInsecureAddressCode),
                                    DefaultCloudErrorMessage(kCloudInsecureAddress)}
                         : ApiError{0, QStringLiteral("network_error"), QStringLiteral("bad url")};
        return false;
    }
    // Zero means not set: the call's own time-out wins, then the context's, then the built-in
    // default.
    client.SetTimeout(timeoutMs != 0 ? timeoutMs
                                     : (context.defaultTimeoutMs != 0 ? context.defaultTimeoutMs : kDefaultTimeoutMs));
    RestHttpResult result;
    // The return value is not needed, because Execute leaves the status at 0 for every failure.
    // The token is passed only when the call requires it, so public resources are fetched without
    // it.
    client.Execute(verb, relative, body, requireToken ? context.sessionToken : QString(), result);
    if (result.status == 0) {
        if (error)
            *error = ApiError{0, QStringLiteral("network_error"), result.errorText};
        return false;
    }
    // Filled for refusals too, so the caller can read the raw body next to the error; after a
    // network failure it stays empty.
    response = result.body;
    const int status = static_cast<int>(result.status);
    if (status >= 200 && status <= 299) {
        if (error)
            error->Clear();
        return true;
    }
    ApiError filled;
    FillErrorFromBody(status, result.body, filled);
    // A 401 alone is not enough: the code must also name the session or token. A 401 without a
    // code becomes "http_401" and leaves the flag at 0.
    if (sessionExpired && status == 401 && requireToken &&
        (filled.code == u"invalid_session" || filled.code == u"unauthorized" || filled.code == u"invalid_token"))
        *sessionExpired = 1;
    if (error)
        *error = filled;
    return false;
}

bool ApiClient::FetchResource(const RequestContext& context, int resource, const QString& next, std::string& response,
                              ApiError* error, int* sessionExpired) {
    response.clear();
    struct Entry {
        const char* verb;
        const char16_t* path;
        bool token;
    };
    // The resource number is the index into this table, so the order of the rows must match the
    // resource constants, and the row that kWebHandoff selects must be the one ending in "next=".
    static constexpr Entry kResources[] = {
        {"GET", u"/client/ui-config", true},      {"GET", u"/client/plugins/mine", true},
        {"GET", u"/client/plugins", false},       {"GET", u"/client/plugins/private", true},
        {"GET", u"/client/plugins/tenant", true}, {"GET", u"/client/plugins/revocations", true},
        {"POST", u"/auth/handoff?next=", true},
    };
    // Both ends are checked before the table is indexed. Request is not reached on this path, so
    // its reset of sessionExpired is repeated here.
    if (resource < 0 || resource >= static_cast<int>(std::size(kResources))) {
        if (error)
            *error = ApiError{400, QStringLiteral("unsupported"), {}};
        if (sessionExpired)
            *sessionExpired = 0;
        return false;
    }
    const Entry& entry = kResources[resource];
    QString path = QString::fromUtf16(entry.path);
    if (resource == kWebHandoff) {
        // The hand-off target is a path of the web site; anything that could leave the
        // query (a fragment, another query, a line break) is encoded.
        path += next.isEmpty() ? QStringLiteral("/ai/builder") : UrlEncodeQueryValue(next);
    }
    return Request(context, QString::fromLatin1(entry.verb), path, nullptr, entry.token, response, error,
                   sessionExpired, 0);
}

}  // namespace cloud
