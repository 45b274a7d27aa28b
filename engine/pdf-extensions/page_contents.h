// A page's "Contents" made into one content stream that no other page uses, ready to be
// rewritten by the content writer.
//
// These functions do not throw: they catch MuPDF's errors themselves, so callers may run
// them inside pdsdk::TryMu (or fz_try) or outside it.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdsdk {

// The stream the page's regenerated content goes into (a borrowed indirect reference held by
// the page dictionary), or null when "Contents" is neither a stream nor an array and the page
// must not be written, or when MuPDF fails. Afterwards "Contents" refers to that one stream
// alone; the other unshared streams of a former contents array are emptied, shared ones are
// left as they are. A stream shared with another page, or that is also a form XObject, is
// never written for this page: it gets a new stream instead. Another page's streams are found
// by walking the page tree (never by its "Count"); a tree too large or too damaged to walk
// whole counts every stream as shared, so a stream is never taken for the page's own by
// mistake.
pdf_obj* NormalizePageContents(fz_context* ctx, pdf_document* doc, pdf_obj* page);

}  // namespace pdsdk
