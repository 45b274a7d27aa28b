// The AI text requests as the loopback service receives them: the language code of a key,
// the mode word of a translating mode, the prompts of explanations and summaries, and what
// a caller learns of a failure.
#include <json/json.h>

#include "cloud/ApiClient.h"
#include "translate-compare/translate/AiTextActions.h"
#include "translate_fixture.h"

namespace {

using translate::RunAiTextOperation;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class TextRequests : public TranslateFixture {};

TEST_F(TextRequests, LanguageKeysAndModesBecomeTheRequestsCodeAndModeWord) {
    AnswerTranslations([](const std::string&) { return "ok"; });
    struct Case {
        int key;
        int mode;
        const char* code;
        const char* modeWord;
    };
    // Keys 0 and 99 both arrive as "en". Of the modes used here, only 5 gives "document"; 0, 1 and
    // 2 give "selection".
    const Case cases[] = {
        {0, 0, "en", "selection"},   {99, 1, "en", "selection"}, {6, 2, "zh-CN", "selection"},
        {7, 5, "zh-TW", "document"}, {13, 0, "fr", "selection"}, {32, 5, "ja", "document"},
    };
    for (const Case& c : cases) {
        QString result;
        EXPECT_EQ(RunAiTextOperation(Ai(), 7, 0, c.key, QStringLiteral("Hello"), result, c.mode, nullptr), 1);
        EXPECT_EQ(result, QStringLiteral("ok"));
        EXPECT_EQ(SentField("target_lang"), c.code) << "key " << c.key;
        EXPECT_EQ(SentField("mode"), c.modeWord) << "mode " << c.mode;
        EXPECT_EQ(SentField("text"), "Hello");
    }
}

TEST_F(TextRequests, AnotherKindSendsNothingAndLeavesTheResult) {
    AnswerTranslations([](const std::string&) { return "ok"; });
    // Filled beforehand to show that a refused kind does not touch the result, unlike a failed
    // request, which empties it.
    QString result = QStringLiteral("kept");
    EXPECT_EQ(RunAiTextOperation(Ai(), 6, 0, 10, QStringLiteral("Hello"), result, 0, nullptr), 0);
    EXPECT_EQ(result, QStringLiteral("kept"));
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(TextRequests, ExplanationsAndSummariesAskTheChatInTheLanguage) {
    std::string asked;
    // Explanations and summaries go to the chat address, not to the translation one, so this test
    // installs its own handler. It captures asked by reference and overwrites it on each request,
    // so the prompt has to be checked before the next call.
    service.Handle("POST", "/api/v1/ai/chat", [&asked](const pelcaro_test::RecordedRequest& request) {
        Json::Value body;
        Json::Reader().parse(request.body, body);
        asked = body["message"].asString();
        return pelcaro_test::Reply{200, "application/json", R"({"reply":"Erklärt"})"};
    });
    QString result;
    EXPECT_EQ(RunAiTextOperation(Ai(), 7, 0, 15, QStringLiteral("abc"), result, AiTextExplain, nullptr), 1);
    EXPECT_EQ(asked, "Explain the following text in de. Return only the explanation.\n\nabc");
    EXPECT_EQ(result, QStringLiteral("Erklärt"));
    // The text itself holds "%1", the placeholder of QString::arg. It must arrive unchanged:
    // filling the language and the text in by separate arg calls could replace the user's own
    // characters.
    EXPECT_EQ(RunAiTextOperation(Ai(), 7, 0, 6, QStringLiteral("%1 x"), result, AiTextSummarize, nullptr), 1);
    EXPECT_EQ(asked, "Summarize the following text in zh-CN. Return only the summary.\n\n%1 x");
}

TEST_F(TextRequests, AFailureComesBackAsTextAndNobodySignedInSendsNothingButSaysSo) {
    RefuseTranslations(503, "The translator is busy.");
    QString result = QStringLiteral("old");
    QString error;
    EXPECT_EQ(RunAiTextOperation(Ai(), 7, 0, 10, QStringLiteral("Hello"), result, 0, &error), 0);
    // The old text is gone, so a caller cannot show an earlier answer as the result of the failed
    // request.
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(error, QStringLiteral("The translator is busy."));

    // The refused request above was recorded too; without this the final check for no requests
    // would count it.
    service.ClearRequests();
    // The client is a shared instance, so the empty token applies to the calls made through the
    // fixture as well.
    cloud::ApiClient::Instance().SetSessionToken(QString());
    EXPECT_EQ(RunAiTextOperation(Ai(), 7, 0, 10, QStringLiteral("Hello"), result, 0, &error), 0);
    EXPECT_EQ(error, QStringLiteral("Please sign in first.")) << "the popup shows why nothing came back";
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(TextRequests, TheHubsServiceRunsTheInstalledOperation) {
    // The brackets mark text that has passed through the service, so "[a]" cannot be the input
    // handed straight back.
    AnswerTranslations([](const std::string& text) { return "[" + text + "]"; });
    TextActionService* actions = hub->GetTextActionService();
    QString result;
    // Which kinds are supported does not depend on an installed operation: kind 7 is accepted
    // here, yet running it still gives 0 until SetOperations has been called.
    EXPECT_TRUE(actions->Supports(7));
    EXPECT_FALSE(actions->Supports(6));
    EXPECT_EQ(actions->RunAiTextOperation(7, 0, 13, QStringLiteral("a"), result, 0, nullptr), 0)
        << "nothing installed yet";
    // Installs the same function that the other tests call directly, so from here on the hub's
    // service gives the same kind of result.
    actions->SetOperations(&translate::RunAiTextOperation, nullptr);
    EXPECT_EQ(actions->RunAiTextOperation(7, 0, 13, QStringLiteral("a"), result, 0, nullptr), 1);
    EXPECT_EQ(result, QStringLiteral("[a]"));
}

}  // namespace
