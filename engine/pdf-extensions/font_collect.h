// The font dictionaries a document's pages use: those of every page-tree node's resources
// and of the form XObjects those resources name (one level deep), each dictionary once.
#pragma once

#include <vector>

#include "core/mupdf_guard.h"

namespace pdsdk {

// The font dictionaries (resolved, each held by a reference) in the order they were found:
// stable for an unchanged document. Content streams are never read.
std::vector<PdfObjPtr> CollectAllFonts(fz_context* ctx, pdf_document* doc);

}  // namespace pdsdk
