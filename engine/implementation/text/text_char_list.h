// The characters of one page in reading order, read through MuPDF's structured text.
//
// Every entry is one UTF-16 code unit (a character outside the basic plane gives two
// entries with the same box). Each line is followed by a generated CR LF, so the units
// joined are the page's text with positions equal to character indexes. Glyphs without
// any Unicode value are left out. Boxes and origins are in page space (y upwards).
#pragma once

#include <mupdf/pdf.h>

#include <string>
#include <vector>

namespace pdsdk::text {

struct TextChar {
    char16_t unit = 0;
    bool generated = false;
    bool invented = false;  // a space put in a gap between glyphs; the page draws none there
    fz_rect box = fz_empty_rect;
    fz_point origin = {0, 0};
    float fontSize = 0;
    int line = 0;
};

class CharList {
public:
    // Reads the page's content (annotations excluded); false when MuPDF could not start.
    // A content stream that breaks part way gives the characters read before the break.
    // With markInventedSpaces the page is read a second time to tell the spaces put in
    // gaps between glyphs from the spaces the page draws.
    bool Build(pdf_page* page, bool markInventedSpaces = false);

    int Count() const { return static_cast<int>(chars_.size()); }
    bool IsValid(int index) const { return index >= 0 && index < Count(); }
    const TextChar& At(int index) const { return chars_[index]; }
    const std::u16string& Text() const { return text_; }

    // Rectangles over the characters from first to last, one per line of the range.
    std::vector<fz_rect> RangeRects(int first, int last) const;
    // The characters whose box centre lies in the rectangle, with CR LF between lines.
    std::u16string TextInRect(const fz_rect& area) const;
    int HitTest(fz_point point, float xTolerance, float yTolerance) const;
    // The next character of the same kind in a direction (-1, 1: characters; -2, 2: lines).
    int Neighbour(int index, int direction) const;

private:
    void AddLine(const fz_stext_line* line, const fz_matrix& toPage);
    void MarkInventedSpaces(const fz_stext_page* drawnOnly, const fz_matrix& toPage);
    void AddChar(char16_t unit, const fz_rect& box, fz_point origin, float size);

    std::vector<TextChar> chars_;
    std::u16string text_;
    int lineCount_ = 0;
};

}  // namespace pdsdk::text
