// Image-only pages for the recognition tests: text drawn by the engine on a letter page,
// rendered at 300 dpi and put back as the page's only content.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ocr_fixture {

struct DrawnLine {
    std::string text;
    float x = 0;         // baseline origin, points from the page's left
    float baseline = 0;  // points from the page's bottom
    float size = 0;
};

struct FixturePage {
    std::vector<DrawnLine> lines;
};

constexpr float kPageWidth = 612;
constexpr float kPageHeight = 792;

// Writes the text version (for expected places) and the image-only version of the pages.
// Turned: each scan lies a quarter turn anticlockwise on a landscape page whose rotation
// shows it upright again.
void WriteFixture(const std::vector<FixturePage>& pages, const std::filesystem::path& textPdf,
                  const std::filesystem::path& imagePdf, const std::filesystem::path& workFolder,
                  bool turned = false);

FixturePage PlainPage();
FixturePage TwoColumnPage();

}  // namespace ocr_fixture
