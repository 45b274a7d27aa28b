// An embeddable font program cut down to the glyphs a text shows, through HarfBuzz's
// subsetter: TrueType and CFF outlines alike.
#pragma once

#include <cstdint>
#include <optional>
#include <set>

#include "pdf-extensions/font_program.h"

namespace pdsdk {

// The program holding only the glyphs, glyph 0 and what they are made of, with the cmap
// entries of the Unicode values and the glyph names kept for readers that find glyphs by
// Unicode value or by name. The glyphs keep their numbers, so widths and maps written for the
// whole face stay right. Nothing for a Type 1 program, a program without outlines HarfBuzz
// reads, or a damaged one.
std::optional<FontProgram> SubsetFontProgram(const FontProgram& whole, const std::set<uint32_t>& glyphs,
                                             const std::set<char32_t>& unicodes);

}  // namespace pdsdk
