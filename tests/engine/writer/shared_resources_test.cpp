// Pages that share one resources dictionary (a page copied within a file keeps its
// original's) stay whole when the engine writes one of them: what is added for a page, or
// taken away from it, reaches no other page. Checked on a file qpdf builds with its first
// page copied to the end; pdftoppm draws every page as before without an error, and qpdf
// finds no page mark left after the marks were removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "IPDF_Page.h"
#include "IPDF_PageDesigner.h"
#include "engine/page-design/mark_test_support.h"
#include "round_trip.h"
#include "implementation/document.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace writer_test;

namespace {

constexpr int kDpi = 36;
constexpr int kPages = 5;
// The word the page marks carry in their dictionaries.
constexpr const char* kMarkTag = "ADBE_CompoundType";

// The corpus's four pages with the first one again as page 5: pages 1 and 5 share their
// content stream and their resources dictionary.
std::filesystem::path SharedResourcesPdf() {
    const std::filesystem::path source = pelcaro_test::CorpusDir() / "004-pdflatex-4-pages" / "pdflatex-4-pages.pdf";
    const std::filesystem::path made = pelcaro_test::NewTempFolder("shared-resources") / "shared.pdf";
    EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--empty", "--pages", source, "1-4", source, "1", "--", made}), 0);
    return made;
}

struct Gray {
    int width = 0;
    int height = 0;
    std::string pixels;
    std::string errors;  // what pdftoppm reported while drawing
};

Gray Render(const std::filesystem::path& file, int index) {
    const std::filesystem::path prefix = pelcaro_test::NewTempFolder("shared-render") / "page";
    const std::string page = std::to_string(index + 1);
    Gray gray;
    EXPECT_EQ(pelcaro_test::RunTool({"pdftoppm", "-gray", "-singlefile", "-r", std::to_string(kDpi), "-f", page, "-l",
                                     page, file.string(), prefix.string()},
                                    nullptr, &gray.errors),
              0);
    const std::string bytes = pelcaro_test::ReadFile(prefix.string() + ".pgm");
    std::istringstream in(bytes);
    std::string magic;
    int maxValue = 0;
    in >> magic >> gray.width >> gray.height >> maxValue;
    in.get();
    gray.pixels = bytes.substr(static_cast<size_t>(in.tellg()));
    return gray;
}

// Pixels that differ by more than a shade; -1 for renderings of different sizes.
int Differences(const Gray& a, const Gray& b) {
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return -1;
    int changed = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        changed += std::abs(static_cast<unsigned char>(a.pixels[i]) - static_cast<unsigned char>(b.pixels[i])) > 8;
    return changed;
}

int Count(const std::string& text, const std::string& word) {
    int count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

void ConfigureWatermark(IPDF_PageDesigner& designer) {
    designer.SetColor(IPDF_PageDesigner::kWatermark, 0x0000FF);
    designer.SetSource(IPDF_PageDesigner::kWatermark, IPDF_PageDesigner::kSourceText, u"SHARED", nullptr, nullptr, 0);
    designer.SetScaleRotationOpacity(IPDF_PageDesigner::kWatermark, -0.5f, 30, 1.0f);
}

// Adds a watermark to every page and removes it again, as the document view does, each page
// written back after each step. False when a page had no mark to remove.
bool WatermarkAddedAndRemoved(LoadedDocument& document) {
    const mark_test::DesignerPtr designer(document.Doc().CreatePageDesigner());
    ConfigureWatermark(*designer);
    for (int i = 0; i < kPages; ++i)
        document.EditPage(i,
                          [&](IPDF_Page& page) { EXPECT_EQ(designer->AddToPage(&page, i, designer->kWatermark), 1); });
    int removed = 0;
    for (int i = 0; i < kPages; ++i)
        document.EditPage(i,
                          [&](IPDF_Page& page) { removed += designer->RemoveFromPage(&page, designer->kWatermark); });
    return removed == kPages;
}

// Erases everything drawn on the first page: the resources it no longer uses leave it.
bool FirstPageErased(LoadedDocument& document) {
    int erased = 0;
    document.EditPage(0, [&](IPDF_Page& page) {
        const PageRect whole{-1000, -1000, 3000, 3000};
        erased = page.EraseObjectsInRects(&whole, 1);
    });
    return erased > 0;
}

struct Case {
    const char* name;
    std::function<bool(LoadedDocument&)> change;
    std::vector<int> unchangedPages;  // by index
};

TEST(SharedPageResources, WritingOnePageLeavesTheOthersWhole) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path shared = SharedResourcesPdf();
    // What the pages look like written back by the engine with no change, to compare with.
    const std::filesystem::path before = pelcaro_test::NewTempFolder("shared-before") / "before.pdf";
    {
        LoadedDocument document(shared);
        ASSERT_TRUE(document.Loaded());
        for (int i = 0; i < kPages; ++i)
            ASSERT_TRUE(document.RegeneratePage(i));
        ASSERT_TRUE(document.SaveTo(before));
    }
    const std::vector<Case> cases{
        {"watermark added to every page and removed", WatermarkAddedAndRemoved, {0, 1, 2, 3, 4}},
        {"first page erased", FirstPageErased, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path after = pelcaro_test::NewTempFolder("shared-after") / "after.pdf";
        {
            LoadedDocument document(shared);
            ASSERT_TRUE(document.Loaded());
            ASSERT_EQ(document.PageCount(), kPages);
            EXPECT_TRUE(c.change(document));
            ASSERT_TRUE(document.SaveTo(after));
        }
        std::string report;
        EXPECT_TRUE(QpdfAccepts(after, &report)) << report;
        std::string json;
        EXPECT_EQ(pelcaro_test::RunTool({"qpdf", "--json", after}, &json), 0);
        EXPECT_EQ(Count(json, kMarkTag), 0) << "a page mark is left in the file";
        for (int index = 0; index < kPages; ++index) {
            SCOPED_TRACE("page " + std::to_string(index + 1));
            const Gray drawn = Render(after, index);
            EXPECT_EQ(drawn.errors, "");
            const bool unchanged =
                std::find(c.unchangedPages.begin(), c.unchangedPages.end(), index) != c.unchangedPages.end();
            if (unchanged) {
                EXPECT_EQ(Differences(Render(before, index), drawn), 0);
            }
        }
    }
}

}  // namespace
