// Stream lengths MuPDF's writer can rely on.
#pragma once

#include <mupdf/pdf.h>

namespace pdfext {

// Removes every /Length of a stream that cannot be right (core/stream_load.h) and gives
// every other stream its /Length as a direct number.
//
// MuPDF's writer follows references while it collects the objects a full rewrite keeps, and
// a /Length that refers back to its own stream (or to anything that leads there) sends it
// round that cycle until the stack runs out. The writer writes the true length of every
// stream anyway, so an indirect length that resolves to a number becomes that number.
void MakeStreamLengthsDirect(fz_context* ctx, pdf_document* doc);

}  // namespace pdfext
