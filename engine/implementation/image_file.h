// Decoding image files (PNG, JPEG, BMP, GIF, TIFF and the other formats MuPDF reads).
#pragma once

#include <mupdf/fitz.h>

#include <string>

class EngineBitmap;

namespace pdsdk {

// An owning bitmap of the image: ARGB when it has transparency, RGB otherwise; null when
// the file cannot be read or decoded.
EngineBitmap* LoadBitmapFile(const std::string& path);

// An owning bitmap of an RGB pixmap (with or without alpha): ARGB when it has alpha, RGB
// otherwise; null when the pixmap is not RGB or no bitmap can be made.
EngineBitmap* BitmapFromRgbPixmap(fz_pixmap* rgb);

}  // namespace pdsdk
