// Objects of a file that MuPDF's reading of its cross-reference data lost, found again.
//
// A file whose cross-reference sections lead into one another in a loop is read only as far
// as the loop: the objects of the sections it cuts off are missing, the page tree with them,
// while the page objects are all in the file.
//
// A file whose object stream lists itself (or another object stream) among the objects it
// holds is not read at all: MuPDF's repair takes the listing as it stands, and then finds an
// object held in something that is no object stream. An object stream cannot be held in one:
// here each stays where it stands in the file, and the listing of it is passed over.
//
// Does not throw.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string_view>

#include "core/mupdf_guard.h"

namespace pdfext {

// Reads the whole file for its objects, as MuPDF repairs a damaged file, when MuPDF has not
// done so yet; for a document nothing was changed in. True when it read them.
bool ReadObjectsAgain(fz_context* ctx, pdf_document* doc);

// A document of the file read whole for its objects, for a file MuPDF's open refused (with
// the message refusal) because one of its object streams lists an object stream. Null for any
// other file, for one that cannot be read so, and for an encrypted one.
pdsdk::PdfDocumentPtr OpenPassingOverListedObjectStreams(fz_context* ctx, fz_stream* file, std::string_view refusal);

}  // namespace pdfext
