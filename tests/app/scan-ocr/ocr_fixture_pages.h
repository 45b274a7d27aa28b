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

// How each scan lies on its page. Turned: a quarter turn anticlockwise on a landscape page
// whose rotation shows it upright again. Mirrored: the image is stored mirrored left to right
// and the page mirrors it back.
enum class ScanPlacement { Upright, Turned, Mirrored };
// How the scan's image is stored: losslessly, or as a JPEG stream as a scanner delivers it.
enum class ScanFile { Png, Jpeg };

// Writes the text version (for expected places) and the image-only version of the pages.
void WriteFixture(const std::vector<FixturePage>& pages, const std::filesystem::path& textPdf,
                  const std::filesystem::path& imagePdf, const std::filesystem::path& workFolder,
                  ScanPlacement placement = ScanPlacement::Upright, ScanFile file = ScanFile::Png);

FixturePage PlainPage();
FixturePage TwoColumnPage();

}  // namespace ocr_fixture
