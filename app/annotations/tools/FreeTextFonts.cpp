/*
 * Chooses a font for one typed character by trying candidates in order and taking the first that
 * can show it. CharsetOfCodePoint turns the character into a character set for the searches in the
 * font list. ListedFont is the common last step for listed fonts: it adds the candidate to the
 * document and checks it there.
 */
#include "annotations/tools/FreeTextFonts.h"

#include "IPDF_Document.h"
#include "IPDF_Font.h"
#include "base/fonts/FontList.h"

namespace {

constexpr int kAnsiCharset = 0;
constexpr int kDefaultCharset = 1;
constexpr int kShiftJisCharset = 128;
constexpr int kHangulCharset = 129;
constexpr int kGb2312Charset = 134;
constexpr int kBig5Charset = 136;
constexpr char kStandardFont[] = "Helvetica";
constexpr int kStandardFontFlag = 1;

bool Shows(IPDF_Font* font, char16_t c) { return font && font->CanShowChar(c) != 0; }

// A negative index means the search found nothing. The font is added before it is tested, since
// CanShowChar needs the document's font object, so a rejected candidate has been added as well.
IPDF_Font* ListedFont(FontList* fonts, IPDF_Document* document, int index, char16_t c) {
    if (!fonts || !document || index < 0)
        return nullptr;
    IPDF_Font* font = fonts->AddToDocument(document, index);
    return Shows(font, c) ? font : nullptr;
}

bool IsCjkCharset(int charset) {
    return charset == kShiftJisCharset || charset == kHangulCharset || charset == kGb2312Charset ||
           charset == kBig5Charset;
}

}  // namespace

// The ranges do not overlap. For example U+3042 gives 128, U+4E2D gives 134 and U+00E9 gives 1.
// Ideographs give 134 whatever language the text is in.
int CharsetOfCodePoint(char16_t c) {
    if (c < 128)
        return kAnsiCharset;
    if (c >= 0x3040 && c <= 0x30FF)
        return kShiftJisCharset;
    if (c >= 0xAC00 && c <= 0xD7AF)
        return kHangulCharset;
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF))
        return kGb2312Charset;
    return kDefaultCharset;
}

IPDF_Font* NamedFontFor(char16_t c, const QString& family, FontList* fonts, IPDF_Document* document) {
    if (!fonts || family.isEmpty())
        return nullptr;
    int index = fonts->FindByName(family);
    // The character set is searched only if the family is missing. A family that is found but
    // lacks the character gives null, with no second try.
    if (index < 0)
        index = fonts->FindByCharset(CharsetOfCodePoint(c));
    return ListedFont(fonts, document, index, c);
}

IPDF_Font* FontForCharacter(char16_t c, IPDF_Font* caretFont, FontList* fonts, IPDF_Document* document) {
    if (!document)
        return nullptr;
    if (Shows(caretFont, c))
        return caretFont;
    const int charset = CharsetOfCodePoint(c);
    // Chinese, Japanese and Korean end inside this block: if neither face has the character the
    // result is null, without trying Helvetica.
    if (IsCjkCharset(charset)) {
        if (!fonts)
            return nullptr;
        const int preferred = fonts->FindByName(FontList::DefaultFontForCharset(charset));
        if (IPDF_Font* font = ListedFont(fonts, document, preferred, c))
            return font;
        const int any = fonts->FindByCharset(charset);
        // If both searches gave the same index, that face has already failed, so it is not tried
        // again.
        return any != preferred ? ListedFont(fonts, document, any, c) : nullptr;
    }
    if (caretFont && fonts) {
        FontMapRequest request;
        request.font = caretFont;
        request.charset = charset;
        request.italic = caretFont->IsItalic() != 0;
        request.bold = caretFont->IsBold() != 0;
        request.cjkDefault = true;
        request.adobeNames = true;
        if (IPDF_Font* font = ListedFont(fonts, document, fonts->MapPdfFont(request), c))
            return font;
    }
    IPDF_Font* standard = document->AddStandardFont(kStandardFont, kStandardFontFlag);
    return Shows(standard, c) ? standard : nullptr;
}
