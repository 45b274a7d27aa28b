// The request core against a loopback service: base URLs, the query it adds, which requests
// carry the token, and the error record of every kind of refusal.
#include <gtest/gtest.h>

#include "cloud/ApiClient.h"
#include "support/loopback_service.h"

namespace {

using namespace cloud;
using pelcaro_test::LoopbackService;
using pelcaro_test::Reply;

// Each row runs on a fresh client. A row with a normalised form must be accepted and read back in
// exactly that form, and a row without one must be refused with exactly that message, so a change
// in the wording of a refusal fails here too.
TEST(BaseUrl, ParsesAndNormalises) {
    struct Case {
        const char* input;
        const char* normalised;  // null: refused with the message
        const char* message;
    };
    const Case cases[] = {
        {"HTTPS://svc:443/api//", "https://svc/api", nullptr},
        {"  https://Svc.Example:8443/ ", "https://Svc.Example:8443", nullptr},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080", nullptr},
        {"http://localhost", "http://localhost", nullptr},
        {"http://svc:8080/", nullptr, "plain http is only allowed on loopback"},
        {"http://127.0.0.1.evil.example/", nullptr, "plain http is only allowed on loopback"},
        {"ftp://svc", nullptr, "unsupported URL scheme: ftp"},
        {"svc/api", nullptr, "base URL must start with http:// or https://"},
        {"://svc", nullptr, "base URL must start with http:// or https://"},
        {"https://svc:0", nullptr, "invalid port in base URL"},
        {"https://svc:65536", nullptr, "invalid port in base URL"},
        {"https://", nullptr, "base URL has no host"},
        {"https://:443/x", nullptr, "base URL has no host"},
        {"https://user@svc", nullptr, "base URL has no host"},
        {"   ", nullptr, "empty base URL"},
    };
    for (const Case& c : cases) {
        // A new client for every row, because a refused URL leaves the previous one in place and
        // would otherwise carry a result from row to row.
        RestHttpClient client;
        QString message;
        const bool ok = client.ParseBaseUrl(QString::fromUtf8(c.input), message);
        if (c.normalised) {
            EXPECT_TRUE(ok) << c.input << ": " << message.toStdString();
            EXPECT_EQ(client.BaseUrl().toStdString(), c.normalised) << c.input;
        } else {
            EXPECT_FALSE(ok) << c.input;
            EXPECT_EQ(message.toStdString(), c.message) << c.input;
        }
    }
}

TEST(BaseUrl, RefusedUrlLeavesClientAsItWas) {
    RestHttpClient client;
    ASSERT_TRUE(client.SetBaseUrl(QStringLiteral("https://svc:8443/api")));
    EXPECT_FALSE(client.SetBaseUrl(QStringLiteral("ftp://other")));
    EXPECT_EQ(client.BaseUrl(), QStringLiteral("https://svc:8443/api"));
    // Port and path are read back on their own as well as the URL, so a refusal that had already
    // overwritten one of the parsed parts would show up here.
    EXPECT_EQ(client.Port(), 8443);
    EXPECT_EQ(client.BasePath(), QStringLiteral("/api"));
}

class ApiRequest : public testing::Test {
protected:
    // The base URL handed over has no "/api/v1". The request core puts it in front of the path,
    // which is why the tests register "/api/v1/x" and then ask for "/x". Passing {} as the token
    // gives a context of a user who is not signed in.
    RequestContext Context(const QString& token = QStringLiteral("T0k")) const {
        return RequestContext{QString::fromStdString(service.BaseUrl()), token, QStringLiteral("1.2.3.0004"),
                              QStringLiteral("linux"), 5000};
    }
    LoopbackService service;
};

TEST_F(ApiRequest, AddsVersionAndPlatformToTheQuery) {
    service.Set("GET", "/api/v1/client/ui-config", Reply{200, "application/json", "{}"});
    service.Set("GET", "/api/v1/x", Reply{200, "application/json", "{}"});
    std::string response;
    // The record starts with the values of an earlier failure, so the two checks after the call
    // prove that a successful request resets the status to 0 and empties the code.
    ApiError error{500, QStringLiteral("old"), QStringLiteral("old")};
    ASSERT_TRUE(ApiClient::FetchResource(Context(), ApiClient::kUiConfig, {}, response, &error, nullptr));
    EXPECT_EQ(error.status, 0);
    EXPECT_TRUE(error.code.isEmpty());
    // The path already has a query, so the version must be joined with "&" and not with a second
    // "?": "/x?a=1" becomes "/x?a=1&version=1.2.3.0004&platform=linux". The false says that the
    // request needs no token.
    ASSERT_TRUE(ApiClient::Request(Context(), QStringLiteral("GET"), QStringLiteral("/x?a=1"), nullptr, false, response,
                                   nullptr, nullptr));
    RequestContext noVersion = Context();
    // With the version empty the platform is left out as well, although the context still names
    // linux, and the third target ends as plain "/api/v1/x".
    noVersion.clientVersion.clear();
    ASSERT_TRUE(ApiClient::Request(noVersion, QStringLiteral("GET"), QStringLiteral("/x"), nullptr, false, response,
                                   nullptr, nullptr));
    const auto requests = service.Requests();
    // The size is asserted first because the lines below index the list, and a missing request
    // would make them read past its end.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].target, "/api/v1/client/ui-config?version=1.2.3.0004&platform=linux");
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer T0k");
    EXPECT_EQ(requests[1].target, "/api/v1/x?a=1&version=1.2.3.0004&platform=linux");
    // The context holds a token here too. It stays out of the request because the call did not ask
    // for one, so a token goes out only with requests that need it.
    EXPECT_FALSE(requests[1].HasHeader("Authorization"));
    EXPECT_EQ(requests[2].target, "/api/v1/x");
}

TEST_F(ApiRequest, WebHandOffEncodesItsTarget) {
    service.Set("POST", "/api/v1/auth/handoff", Reply{200, "application/json", "{}"});
    std::string response;
    // An empty argument makes the hand-off fall back to "/ai/builder" as its target, as the first
    // request below shows. The reply is registered for POST alone, so the resource also has to
    // choose that method.
    ASSERT_TRUE(ApiClient::FetchResource(Context(), ApiClient::kWebHandoff, {}, response, nullptr, nullptr));
    ASSERT_TRUE(ApiClient::FetchResource(Context(), ApiClient::kWebHandoff, QStringLiteral("/a#b?c"), response, nullptr,
                                         nullptr));
    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/api/v1/auth/handoff?next=/ai/builder&version=1.2.3.0004&platform=linux");
    // The parameter is compared after the service decoded it. Sent raw, the "#" of "/a#b?c" would
    // begin a fragment and the target would be cut to "/a", so getting the whole text back proves
    // that it was encoded.
    EXPECT_EQ(requests[1].params.at("next"), "/a#b?c");
}

TEST_F(ApiRequest, NothingIsSentWithoutTheTokenItNeedsOrForAnUnknownResource) {
    // The response and the expired flag start with leftovers, because a request refused before it
    // is sent must clear its outputs too: the text becomes empty and the 7 becomes 0.
    std::string response = "stale";
    ApiError error;
    int expired = 7;
    EXPECT_FALSE(ApiClient::FetchResource(Context({}), ApiClient::kUiConfig, {}, response, &error, &expired));
    EXPECT_EQ(error.status, 401);
    EXPECT_EQ(error.code, QStringLiteral("not_signed_in"));
    EXPECT_EQ(expired, 0);
    EXPECT_TRUE(response.empty());
    // No resource has the number 7. The token is present this time, so the unknown resource is the
    // sole reason for the refusal.
    EXPECT_FALSE(ApiClient::FetchResource(Context(), 7, {}, response, &error, &expired));
    EXPECT_EQ(error.status, 400);
    EXPECT_EQ(error.code, QStringLiteral("unsupported"));
    // The 401 and 400 above look like HTTP answers but are made on this side, since the service
    // saw no request at all.
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(ApiRequest, RefusalsBecomeErrorRecords) {
    // 304 characters in all: two spaces, 300 times x, two spaces. The expected message is 200
    // times x, so the spaces at the ends are trimmed before the text is cut to 200. Cutting first
    // would leave 198.
    const std::string longBody = "  " + std::string(300, 'x') + "  ";
    struct Case {
        int status;
        std::string contentType;
        std::string body;
        bool requireToken;
        const char* code;
        std::string message;
        int expired;
    };
    // A string in "error" becomes the code, and "detail" or "reason" the message, which stays
    // empty when neither is there. If "error" is an object, or the body is plain text or HTML, the
    // code is "http_" with the status and the message is the body itself. The expired flag is 1
    // just for the row where three things meet: status 401, code "invalid_token" and a request
    // that needed the token.
    const Case cases[] = {
        {404, "text/plain", "Not Found", false, "http_404", "Not Found", 0},
        {500, "application/json", "{\"error\":{\"x\":1},\"message\":\"m\"}", false, "http_500",
         "{\"error\":{\"x\":1},\"message\":\"m\"}", 0},
        {409, "application/json", "{\"error\":\"conflict\",\"detail\":\"d\"}", false, "conflict", "d", 0},
        {409, "application/json", "{\"error\":\"conflict\",\"reason\":\"r\"}", false, "conflict", "r", 0},
        {401, "application/json", "{\"error\":\"invalid_token\"}", true, "invalid_token", "", 1},
        {401, "application/json", "{\"error\":\"invalid_token\"}", false, "invalid_token", "", 0},
        {401, "application/json", "{\"error\":\"expired\"}", true, "expired", "", 0},
        {502, "text/html", longBody, false, "http_502", std::string(200, 'x'), 0},
    };
    for (const Case& c : cases) {
        service.Set("GET", "/api/v1/r", Reply{c.status, c.contentType, c.body});
        std::string response;
        ApiError error;
        // Starts at -1, a value no row expects, so a 0 found afterwards was written by the
        // request.
        int expired = -1;
        EXPECT_FALSE(ApiClient::Request(Context(), QStringLiteral("GET"), QStringLiteral("/r"), nullptr, c.requireToken,
                                        response, &error, &expired));
        EXPECT_EQ(error.status, c.status) << c.body;
        EXPECT_EQ(error.code.toStdString(), c.code) << c.body;
        EXPECT_EQ(error.message.toStdString(), c.message) << c.body;
        EXPECT_EQ(expired, c.expired) << c.body;
        // The caller still gets the whole body as it was sent, even where the message in the
        // record was trimmed and cut.
        EXPECT_EQ(response, c.body);
    }
}

TEST_F(ApiRequest, NoAnswerIsANetworkError) {
    int closedPort = 0;
    {
        // This service lives just long enough to be given a free port. Leaving the block destroys
        // it, so nothing listens on that port any more and the connection fails at once, without
        // waiting for a time limit.
        LoopbackService gone;
        closedPort = gone.Port();
    }
    RequestContext context = Context();
    context.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(closedPort);
    std::string response;
    ApiError error;
    EXPECT_FALSE(ApiClient::Request(context, QStringLiteral("GET"), QStringLiteral("/r"), nullptr, false, response,
                                    &error, nullptr));
    // Status 0 tells a request that got no answer apart from one that the service refused with an
    // HTTP status.
    EXPECT_EQ(error.status, 0);
    EXPECT_EQ(error.code, QStringLiteral("network_error"));
    EXPECT_EQ(error.message.toStdString(), "network connect (0x00000007)");
}

TEST_F(ApiRequest, TruncatedReplyIsANetworkError) {
    Reply cut{200, "application/json", std::string(1000, 'a')};
    // The body is 1000 bytes long and breaks off after 10. The status 200 must not count as
    // success then, and the partial bytes must not reach the caller, so the response has to be
    // empty.
    cut.truncateAfter = 10;
    service.Set("GET", "/api/v1/r", cut);
    std::string response;
    ApiError error;
    EXPECT_FALSE(ApiClient::Request(Context(), QStringLiteral("GET"), QStringLiteral("/r"), nullptr, false, response,
                                    &error, nullptr));
    EXPECT_EQ(error.code, QStringLiteral("network_error"));
    EXPECT_TRUE(response.empty());
}

TEST_F(ApiRequest, SlowServerTimesOut) {
    Reply slow{200, "application/json", "{}"};
    // The reply comes after 2500 ms while the request below gives up after 1000 ms, its last
    // argument. The delay has to stay clearly above that limit, or the answer could arrive in
    // time.
    slow.delay = std::chrono::milliseconds(2500);
    service.Set("GET", "/api/v1/r", slow);
    std::string response;
    ApiError error;
    EXPECT_FALSE(ApiClient::Request(Context(), QStringLiteral("GET"), QStringLiteral("/r"), nullptr, false, response,
                                    &error, nullptr, 1000));
    EXPECT_EQ(error.code, QStringLiteral("network_error"));
    EXPECT_EQ(error.message.toStdString(), "network timeout (0x0000001C)");
}

TEST(ApiClientConfig, AnUnreadableBaseUrlKeepsThePreviousOne) {
    // This client is shared by the whole process and keeps its address from test to test, so an
    // accepted address is set first as a known start.
    ApiClient& client = ApiClient::Instance();
    ASSERT_TRUE(client.SetBaseUrl(QStringLiteral("https://svc.example/")));
    EXPECT_FALSE(client.SetBaseUrl(QStringLiteral("ftp://svc.example")));
    EXPECT_EQ(client.BaseUrl(), QStringLiteral("https://svc.example"));
}

// Plain http to another computer is refused, and no other service stands in for it: every
// request says the address must use https.
TEST(ApiClientConfig, APlainHttpBaseUrlIsRefusedAndSaysItMustUseHttps) {
    ApiClient& client = ApiClient::Instance();
    ASSERT_TRUE(client.SetBaseUrl(QStringLiteral("https://svc.example/")));
    EXPECT_FALSE(client.SetBaseUrl(QStringLiteral("http://svc.example")));
    std::string response;
    ApiError error;
    // The context comes from the client itself and not from a fixture, because it has to carry
    // what the refused address left behind. The request then fails with its own code, not with the
    // "network_error" of a service that gives no answer.
    EXPECT_FALSE(ApiClient::Request(client.Context(), QStringLiteral("GET"), QStringLiteral("/r"), nullptr, false,
                                    response, &error, nullptr));
    EXPECT_EQ(error.code, QStringLiteral("insecure_address"));
    EXPECT_EQ(error.message,
              QStringLiteral("The service address must use https: plain http is allowed only to this computer."));
    // Puts an accepted address back into the shared client, so the refused one does not follow
    // into tests that run later in the same process.
    ASSERT_TRUE(client.SetBaseUrl(QStringLiteral("https://svc.example/")));
}

}  // namespace
