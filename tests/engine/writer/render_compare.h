// Pages rendered through MuPDF at 72 dpi, and how far two renderings differ.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace writer_test {

struct Rendering {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // width * height * 3
};

// The page of the file as MuPDF draws it at 72 dpi on white; empty when it cannot be drawn.
Rendering RenderPage(const std::filesystem::path& file, int index, const std::string& password = "");

// The share of pixels (0..1) whose colour differs by more than tolerance in some channel;
// 1 when the sizes differ.
double DifferingShare(const Rendering& a, const Rendering& b, int tolerance = 48);

// Whether every pixel inside (or, with outside set, outside) the box (page units, y up)
// matches between the renderings.
bool SameWithin(const Rendering& a, const Rendering& b, float x0, float y0, float x1, float y1, bool outside,
                int tolerance = 48);

// The colour at a point of the page (page units, y up) as 0xRRGGBB.
int ColorAt(const Rendering& r, float x, float y);

}  // namespace writer_test
