// Small image files of one colour for the creation and erasing tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace writer_test {

// The bytes of a JPEG or PNG of width x height pixels in one 0xRRGGBB colour; a PNG with
// alpha below 255 has that alpha in every pixel.
std::string JpegBytes(int width, int height, int rgb);
std::string PngBytes(int width, int height, int rgb, int alpha = 255);
// The bytes of a JPEG of the pixels, 3 bytes (R, G, B) each, rows from the top.
std::string JpegFromRgb(const std::vector<unsigned char>& rgb, int width, int height);

}  // namespace writer_test
