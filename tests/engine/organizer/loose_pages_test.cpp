// Files whose page tree is lost or broken and shows no page open with the pages found by
// their page objects, in the order they stand in the file; the saved copy keeps them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/save/saved_pdf.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

const std::string kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// A page under the tree 2 that shows the word of the stream numbered contents.
std::string LoosePage(int contents) {
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents " + std::to_string(contents) +
           " 0 R /Resources << /Font << /F1 3 0 R >> >> >>";
}

std::string WordStream(const std::string& word) { return RawStream("BT /F1 20 Tf 20 150 Td (" + word + ") Tj ET"); }

// The catalog (1) with its tree at root, the tree (2, when given), the font (3), the pages One
// (6), Two (4) and Three (5) standing in the file in that order, and their words (7 to 9).
std::string PagesInFileOrder(const std::string& tree, int root = 2) {
    std::vector<NumberedObject> objects = {{1, "<< /Type /Catalog /Pages " + std::to_string(root) + " 0 R >>"},
                                           {3, kHelvetica},
                                           {6, LoosePage(7)},
                                           {4, LoosePage(8)},
                                           {5, LoosePage(9)},
                                           {7, WordStream("One")},
                                           {8, WordStream("Two")},
                                           {9, WordStream("Three")}};
    if (!tree.empty())
        objects.push_back({2, tree});
    return RawPdfNumbered(objects);
}

// As PagesInFileOrder without a tree, the pages held in an object stream in that order, and
// no cross-reference table: MuPDF finds the objects by repairing the file.
std::string PagesInObjectStream() {
    return RawPdfWithoutXref({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                              {3, kHelvetica},
                              {7, WordStream("One")},
                              {8, WordStream("Two")},
                              {9, WordStream("Three")},
                              {10, RawObjectStream({{6, LoosePage(7)}, {4, LoosePage(8)}, {5, LoosePage(9)}})}});
}

// As PagesInFileOrder, the root's only kid starting a chain of inner nodes (100 on), each the
// only kid of the one before, far deeper than any tree, the last listing Two.
std::string TooDeep() {
    constexpr int kDepth = 300;
    std::vector<NumberedObject> objects = {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                           {2, "<< /Type /Pages /Kids [100 0 R] /Count 1 >>"},
                                           {3, kHelvetica},
                                           {6, LoosePage(7)},
                                           {4, LoosePage(8)},
                                           {5, LoosePage(9)},
                                           {7, WordStream("One")},
                                           {8, WordStream("Two")},
                                           {9, WordStream("Three")}};
    for (int node = 100; node < 100 + kDepth; ++node) {
        const int kid = node + 1 < 100 + kDepth ? node + 1 : 4;
        objects.push_back({node, "<< /Type /Pages /Kids [" + std::to_string(kid) + " 0 R] /Count 1 >>"});
    }
    return RawPdfNumbered(objects);
}

}  // namespace

TEST(LoosePages, AreFoundInFileOrderWhereTheTreeShowsNone) {
    const std::vector<std::string> all = {"One", "Two", "Three"};
    const struct {
        const char* name;
        std::string pdf;
        std::vector<std::string> words;
    } cases[] = {
        {"tree missing", PagesInFileOrder(""), all},
        {"tree not a dictionary", PagesInFileOrder("42"), all},
        {"kids all unreadable", PagesInFileOrder("<< /Type /Pages /Kids [11 0 R null] /Count 3 >>"), all},
        {"kids not a list", PagesInFileOrder("<< /Type /Pages /Kids 4 0 R /Count 3 >>"), all},
        {"pages in an object stream", PagesInObjectStream(), all},
        // The root names a page: the pages get a new root, none is its own parent.
        {"root is a page", PagesInFileOrder("", 6), all},
        {"root is the only page",
         RawPdfNumbered(
             {{1, "<< /Type /Catalog /Pages 6 0 R >>"}, {3, kHelvetica}, {6, LoosePage(7)}, {7, WordStream("One")}}),
         {"One"}},
        // The only way to the page is deeper than any real tree: the page is listed once,
        // not beside the way that also leads to it.
        {"tree too deep", TooDeep(), {"One", "Two", "Three"}},
        // A sound tree that lists no page is a document without pages, whatever else the file holds.
        {"sound empty tree", PagesInFileOrder("<< /Type /Pages /Kids [] /Count 0 >>"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = NewTempFolder("loose-pages");
        const auto source = folder / "source.pdf";
        WriteFile(source, c.pdf);
        DocumentPtr document = Open(source);
        ASSERT_TRUE(document);
        const int count = static_cast<int>(c.words.size());
        EXPECT_EQ(document->GetPageCount(), count);
        for (const uint32_t flags : {0u, 12u}) {
            const auto saved = folder / ("saved-" + std::to_string(flags) + ".pdf");
            ASSERT_EQ(Save(document.get(), saved, flags), kSaveDone) << flags;
            EXPECT_EQ(QpdfCheck(saved), 0) << flags;
            EXPECT_EQ(PageWords(saved), c.words) << flags;
            DocumentPtr reopened = Open(saved);
            ASSERT_TRUE(reopened) << flags;
            EXPECT_EQ(reopened->GetPageCount(), count) << flags;
        }
    }
}
