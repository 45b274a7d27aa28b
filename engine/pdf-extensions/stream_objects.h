// The streams of a document that are objects of their own.
#pragma once

#include <mupdf/pdf.h>

#include <functional>

namespace pdfext {

// Calls visit with the number and dictionary of every stream object the file holds in its own
// place or the document made in memory; the many objects an object stream holds cannot be
// streams and are not parsed for this. visit may throw MuPDF's errors: that ends the visit of
// that one stream. Does not throw.
void ForEachStreamObject(fz_context* ctx, pdf_document* doc,
                         const std::function<void(int num, pdf_obj* stream)>& visit);

}  // namespace pdfext
