// The files an advanced folder search opens, and the part of a match that is shown.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "panels/search/MatchArea.h"
#include "panels/search/PdfFolderScan.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

// Builds small folder trees of one-byte files, runs PdfFilesUnder over them and compares the paths
// found, relative to the root, with a fixed list. The contents are never PDF data, so the names
// alone must decide. A separate table checks how FirstLineArea joins a match's rectangles.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// Works on the path text alone and resolves no link, so a file found through "shortcut" keeps that
// name. generic_string gives forward slashes everywhere.
std::vector<std::string> Relative(const std::vector<fs::path>& files, const fs::path& root) {
    std::vector<std::string> names;
    for (const fs::path& file : files)
        names.push_back(file.lexically_relative(root).generic_string());
    return names;
}

}  // namespace

TEST(PdfFolderScan, FindsEachPdfFileInAnyCaseInEveryFolderOnceDespiteLinks) {
    const fs::path root = pelcaro_test::NewTempFolder("scan");
    Touch(root / "b.pdf");
    Touch(root / "A.PDF");
    Touch(root / "notes.txt");
    Touch(root / "pdf");
    Touch(root / "archive.pdf.bak");
    Touch(root / "sub" / "c.Pdf");
    Touch(root / "sub" / "deeper" / "d.pdf");
    // A folder named like a PDF file: it must be entered, not listed.
    fs::create_directories(root / "folder.pdf");
    Touch(root / "folder.pdf" / "e.pdf");
    // A link back up to the root, one to a sibling folder and one to a file.
    fs::create_directory_symlink(root, root / "sub" / "loop");
    // "shortcut" sorts before "sub", so d.pdf is listed under the link and not again under
    // sub/deeper.
    fs::create_directory_symlink(root / "sub" / "deeper", root / "shortcut");
    fs::create_symlink(root / "b.pdf", root / "sub" / "linked.pdf");

    const std::atomic<bool> stop{false};
    const std::vector<std::string> found = Relative(PdfFilesUnder(root, stop), root);
    // The order counts too: capitals sort before small letters, so "A.PDF" leads.
    const std::vector<std::string> expected = {"A.PDF", "b.pdf", "folder.pdf/e.pdf", "shortcut/d.pdf", "sub/c.Pdf"};
    EXPECT_EQ(found, expected);
}

TEST(PdfFolderScan, AMissingOrEmptyFolderOrAStopFindsNothing) {
    const fs::path root = pelcaro_test::NewTempFolder("scan-empty");
    Touch(root / "a.pdf");
    const std::atomic<bool> go{false};
    // Set before the scan begins. The root does hold a.pdf, so only the flag can empty the result.
    const std::atomic<bool> stopped{true};
    EXPECT_TRUE(PdfFilesUnder(root / "missing", go).empty());
    EXPECT_TRUE(PdfFilesUnder(fs::path(), go).empty());
    EXPECT_TRUE(PdfFilesUnder(root, stopped).empty());
}

TEST(MatchArea, JoinsTheRectanglesOfTheFirstLineOnly) {
    // Numbers run left, bottom, right, top, with y growing upwards. In "two on a line" the bottom
    // is min(100, 99) = 99 and the top max(112, 113) = 113. In "wrapped back to the left" the
    // second starts at 20, before the first ends at 40, so it is left out.
    const struct {
        const char* name;
        std::vector<PageRect> rects;
        FloatRect expected;
    } cases[] = {
        {"none", {}, {0, 0, 0, 0}},
        {"one", {{10, 100, 40, 112}}, {10, 100, 40, 112}},
        {"two on a line", {{10, 100, 40, 112}, {42, 99, 60, 113}}, {10, 99, 60, 113}},
        {"second on the next line", {{10, 100, 40, 112}, {10, 86, 30, 98}}, {10, 100, 40, 112}},
        {"wrapped back to the left", {{10, 100, 40, 112}, {20, 100, 30, 112}}, {10, 100, 40, 112}},
        {"third on the next line", {{10, 100, 40, 112}, {40, 100, 50, 112}, {10, 80, 20, 92}}, {10, 100, 50, 112}},
    };
    for (const auto& c : cases) {
        const FloatRect area = FirstLineArea(c.rects);
        EXPECT_FLOAT_EQ(area.left, c.expected.left) << c.name;
        EXPECT_FLOAT_EQ(area.bottom, c.expected.bottom) << c.name;
        EXPECT_FLOAT_EQ(area.right, c.expected.right) << c.name;
        EXPECT_FLOAT_EQ(area.top, c.expected.top) << c.name;
    }
}
