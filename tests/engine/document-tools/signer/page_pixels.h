// The first page of a file as pdftoppm draws it at 72 dpi, read back in page coordinates.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace signer_test {

struct PagePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows from the top

    // The colour 0xRRGGBB at (x, y) in points from the page's lower-left corner; -1 outside.
    int At(double x, double y) const;
    // Whether the pixel there is dark (every channel below 128).
    bool DarkAt(double x, double y) const;
};

PagePixels RenderFirstPage(const std::filesystem::path& pdf, const std::string& password = {});

}  // namespace signer_test
