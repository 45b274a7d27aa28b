// MuPDF's system-font hooks: where a PDF font that is not embedded finds its face.
//
// The external font mapper (PDSDK_SetExtFontMapper) answers first, then an installed face of
// the family the font names (found through fontconfig). A Simplified-Chinese
// (Adobe-GB1) request it does not answer goes to the installed face that the Chinese face
// preferences choose, found through fontconfig. Anything else keeps MuPDF's built-in fonts.
#pragma once

#include <mupdf/fitz.h>

namespace pdsdk {

// Installs the hooks on a context; its clones share them.
void InstallSystemFontLoaders(fz_context* ctx);

}  // namespace pdsdk
