/*
 * Passes each request, together with the AI service, to the operation installed for it, and
 * answers 0 while the service or that operation is missing.
 */
#include "cloud/TextActionService.h"

void TextActionService::SetOperations(TextOperation text, PageOperation page) {
    text_ = std::move(text);
    page_ = std::move(page);
}

int TextActionService::RunAiTextOperation(int kind, int reserved, int languageKey, const QString& source,
                                          QString& result, int mode, QString* errorText) {
    // Calling an empty std::function would throw, so it is tested first; result and errorText stay
    // untouched.
    if (!ai_ || !text_)
        return 0;
    return text_(*ai_, kind, reserved, languageKey, source, result, mode, errorText);
}

int TextActionService::TranslateParagraphsInPlace(IPDF_Document* document, int pageIndex, IPDF_Document* fontDocument,
                                                  IPDF_Page* page, int kind, int reserved, int languageKey,
                                                  QString* errorText) {
    if (!ai_ || !page_)
        return 0;
    return page_(*ai_, document, pageIndex, fontDocument, page, kind, reserved, languageKey, errorText);
}
