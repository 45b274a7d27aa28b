// Stream lengths the writer can rely on.
#pragma once

#include <mupdf/pdf.h>

// Gives every stream read from the file its /Length as a direct, non-negative number.
//
// MuPDF's writer follows references while it collects the objects a full rewrite keeps, and
// a /Length that refers back to its own stream (or to anything that leads there) sends it
// round that cycle until the stack runs out. A negative /Length asks it for an impossible
// allocation. The writer writes the true length of every stream anyway, so an indirect
// length that resolves to a number becomes that number, and one that cannot be right is
// removed: MuPDF then reads the stream up to its "endstream", as it does for any wrong
// length. A stream that cannot be read is left as it is, for the writer to report.
void MakeStreamLengthsDirect(fz_context* ctx, pdf_document* doc);
