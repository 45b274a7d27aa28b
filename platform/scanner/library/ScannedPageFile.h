// The files a scanned page is kept in until the scan becomes a PDF: a JPEG with its
// resolution in the JFIF header for colour and grey pages, a 1-bit BMP for black and white.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Writes 8-bit samples (components 1 grey or 3 red-green-blue, rows without gaps); false when
// the file could not be written.
bool WriteJpegPage(const QString& path, const std::vector<uint8_t>& samples, int width, int height, int components,
                   int dpi, int quality);

// Writes packed 1-bit rows as the scanner sends them (most significant bit first, 1 black,
// each row (width + 7) / 8 bytes) into a bottom-up BMP whose palette entry 0 is black.
bool WriteBilevelBmp(const QString& path, const std::vector<uint8_t>& packedRows, int width, int height, int dpi);
