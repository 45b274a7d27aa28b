// The one-page document a hand signature is kept in: the picture, as large as it is at 120
// pixels per inch, with a soft mask that makes a light background transparent.
#pragma once

#include <string>

#include <mupdf/pdf.h>

class DocumentFonts;

namespace pdsdk {

// The page size in whole points of a picture of that many pixels at 120 per inch.
int SignaturePagePoints(int pixels);

// Puts a page showing the picture in the image file at index 0 of doc (a new document
// without pages), and masks the picture's light background unless it has a mask of its own.
// False, with nothing added, when the file is no picture that can be read; false also when
// MuPDF fails on the way.
bool BuildSignatureDocument(DocumentFonts* fonts, pdf_document* doc, const std::string& imagePath);

}  // namespace pdsdk
