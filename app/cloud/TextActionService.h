// The text action service of the hub. The translation feature provides the two operations
// (SetOperations); until it does, every call answers 0 and changes nothing.
#pragma once

#include <functional>

#include "cloud/ITextActionService.h"

class IAiService;

class TextActionService final : public ITextActionService {
public:
    using TextOperation = std::function<int(IAiService& ai, int kind, int reserved, int languageKey,
                                            const QString& source, QString& result, int mode, QString* errorText)>;
    using PageOperation =
        std::function<int(IAiService& ai, IPDF_Document* document, int pageIndex, IPDF_Document* fontDocument,
                          IPDF_Page* page, int kind, int reserved, int languageKey, QString* errorText)>;

    explicit TextActionService(IAiService* ai) : ai_(ai) {}

    // Set once at start-up, before any call.
    void SetOperations(TextOperation text, PageOperation page);

    bool Supports(int kind) const override { return kind == kAiTextKind; }
    int RunAiTextOperation(int kind, int reserved, int languageKey, const QString& source, QString& result, int mode,
                           QString* errorText) override;
    int TranslateParagraphsInPlace(IPDF_Document* document, int pageIndex, IPDF_Document* fontDocument, IPDF_Page* page,
                                   int kind, int reserved, int languageKey, QString* errorText) override;

private:
    IAiService* ai_;
    TextOperation text_;
    PageOperation page_;
};
