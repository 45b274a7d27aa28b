// Copies of a font's dictionaries that carry a subset of the face the font is drawn with, so
// that a text written in a font without a program shows the same on every reader.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <optional>
#include <string>
#include <vector>

#include "pdf-extensions/font_program.h"

namespace pdsdk {

// A face's program cut down to some of its glyphs, which keep their numbers.
struct FaceSubset {
    FontProgram program;
    std::string tag;  // "ABCDEF", empty when the program could not be cut and is whole
};

// The program of face (a face loaded from a file) holding glyph 0 and the glyphs of the
// Unicode values; the whole program where it cannot be cut (a Type 1 program). Nothing for a
// face whose program PDF cannot embed as it is.
std::optional<FaceSubset> SubsetFace(fz_context* ctx, fz_font* face, const std::vector<char32_t>& unicodes);

// New dictionaries for the font (its base dictionary, its descendant for a Type0 font, and
// its descriptor) with the codes, widths and encoding of fontDict, embedding face (the face
// the font is drawn with) cut down to the glyphs of the Unicode values, under a name tagged
// as a subset's. A face whose program cannot be cut (a Type 1 program) goes in whole and
// untagged. Null when the face cannot be embedded in these dictionaries; the reference is
// the caller's.
pdf_obj* AddSubsetFontCopy(fz_context* ctx, pdf_document* doc, pdf_obj* fontDict, fz_font* face,
                           const std::vector<char32_t>& unicodes);

}  // namespace pdsdk
