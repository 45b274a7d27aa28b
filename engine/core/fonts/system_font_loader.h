// MuPDF's system-font hooks: where a PDF font that is not embedded finds its face.
//
// The external font mapper (PDSDK_SetExtFontMapper) answers first, then an installed face of
// the family the font names (found through fontconfig). A Simplified-Chinese
// (Adobe-GB1) request it does not answer goes to the installed face that the Chinese face
// preferences choose, found through fontconfig. Anything else keeps MuPDF's built-in fonts,
// and so do the 14 standard fonts the mapper does not answer.
#pragma once

#include <mupdf/fitz.h>

#include <string_view>

namespace pdsdk {

// Whether the name is exactly one of the 14 standard fonts ("Helvetica-Bold"; not an alias
// such as "Arial", which finds its installed face).
bool IsStandardFontName(std::string_view name);

// Installs the hooks on a context; its clones share them.
void InstallSystemFontLoaders(fz_context* ctx);

}  // namespace pdsdk
