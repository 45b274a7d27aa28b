// Decoding image files (PNG, JPEG, BMP, GIF, TIFF and the other formats MuPDF reads).
#pragma once

#include <string>

class CPDSDK_DIBitmap;

namespace pdsdk {

// An owning bitmap of the image: ARGB when it has transparency, RGB otherwise; null when
// the file cannot be read or decoded.
CPDSDK_DIBitmap* LoadBitmapFile(const std::string& path);

}  // namespace pdsdk
