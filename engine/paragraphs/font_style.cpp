/*
 * Decides bold and italic from the face's flags, then from words in the font's names. A null font
 * answers false throughout.
 */
#include "paragraphs/font_style.h"

#include <algorithm>
#include <string>

#include "core/objects/font.h"

namespace {

bool HasWord(std::string text, const char* word) {
    // Lower-cases a copy, so word must be given in lower case; taking unsigned char keeps negative
    // char values out of std::tolower.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text.find(word) != std::string::npos;
}

}  // namespace

bool FontIsBold(const PdfFont* font) {
    return font && (font->FaceIsBold() || HasWord(font->FamilyName(), "bold") || HasWord(font->BaseFontName(), "bold"));
}

bool FontIsItalic(const PdfFont* font) {
    return font &&
           (FaceIsItalic(font) || HasWord(font->FamilyName(), "italic") || HasWord(font->FamilyName(), "oblique"));
}

bool FaceIsBold(const PdfFont* font) { return font && font->FaceIsBold(); }

bool FaceIsItalic(const PdfFont* font) {
    return font && (font->FaceIsItalic() || HasWord(font->StyleName(), "italic"));
}
