// Objects of a file that MuPDF's reading of its cross-reference data lost, found again.
//
// A file whose cross-reference sections lead into one another in a loop is read only as far
// as the loop: the objects of the sections it cuts off are missing, the page tree with them,
// while the page objects are all in the file.
//
// Does not throw.
#pragma once

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace pdfext {

// Reads the whole file for its objects, as MuPDF repairs a damaged file, when MuPDF has not
// done so yet; for a document nothing was changed in. True when it read them.
bool ReadObjectsAgain(fz_context* ctx, pdf_document* doc);

}  // namespace pdfext
