// Small image files of one colour for the creation and erasing tests.
#pragma once

#include <filesystem>
#include <string>

namespace writer_test {

// The bytes of a JPEG or PNG of width x height pixels in one 0xRRGGBB colour.
std::string JpegBytes(int width, int height, int rgb);
std::string PngBytes(int width, int height, int rgb);

}  // namespace writer_test
