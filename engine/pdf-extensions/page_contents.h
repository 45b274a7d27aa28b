// A page's "Contents" made into one content stream that no other page uses, ready to be
// rewritten by the content writer.
//
// These functions follow MuPDF's error discipline: they may throw, so callers run them
// inside pdsdk::TryMu (or fz_try) with nothing that needs a destructor on the way.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdsdk {

// True when a page of the document other than ignoredPage uses object streamNumber as its
// content (alone or as an element of its contents array).
bool IsContentStreamShared(fz_context* ctx, pdf_document* doc, int streamNumber, pdf_obj* ignoredPage);

// The stream the page's regenerated content goes into (a borrowed indirect reference held by
// the page dictionary), or null when "Contents" is neither a stream nor an array and the page
// must not be written. Afterwards "Contents" refers to that one stream alone; the other
// unshared streams of a former contents array are emptied, shared ones are left as they are.
pdf_obj* NormalizePageContents(fz_context* ctx, pdf_document* doc, pdf_obj* page);

}  // namespace pdsdk
