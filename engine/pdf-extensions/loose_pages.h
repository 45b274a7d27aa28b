// Pages found by their page objects, for a document whose page tree shows none.
//
// A page tree that is lost or broken may leave its pages in the file as dictionaries of
// /Type /Page that nothing lists any more. In the order they stand in the file, the order a
// writer put them in, they are the best account of the document's pages there is.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdfext {

// Lists every page object of the file, each once, as the only kids of the root of the
// document's page tree, in the order of the file (an object held in an object stream stands
// where that stream does, in its place there): each page gets the root as its /Parent, keeping
// what it inherited from its former parent, and the root's /Count counts them. A root that is
// no page-tree node (a page, say) is replaced by a new one. For a tree that holds no page.
// Answers how many were found. Does not throw.
int AdoptLoosePages(fz_context* ctx, pdf_document* doc);

}  // namespace pdfext
