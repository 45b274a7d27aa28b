// Destinations of outline items and links: resolving named ones and judging whether they
// lead to a page of the document.
//
// Every function may throw MuPDF errors: call it inside pdsdk::TryMu.
#pragma once

#include <mupdf/pdf.h>

namespace doctools {

// The explicit destination a Dest value stands for: an array stands for itself; a name or
// string is looked up among the named destinations (the catalog's Names tree "Dests", then
// its Dests dictionary), where a dictionary value gives its D. Null when there is none.
pdf_obj* ResolveDestination(fz_context* ctx, pdf_document* doc, pdf_obj* dest);

// The destination of an outline item or a link: its Dest, else the destination of its GoTo
// action. judged is false when the object has neither (another action, or nothing).
pdf_obj* LocalTarget(fz_context* ctx, pdf_document* doc, pdf_obj* object, bool* judged);

// True for an array whose first element is a page index below pageCount, or a page of the
// document's page tree.
bool IsValidDest(fz_context* ctx, pdf_document* doc, pdf_obj* dest, int pageCount);

}  // namespace doctools
