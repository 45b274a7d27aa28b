// Image files made into image XObjects of a document, for new and replaced image objects.
#pragma once

#include <memory>
#include <string>

#include <mupdf/pdf.h>

class PdfImage;

namespace pdsdk {

// The image of a JPEG, PNG, BMP, GIF or TIFF file as an image XObject of doc, its format
// found from the file's content. JPEG data is kept unchanged (DCTDecode); other images are
// stored as samples, with a soft mask for transparency. Null when the file cannot be read,
// is of another format, or cannot be decoded.
std::shared_ptr<PdfImage> ImportImageFile(pdf_document* doc, const std::string& utf8Path);

}  // namespace pdsdk
