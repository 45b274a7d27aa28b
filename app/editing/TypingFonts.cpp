#include "editing/TypingFonts.h"

#include "IPDF_Document.h"
#include "IPDF_Font.h"
#include "pdsdk_unicode_fonts.h"
#include "platform/fonts/CharacterCoverage.h"

namespace {

constexpr char kStandardFont[] = "Helvetica";
constexpr int kDefaultCharset = 1;
constexpr int kSimplifiedChineseCharset = 134;
constexpr char32_t kFirstCjkCharacter = 0x2E80;
constexpr char32_t kBlank = U' ';
constexpr int kEmbed = 1;

// The character set a face file is added in: the CJK sets give the font two-byte codes, which
// ideographs (those outside the Basic Multilingual Plane too) need.
int CharsetFor(char32_t character) {
    return character >= kFirstCjkCharacter ? kSimplifiedChineseCharset : kDefaultCharset;
}

bool Shows(IPDF_Font* font, char32_t character) { return font && font->CanShowChar(character); }

}  // namespace

IPDF_Font* TypingFonts::FontFor(IPDF_Document* document, IPDF_Font* caretFont, char32_t character) {
    if (Shows(caretFont, character))
        return caretFont;
    if (!document)
        return nullptr;
    if (character == kBlank) {
        if (IPDF_Font* blank = BlankFont(document))
            return blank;
    }
    if (character < 0x80) {
        IPDF_Font* standard = document->AddStandardFont(kStandardFont, 0);
        if (Shows(standard, character))
            return standard;
    }
    const QString file = platform::FontFileCovering(character);
    IPDF_Font* installed = file.isEmpty() ? nullptr : Installed(document, file, CharsetFor(character));
    return Shows(installed, character) ? installed : nullptr;
}

IPDF_Font* TypingFonts::Installed(IPDF_Document* document, const QString& file, int charset) {
    const auto key = std::make_tuple(document, file, charset);
    if (const auto found = added_.find(key); found != added_.end())
        return found->second;
    IPDF_Font* font = document->LoadFontFromFile(file.toUtf8().constData(), charset, 0);
    added_[key] = font;
    return font;
}

IPDF_Font* TypingFonts::BlankFont(IPDF_Document* document) {
    if (const auto found = blanks_.find(document); found != blanks_.end())
        return found->second;
    IPDF_Font* blank = nullptr;
    const QString file = platform::FontFileCovering(kBlank);
    IPDF_Font* font = file.isEmpty() ? nullptr : PDSDK_AddUnicodeFont(document, file.toUtf8().constData(), 0, kEmbed);
    if (font && PDSDK_SubsetUnicodeFont(document, font, u" ") && Shows(font, kBlank))
        blank = font;
    blanks_[document] = blank;
    return blank;
}

void TypingFonts::Forget(IPDF_Document* document) {
    std::erase_if(added_, [document](const auto& entry) { return std::get<0>(entry.first) == document; });
    blanks_.erase(document);
}
