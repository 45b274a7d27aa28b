// Filter lists MuPDF's writer can rewrite.
//
// A full rewrite takes an ASCIIHexDecode off the head of a stream's filter array, and the first
// entry of its /DecodeParms array with it, by deleting them from the document's own arrays:
// the document is left with filters that no longer describe its data, so a second save writes
// the hex digits as the stream's data. And a /DecodeParms array shorter than the filters makes
// that deletion fail, and the whole save with it.
#pragma once

#include <mupdf/pdf.h>

namespace pdfext {

// Before a full rewrite: gives every stream whose /Filter is an array a /DecodeParms array as
// long as it (padded with null; none where every entry would be null), and decodes the hex of
// a stream whose filter array starts with ASCIIHexDecode into the document's copy of the
// stream, so that the writer finds nothing to take off. A stream whose hex cannot be decoded
// is left as it is. Does not throw.
void MakeFilterListsWritable(fz_context* ctx, pdf_document* doc);

}  // namespace pdfext
