/*
 * Turns a mode, a language key and a source text into one blocking call to the AI service.
 * Explaining and summarising go to the chat as a written prompt, while the other modes go to the
 * translation call with a mode word. Each path needs credentials first and reports through the
 * return value, the result and an optional error text.
 */
#include "translate-compare/translate/AiTextActions.h"

#include "cloud/AiServiceContext.h"
#include "cloud/IAiService.h"
#include "cloud/TranslateLanguages.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"

namespace translate {

namespace {

// %1 takes the language code, not a language name, and %2 the source text.
constexpr char kExplainPrompt[] = "Explain the following text in %1. Return only the explanation.\n\n%2";
constexpr char kSummarizePrompt[] = "Summarize the following text in %1. Return only the summary.\n\n%2";

// Credentials are fetched anew for each request; both the address and the token must be there.
bool SignedIn() {
    cloud::AiServiceContext context;
    cloud::FetchApiCredentials(context);
    return !context.baseUrl.isEmpty() && !context.token.isEmpty();
}

}  // namespace

QString RequestLanguageCode(int languageKey) {
    return cloud::GetProviderLanguageCode(cloud::kLanguageCode, languageKey);
}

QString TranslationModeWord(int mode) {
    return mode == AiTextTranslateDocument ? QStringLiteral("document") : QStringLiteral("selection");
}

QString AiTextPrompt(int mode, const QString& languageCode, const QString& source) {
    // Arguments are filled in one pass, so a "%1" inside the source stays as it is.
    if (mode == AiTextExplain)
        return QString::fromUtf8(kExplainPrompt).arg(languageCode, source);
    if (mode == AiTextSummarize)
        return QString::fromUtf8(kSummarizePrompt).arg(languageCode, source);
    return {};
}

int RunAiTextRequest(IAiService& ai, int, int languageKey, const QString& source, QString& result, int mode,
                     QString* errorText) {
    result.clear();
    if (errorText)
        errorText->clear();
    // Nobody signed in: nothing is sent, and the caller has the reason to show.
    if (!SignedIn()) {
        if (errorText)
            *errorText = LoadLangString(strings::kCloudSignInFirst);
        return 0;
    }
    const QString code = RequestLanguageCode(languageKey);
    // Collected locally because the caller may pass no errorText.
    QString error;
    if (mode == AiTextExplain || mode == AiTextSummarize) {
        cloud::AiReplyPayload reply;
        if (!ai.AiChat(AiTextPrompt(mode, code, source), nullptr, reply, &error, nullptr, QString())) {
            if (errorText)
                *errorText = error;
            return 0;
        }
        result = reply.content;
        // An empty chat reply counts as a failure but leaves errorText empty, so ShowAiError would
        // show nothing for it.
        return result.isEmpty() ? 0 : 1;
    }
    if (!ai.TranslateText(source, code, TranslationModeWord(mode), result, &error, nullptr)) {
        if (errorText)
            *errorText = error;
        return 0;
    }
    return 1;
}

int RunAiTextOperation(IAiService& ai, int kind, int reserved, int languageKey, const QString& source, QString& result,
                       int mode, QString* errorText) {
    // Leaves before anything is cleared, so errorText also keeps what it held.
    if (kind != ITextActionService::kAiTextKind)
        return 0;
    return RunAiTextRequest(ai, reserved, languageKey, source, result, mode, errorText);
}

void ShowAiError(const QString& errorText, QWidget* parent) {
    // Lets a caller pass on its error text without checking whether there was one.
    if (errorText.isEmpty())
        return;
    PromptDialog::ShowNotice(QString(), errorText, parent);
}

}  // namespace translate
