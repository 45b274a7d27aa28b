// What the e-invoice recogniser reads of a text object: its text, where one of its
// characters starts and ends, and whether two objects are printed in one style.
#pragma once

#include <mupdf/fitz.h>

#include <cstddef>
#include <string>

class PageTextObject;

// Appends the object's text: each character's Unicode text, or its code (low 16 bits) as
// one unit when the font gives none. Ideographic spaces are dropped; a fullwidth colon and
// fullwidth parentheses read as the ASCII ones. With skipSpaces, characters whose text
// starts with a space add nothing.
void GetTextObjectText(std::u16string& text, const PageTextObject& object, bool skipSpaces);

// The Unicode text of the character at the index (empty when the font gives none).
std::u16string CharUnicode(const PageTextObject& object, size_t index);

// The character's text starts with a space or an ideographic space.
bool IsBlankChar(const PageTextObject& object, size_t index);

// The start and end point of a character at the height of the font's ascent, in the space
// of the object's list.
struct InvoiceCharSpan {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
};
// The index is clamped to the object's characters.
InvoiceCharSpan GetCharSpan(const PageTextObject& object, int index);

// Where the object's text stands in the space of its list: from the start of its first
// character to the end of its last along the baseline, from the font's descent to its
// ascent across it. The object's own bounds are no guide here: they hold each glyph's whole
// font box, which reaches an em or more beyond the letters, while the distances that join
// pieces and find values are a few units.
fz_rect TextExtent(const PageTextObject& object);

// Both use one font at one horizontal size (|a| of the text matrix times the font size)
// and one fill colour with one fill alpha.
bool IsSameTextStyle(const PageTextObject& a, const PageTextObject& b);
