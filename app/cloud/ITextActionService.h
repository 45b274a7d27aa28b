// The AI work the program runs on a text: a translation, an explanation or a summary of a
// selected text, and the translation of a page's text in place. Calls block their thread for
// the web request; the page translation also edits the page it is given.
#pragma once

#include <QString>

class IPDF_Document;
class IPDF_Page;

// What a text request asks for.
enum AiTextMode : int {
    AiTextTranslate = 0,  // also every mode other than the three below
    AiTextExplain = 3,
    AiTextSummarize = 4,
    AiTextTranslateDocument = 5,
};

class ITextActionService {
public:
    // The one kind of text action there is: the AI's.
    static constexpr int kAiTextKind = 7;

    virtual ~ITextActionService() = default;
    virtual bool Supports(int kind) const = 0;
    // 1 with the answer in result; 0 otherwise. A failure the user should read is left in
    // errorText (empty when there is nothing to tell, as when nobody is signed in); the
    // caller shows it on the user-interface thread.
    virtual int RunAiTextOperation(int kind, int reserved, int languageKey, const QString& source, QString& result,
                                   int mode, QString* errorText) = 0;
    // 1 when the page's text was rewritten in the language; 0 leaves the page as it was.
    virtual int TranslateParagraphsInPlace(IPDF_Document* document, int pageIndex, IPDF_Document* fontDocument,
                                           IPDF_Page* page, int kind, int reserved, int languageKey,
                                           QString* errorText) = 0;
};
