// The place in the document that a link on a page leads to.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdsdk {

// The explicit destination (an array: page, kind, numbers) of the topmost link annotation of
// the page that holds the page-space point and leads to a place in this document, through
// its /Dest or a GoTo action; named destinations are looked up. Null for a point outside
// every link and for links that lead elsewhere (web addresses, other files, scripts).
// Borrowed from the document; runs under fz_try and does not throw.
pdf_obj* FindLinkDestination(fz_context* ctx, pdf_document* document, pdf_obj* pageDict, fz_point point);

}  // namespace pdsdk
