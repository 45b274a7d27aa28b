// Objects of a file that cannot be read.
//
// An object whose bytes do not parse, or whose object stream cannot be opened (a number that
// names no object stream, a cross-reference stream standing in for one), reads as nothing
// wherever it is used: the page is drawn without it. MuPDF's writer gives up on the whole file
// at the first such object, so before a full rewrite each one is written as what it reads
// as, null.
#pragma once

#include <mupdf/pdf.h>

namespace pdfext {

// Puts null in place of every object of the file that cannot be read, and frees entry 0 where
// a repair made it an object; the others are read (and kept in MuPDF's object cache, as the
// writer would). Answers how many were replaced.
int NullUnreadableObjects(fz_context* ctx, pdf_document* doc);

}  // namespace pdfext
