// An image file as a page of its own: the page is as large as the image's pixels at the
// given resolution, and the image fills it.
#pragma once

#include <mupdf/pdf.h>

#include <string>

namespace doctools {

// The text after the path's last '.', in lower case; empty without a '.'.
std::string LowerExtension(const std::string& path);
// The kinds of image file taken as pictures, by their extension: JPEG, and the other formats
// the library's loaders decode.
enum class ImageFileKind { kNone, kJpeg, kOther };
ImageFileKind ImageFileKindOf(const std::string& path);

// Appends the page to doc; JPEG files keep their data as it is (DCTDecode), other formats
// are decoded by the library's image loaders. False, with nothing added, when the file
// cannot be read or decoded or a resolution is not positive.
bool AppendImagePage(pdf_document* doc, const std::string& path, int horizontalDpi, int verticalDpi);

}  // namespace doctools
