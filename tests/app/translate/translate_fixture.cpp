/*
 * Points the process-wide API client at the test's loopback service and scripts what that service
 * says to translation requests. The constructor brings up Qt and the PDF engine, gives the client
 * its address and session token, and only then creates the service hub; the destructor takes the
 * token away again. SentField reads back what the service recorded. The free functions read a
 * page's words with pdftotext, so a saved file is judged without the PDF engine.
 */
#include "translate_fixture.h"

#include <json/json.h>

#include <QRegularExpression>

#include "app/ui/qt_app.h"
#include "cloud/ApiClient.h"
#include "pdsdk.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

Json::Value Parse(const std::string& text) {
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

}  // namespace

TranslateFixture::TranslateFixture() {
    EnsureQtApplication();
    // A static initializer runs once per process, so later fixtures use the engine that the first
    // one started.
    static const bool engineStarted = PDF_LoadSDK() != 0;
    (void)engineStarted;
    cloud::ApiClient::Instance().SetBaseUrl(QString::fromStdString(service.BaseUrl()));
    cloud::ApiClient::Instance().SetSessionToken(QStringLiteral("tok-translate"));
    hub = CreateServiceHub();
}

TranslateFixture::~TranslateFixture() { cloud::ApiClient::Instance().SetSessionToken(QString()); }

void TranslateFixture::AnswerTranslations(std::function<std::string(const std::string& text)> answer) {
    service.Handle("POST", "/api/v1/translate", [answer](const pelcaro_test::RecordedRequest& request) {
        Json::Value reply(Json::objectValue);
        reply["translated"] = answer(Parse(request.body)["text"].asString());
        return pelcaro_test::Reply{200, "application/json", Json::FastWriter().write(reply)};
    });
}

void TranslateFixture::RefuseTranslations(int status, const std::string& message) {
    service.Set("POST", "/api/v1/translate",
                pelcaro_test::Reply{status, "application/json", R"({"error":"busy","message":")" + message + "\"}"});
}

// Gives an empty string both when nothing was sent and when the last request's body lacks the
// field.
std::string TranslateFixture::SentField(const std::string& field) const {
    const auto sent = service.RequestsTo("/api/v1/translate");
    return sent.empty() ? std::string() : Parse(sent.back().body)[field].asString();
}

std::vector<PlacedWord> WordsOnPage(const std::filesystem::path& pdf, int page) {
    std::string html;
    const std::string p = std::to_string(page);
    EXPECT_EQ(pelcaro_test::RunTool({"pdftotext", "-bbox-layout", "-f", p, "-l", p, pdf, "-"}, &html), 0);
    // Captures 1 to 4 are the box and 5 is the word, which keeps its XML escapes: an ampersand
    // comes back as the entity.
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PlacedWord> words;
    auto matches = word.globalMatch(QString::fromStdString(html));
    while (matches.hasNext()) {
        const auto m = matches.next();
        words.push_back({m.captured(5).toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

std::string PageWords(const std::filesystem::path& pdf, int page) {
    std::string joined;
    for (const PlacedWord& w : WordsOnPage(pdf, page))
        joined += (joined.empty() ? "" : " ") + w.text;
    return joined;
}
