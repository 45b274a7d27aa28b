// Making, splitting and placing the text objects that edits of a line create.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/objects/object_list.h"
#include "core/objects/text_object.h"

class PdfFont;

// Style bits of an edit.
enum ParaStyleBits : int { kStyleBold = 1, kStyleItalic = 2 };
// Decoration bits of an edit.
enum ParaDecorationBits : int { kDecorationUnderline = 1, kDecorationStrikeout = 2 };

// The font an edit asks for: the library font and its style as the engine's font wrapper
// reports it.
struct ParaFont {
    std::shared_ptr<PdfFont> font;
    bool bold = false;
    bool italic = false;
};

// The slant of synthetic italic (c of the text matrix, times a) and the stroke width of
// synthetic bold (times the size).
inline constexpr float kSyntheticSlant = 0.3333f;
inline constexpr float kSyntheticBoldWidth = 1.0f / 35;

// The holder document's own instance of the font: the font itself when it is one of that
// document's fonts (or has no dictionary), else the document's font of the same dictionary.
std::shared_ptr<PdfFont> DocumentFont(const ContentObjects& holder, const std::shared_ptr<PdfFont>& font);

// A new text object belonging to no list: the text encoded by the font (characters it cannot
// encode are left out), at the origin, size as given, colour 0xAARRGGBB in DeviceRGB (alpha
// unused), with synthetic bold (fill and stroke) and italic (slant) for the style bits.
std::unique_ptr<PageTextObject> CreateTextObject(const ContentObjects& holder, const std::u16string& text,
                                                 const std::shared_ptr<PdfFont>& font, float size, uint32_t color,
                                                 int style);

// Splits the characters from k on into tail (a copy of the object, starting where character k
// started); the object keeps 0 .. k - 1. With trim, a space or tab at k is dropped. False and
// no change unless 0 < k < count.
bool SplitTextObject(PageTextObject& text, int k, std::unique_ptr<PageTextObject>& tail, bool trim);

// The encodings of the text in the font: one code per character it can show.
std::vector<TextObjectChar> EncodeText(const PdfFont& font, const std::u16string& text);
