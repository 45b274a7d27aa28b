// A page's resources dictionary made its own before resources are added to it or taken from
// it: pages may share one dictionary (a page copied within a file keeps its original's) or
// inherit it from the page tree, and a name added or removed for one page must not change
// what another page draws.
//
// These functions do not throw: they catch MuPDF's errors themselves.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdsdk {

// The page's own resources dictionary (borrowed from the page dictionary), or null when
// MuPDF fails. Resources inherited from the page tree, or a dictionary another page also
// uses, are replaced by a shallow copy of their own; so is every type dictionary ("Font",
// "XObject", ...) within them that another page's resources hold too. The resources
// themselves (fonts, images, forms) stay shared. A page with no resources gets an empty
// dictionary. Another page's resources are found by walking the page tree; a tree too large
// or too damaged to walk whole counts every dictionary as shared.
pdf_obj* OwnPageResources(fz_context* ctx, pdf_document* doc, pdf_obj* page);

}  // namespace pdsdk
