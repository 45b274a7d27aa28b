// The AI's text requests: translate a text, or explain or summarise it, in the language of a
// language key. They block their (worker) thread; a failure's text comes back to the caller,
// who shows it on the user-interface thread (ShowAiError).
#pragma once

#include <QString>

#include "cloud/ITextActionService.h"

class IAiService;
class QWidget;

namespace translate {

// The code a language key sends: the table's language code, "en" for "Auto detect" and for
// keys the table lacks.
QString RequestLanguageCode(int languageKey);
// The request mode word of a translating mode: "document" for a whole page, else "selection".
QString TranslationModeWord(int mode);
// The question an explaining or summarising mode puts to the chat; empty for the others.
QString AiTextPrompt(int mode, const QString& languageCode, const QString& source);

// 1 with the answer in result, 0 otherwise; result is emptied first. Without a signed-in
// service nothing is sent and errorText stays empty; a failed request leaves its text there.
int RunAiTextRequest(IAiService& ai, int reserved, int languageKey, const QString& source, QString& result, int mode,
                     QString* errorText);
// RunAiTextRequest for the AI kind; 0 with the result untouched for any other kind.
int RunAiTextOperation(IAiService& ai, int kind, int reserved, int languageKey, const QString& source, QString& result,
                       int mode, QString* errorText);

// Shows a non-empty error text in the program's prompt; user-interface thread only.
void ShowAiError(const QString& errorText, QWidget* parent = nullptr);

}  // namespace translate
