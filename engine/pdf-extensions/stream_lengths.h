// Stream lengths MuPDF can rely on.
//
// MuPDF reads a stream into a buffer sized by its /Length before it reads a byte, so a
// negative or absurd length asks for an impossible allocation. A length that cannot be right
// (not a number, negative, or beyond the end of the file) is removed: MuPDF then reads the
// stream up to its "endstream", as it does for any wrong length. A stream that cannot be read
// is left as it is.
#pragma once

#include <mupdf/pdf.h>

namespace pdfext {

// Removes every /Length of a stream read from the file that cannot be right, before anything
// loads a stream; sound lengths, direct or not, stay untouched.
void BoundStreamLengths(fz_context* ctx, pdf_document* doc);

// As BoundStreamLengths, and gives every other stream its /Length as a direct number.
//
// MuPDF's writer follows references while it collects the objects a full rewrite keeps, and
// a /Length that refers back to its own stream (or to anything that leads there) sends it
// round that cycle until the stack runs out. The writer writes the true length of every
// stream anyway, so an indirect length that resolves to a number becomes that number.
void MakeStreamLengthsDirect(fz_context* ctx, pdf_document* doc);

}  // namespace pdfext
