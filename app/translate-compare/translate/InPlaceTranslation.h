// Rewrites the text of a page in another language while keeping its layout: the page's
// paragraphs go to the AI in one marked-up request, and each translated line is written
// where its source line stood, with the source line's size, colour, style and alignment, in
// a face that suits the language. A line that needs more height pushes the lines after it
// down; one that needs less pulls them up.
#pragma once

#include <QString>

class FontList;
class IAiService;
class IPDF_Document;
class IPDF_Font;
class IPDF_LogicalStructAnalyser;
class IPDF_Page;

namespace translate {

// Heights of translated lines beyond their source lines: growth above kThreshold points moves
// the lines after it down by the growth so far, shrinking moves them up.
class LineShift {
public:
    static constexpr float kThreshold = 5.0f;

    // How far the next line moves vertically (page space, y up).
    float Offset() const;
    // A written line needs this much more height than its source line (less when negative).
    void Add(float growth);

private:
    float down_ = 0;
    float up_ = 0;
};

// The face and character set the translated text of a language key is written in.
struct TranslationFace {
    QString faceName;
    int charset = 0;
};
TranslationFace TranslationFaceFor(int languageKey);

// The face of the language key, added to the document: the font list's entry of that face
// or character set when it has an installed one, else the installed face closest to it.
IPDF_Font* AddTranslationFont(IPDF_Document& fontDocument, const FontList* fonts, int languageKey);

// Writes the answer into the analysed page's paragraphs (those it holds now, in order) and
// regenerates the page's content. A paragraph whose marker is missing, or whose translation
// has nothing to write, keeps its source text. Answers how many paragraphs were rewritten.
int WriteTranslatedParagraphs(IPDF_Page& page, IPDF_LogicalStructAnalyser& analyser, const QString& answer,
                              IPDF_Font& font);

// The marked-up request of a page (empty for a page without text).
QString BuildPageRequestOf(IPDF_Page& page);

// The whole rewrite of one page: request, answer, writing. 1 when the page was rewritten; 0
// leaves it as it was (no text, another kind, a failed request, no face), with a failed
// request's text in errorText. The page is the document's page of that index; null loads it.
int TranslateParagraphsInPlace(IAiService& ai, const FontList* fonts, IPDF_Document* document, int pageIndex,
                               IPDF_Document* fontDocument, IPDF_Page* page, int kind, int reserved, int languageKey,
                               QString* errorText);

}  // namespace translate
