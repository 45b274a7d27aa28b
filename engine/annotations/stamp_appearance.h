// The appearance of rubber stamps: a rounded frame in the stamp colour (filled or outlined),
// an inner frame, two dots, an optional check or cross, the text and an optional smaller
// second line.
#pragma once

#include <mupdf/pdf.h>

#include <functional>
#include <string>

namespace pdsdk::annot {

// The font resources of stamp text: Helvetica in WinAnsiEncoding, and a CJK font.
constexpr const char* kStampLatinFont = "F1";
constexpr const char* kStampCjkFont = "F2";

// The design of one stamp, as kept in its private keys.
struct StampDesign {
    std::string text;     // UTF-8
    std::string icon;     // "cross" draws a cross, any other non-empty name a check mark
    std::string dynamic;  // UTF-8, the smaller second line
    int shape = 0;        // 1 rounded rectangle, else rounded ends
    int filled = 0;
    int color = 0x0000FF;

    static StampDesign Read(pdf_obj* dict);
    void Write(pdf_obj* dict) const;
};

// A CJK font of the document: its font dictionary and the codes of a character in it
// (empty when the font cannot show the character).
struct StampCjkFont {
    pdf_obj* dict = nullptr;
    std::function<std::string(char32_t)> encode;
};

// Whether a UTF-8 line needs a font beyond Helvetica for some character.
bool NeedsCjkFont(const std::string& utf8);

// Writes /AP /N of the stamp from its design; cjk may be null. Every character is drawn
// in the font that has it: Helvetica for what WinAnsiEncoding holds, else the CJK font;
// a character neither holds is left out.
void BuildStampAppearance(pdf_document* doc, pdf_obj* dict, const StampDesign& design, const StampCjkFont* cjk);

}  // namespace pdsdk::annot
