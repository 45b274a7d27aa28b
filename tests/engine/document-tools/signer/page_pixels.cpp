/*
 * Has pdftoppm write page one to a temporary folder as a binary PPM, then copies its pixels into
 * memory for colour lookups by page position.
 */
#include "page_pixels.h"

#include <sstream>

#include "engine/save/saved_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace signer_test {

int PagePixels::At(double x, double y) const {
    const int column = static_cast<int>(x);
    // PDF y grows upwards while the rows run down: at height 792, y = 0 reads row 791 and y =
    // 791.5 reads row 0.
    const int row = height - 1 - static_cast<int>(y);
    if (column < 0 || column >= width || row < 0 || row >= height)
        return -1;
    const uint8_t* p = &rgb[(static_cast<size_t>(row) * width + column) * 3];
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

bool PagePixels::DarkAt(double x, double y) const {
    const int colour = At(x, y);
    return colour >= 0 && ((colour >> 16) & 0xFF) < 128 && ((colour >> 8) & 0xFF) < 128 && (colour & 0xFF) < 128;
}

PagePixels RenderFirstPage(const std::filesystem::path& pdf, const std::string& password) {
    const auto folder = pelcaro_test::NewTempFolder("render");
    // At 72 dpi one pixel is one point; -singlefile keeps the page number out of the name, so the
    // result is page.ppm.
    std::vector<std::string> command = {"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile"};
    if (!password.empty())
        command.insert(command.end(), {"-upw", password});
    command.insert(command.end(), {pdf.string(), (folder / "page").string()});
    PagePixels page;
    if (pelcaro_test::RunTool(command) != 0)
        return page;
    const std::string ppm = pelcaro_test::ReadFile(folder / "page.ppm");
    std::istringstream header(ppm);
    std::string magic;
    int maxValue = 0;
    header >> magic >> page.width >> page.height >> maxValue;
    // One whitespace byte separates the maximum value from the pixels.
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    const size_t size = static_cast<size_t>(page.width) * page.height * 3;
    // An empty page has width 0, so At gives -1 everywhere.
    if (magic != "P6" || maxValue != 255 || ppm.size() < start + size)
        return PagePixels{};
    page.rgb.assign(ppm.begin() + static_cast<std::ptrdiff_t>(start),
                    ppm.begin() + static_cast<std::ptrdiff_t>(start + size));
    return page;
}

}  // namespace signer_test
