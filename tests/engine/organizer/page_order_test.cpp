// Page operations that reorder, delete, insert, import, replace, rotate and resize pages,
// checked through the saved file.
#include <gtest/gtest.h>

#include <ostream>

#include "IPDF_PageOrganizer.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"
#include "support/tool_run.h"
#include "support/engine_handles.h"
#include "support/param_names.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

using OrganizerPtr = Released<IPDF_PageOrganizer>;

// Each word stands on a page of its own, so the words read back from a saved file tell which pages
// it holds and in what order.
std::filesystem::path Pages(const std::filesystem::path& path, const std::vector<std::string>& words) {
    PdfBuilder builder;
    for (const std::string& word : words)
        builder.AddPage(WordPage(word));
    return builder.WriteTo(path);
}

// The operation works on a document made of pages, with a source document of X, Y and Z at hand.
// The words in expected are in final page order, and a blank page reads as an empty word.
struct OrderCase {
    const char* name;
    std::vector<std::string> pages;
    std::function<void(IPDF_PageOrganizer*, IPDF_Document* source)> operation;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class PageOrder : public ::testing::TestWithParam<OrderCase> {};

// These also serve as the expected words where an operation must change nothing.
const std::vector<std::string> kThree = {"A", "B", "C"};
const std::vector<std::string> kFive = {"A", "B", "C", "D", "E"};

// The position counts in the order before the move: the pages land in front of the page that stood
// there, and a position equal to the page count puts them last.
void MovePages(IPDF_PageOrganizer* o, int position, std::vector<int> indexes) {
    o->MovePages(position, indexes.data(), static_cast<int>(indexes.size()));
}

// Unlike a move, an import keeps the order in which the indexes are given.
void Import(IPDF_PageOrganizer* o, IPDF_Document* source, int destination, std::vector<int> indexes) {
    o->ImportPages(destination, source, indexes.data(), static_cast<int>(indexes.size()));
}

}  // namespace

// The page count is read from the open document and the words from the saved file, so both the
// state in memory and what is written must match the case.
TEST_P(PageOrder, GivesTheExpectedPages) {
    const OrderCase& c = GetParam();
    const auto folder = NewTempFolder(c.name);
    DocumentPtr document = Open(Pages(folder / "pages.pdf", c.pages));
    DocumentPtr source = Open(Pages(folder / "source.pdf", {"X", "Y", "Z"}));
    // An assertion returns from the test here, before either pointer is used.
    ASSERT_TRUE(document && source);
    OrganizerPtr organizer(document->CreatePageOrganizer());
    c.operation(organizer.get(), source.get());
    EXPECT_EQ(document->GetPageCount(), static_cast<int>(c.expected.size()));
    const auto saved = folder / "saved.pdf";
    ASSERT_EQ(Save(document.get(), saved), kSaveDone);
    EXPECT_EQ(QpdfCheck(saved), 0);
    EXPECT_EQ(PageWords(saved), c.expected);
}

// MovePage exchanges two pages, while MovePages takes pages out and puts them in elsewhere. An
// exchange or blank page with an index out of range changes nothing, but a deletion running past
// the end still removes what is there: three pages from index 4 of five removes just E.
INSTANTIATE_TEST_SUITE_P(
    Operations, PageOrder,
    ::testing::Values(
        OrderCase{"exchange", kThree, [](auto* o, auto*) { o->MovePage(0, 2); }, {"C", "B", "A"}},
        OrderCase{"exchange_outside", kThree, [](auto* o, auto*) { o->MovePage(0, 3); }, kThree},
        OrderCase{"move_front_pair_back",
                  kFive,
                  [](auto* o, auto*) {
                      // Position 3 is D's place before the move, so A and B end up between C and
                      // D.
                      MovePages(o, 3, {0, 1});
                  },
                  {"C", "A", "B", "D", "E"}},
        OrderCase{"move_tail_forward",
                  kFive,
                  [](auto* o, auto*) {
                      MovePages(o, 1, {3, 4});
                  },
                  {"A", "D", "E", "B", "C"}},
        OrderCase{"move_from_both_sides",
                  kFive,
                  [](auto* o, auto*) {
                      // C stood at position 2. A is taken from before it and E from behind it, and
                      // both land in front of C, which gives B, A, E, C, D.
                      MovePages(o, 2, {0, 4});
                  },
                  {"B", "A", "E", "C", "D"}},
        OrderCase{"move_unsorted_repeated",
                  kFive,
                  [](auto* o, auto*) {
                      // The result equals that of {0, 4}: the pages keep their document order, the
                      // repeated 0 counts once and 9, which names no page, is ignored.
                      MovePages(o, 2, {4, 0, 0, 9});
                  },
                  {"B", "A", "E", "C", "D"}},
        OrderCase{"move_to_end", kFive, [](auto* o, auto*) { MovePages(o, 5, {1}); }, {"A", "C", "D", "E", "B"}},
        OrderCase{"delete_middle", kFive, [](auto* o, auto*) { o->DeletePages(1, 2); }, {"A", "D", "E"}},
        OrderCase{"delete_past_end", kFive, [](auto* o, auto*) { o->DeletePages(4, 3); }, {"A", "B", "C", "D"}},
        OrderCase{"insert_blank", kThree, [](auto* o, auto*) { o->InsertBlankPage(1, 200, 300); }, {"A", "", "B", "C"}},
        OrderCase{"insert_blank_outside", kThree, [](auto* o, auto*) { o->InsertBlankPage(4, 200, 300); }, kThree},
        OrderCase{"import",
                  kThree,
                  [](auto* o, auto* s) {
                      // Z (2) comes before X (0) because the given order is kept, and both go in
                      // front of B.
                      Import(o, s, 1, {2, 0});
                  },
                  {"A", "Z", "X", "B", "C"}},
        OrderCase{"import_append_skips_missing",
                  kThree,
                  [](auto* o, auto* s) {
                      // Destination 3 equals the page count, so the import appends. The source has
                      // no page 7, so Y alone arrives.
                      Import(o, s, 3, {1, 7});
                  },
                  {"A", "B", "C", "Y"}},
        OrderCase{"replace",
                  kFive,
                  [](auto* o, auto* s) {
                      const int indexes[] = {2};
                      // With one source page given, B alone gives way to Z; C stays and the
                      // document still has five pages.
                      o->ReplacePages(1, 2, s, indexes, 1);
                  },
                  {"A", "Z", "C", "D", "E"}}),
    pelcaro_test::CaseName());

TEST(PageBoxes, RotationAndBoxesAreWrittenToThePage) {
    const auto folder = NewTempFolder("boxes");
    DocumentPtr document = Open(Pages(folder / "pages.pdf", kThree));
    ASSERT_TRUE(document);
    OrganizerPtr organizer(document->CreatePageOrganizer());
    // Rotations are quarter turns: -1 is written as -90, and 5 wraps round to one turn, 90. Index
    // 3 is past the last of the three pages and must have no effect.
    organizer->SetPageRotation(0, -1);
    organizer->SetPageRotation(1, 5);
    organizer->SetPageRotation(3, 1);
    organizer->SetPageMediaBox(2, PageRect{0, 0, 300, 500});
    // The four numbers are two corners, not a corner and a size: this box is 100 wide and 200
    // high.
    organizer->SetPageCropBox(2, PageRect{10, 20, 110, 220});
    const auto saved = folder / "saved.pdf";
    ASSERT_EQ(Save(document.get(), saved), kSaveDone);

    EXPECT_EQ(QpdfCheck(saved), 0);
    DocumentPtr reopened = Open(saved);
    // The cast reaches the MuPDF document, so that the page dictionaries can be read directly.
    auto* impl = static_cast<DocumentImpl*>(reopened.get());
    fz_context* ctx = pdsdk::Ctx();
    const auto rotate = [&](int i) {
        // This looks in the page's own dictionary without climbing to its parents, and a missing
        // key would read as 0.
        return pdf_dict_get_int(ctx, pdf_lookup_page_obj(ctx, impl->Pdf(), i), PDF_NAME(Rotate));
    };
    EXPECT_EQ(rotate(0), -90);
    EXPECT_EQ(rotate(1), 90);
    pdf_obj* page = pdf_lookup_page_obj(ctx, impl->Pdf(), 2);
    const fz_rect media = pdf_dict_get_rect(ctx, page, PDF_NAME(MediaBox));
    const fz_rect crop = pdf_dict_get_rect(ctx, page, PDF_NAME(CropBox));
    EXPECT_EQ(std::vector<float>({media.x0, media.y0, media.x1, media.y1}), std::vector<float>({0, 0, 300, 500}));
    EXPECT_EQ(std::vector<float>({crop.x0, crop.y0, crop.x1, crop.y1}), std::vector<float>({10, 20, 110, 220}));
    EXPECT_EQ(reopened->GetPageCount(), 3);
}

namespace {

// Two page-tree branches with different inherited attributes; both pages share one
// indirect media box array.
constexpr char kBranchedTree[] =
    "%PDF-1.4\n"
    "1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
    "2 0 obj <</Type/Pages/Kids[3 0 R 4 0 R]/Count 3>> endobj\n"
    "3 0 obj <</Type/Pages/Parent 2 0 R/Kids[5 0 R]/Count 1/MediaBox[0 0 200 200]/Rotate 90/Resources<<>>>> endobj\n"
    "4 0 obj <</Type/Pages/Parent 2 0 R/Kids[6 0 R 8 0 R]/Count 2/MediaBox 7 0 R/Resources<<>>>> endobj\n"
    "5 0 obj <</Type/Page/Parent 3 0 R>> endobj\n"
    "6 0 obj <</Type/Page/Parent 4 0 R/MediaBox 7 0 R>> endobj\n"
    "7 0 obj [0 0 300 400] endobj\n"
    "8 0 obj <</Type/Page/Parent 4 0 R/MediaBox 7 0 R>> endobj\n"
    "trailer <</Root 1 0 R/Size 9>>\n%%EOF\n";

// Gives the width and height of each page in page order, as the engine reports them for the open
// document.
std::vector<std::pair<float, float>> Sizes(IPDF_Document* document) {
    const int n = document->GetPageCount();
    std::vector<float> widths(n), heights(n);
    document->GetPageSizes(n, widths.data(), heights.data());
    std::vector<std::pair<float, float>> sizes;
    for (int i = 0; i < n; ++i)
        sizes.emplace_back(widths[i], heights[i]);
    return sizes;
}

}  // namespace

// Page 5 has no media box of its own and takes 200 by 200 from node 3, while the other two pages
// refer to the shared array, object 7.
TEST(PageTreeBranches, ExchangingAcrossBranchesKeepsWhatEachPageInherited) {
    const auto folder = NewTempFolder("branches");
    const auto path = folder / "branches.pdf";
    WriteFile(path, kBranchedTree);
    // The text has no cross-reference table, so the objects must be found by scanning the file.
    DocumentPtr document = Open(path);
    ASSERT_TRUE(document);
    using Sizes_ = std::vector<std::pair<float, float>>;
    ASSERT_EQ(Sizes(document.get()), (Sizes_{{200, 200}, {300, 400}, {300, 400}}));
    OrganizerPtr organizer(document->CreatePageOrganizer());
    // Page 5 now stands where node 4 would hand it 300 by 400, so it must bring its inherited box
    // along to stay 200 by 200.
    organizer->MovePage(0, 1);
    EXPECT_EQ(Sizes(document.get()), (Sizes_{{300, 400}, {200, 200}, {300, 400}}));
    // The shared array stays with the page that did not change.
    organizer->SetPageMediaBox(0, PageRect{0, 0, 50, 60});
    // Had the array been altered in place, the third page would read 50 by 60 as well.
    EXPECT_EQ(Sizes(document.get()), (Sizes_{{50, 60}, {200, 200}, {300, 400}}));

    const auto saved = folder / "saved.pdf";
    ASSERT_EQ(Save(document.get(), saved), kSaveDone);
    EXPECT_EQ(QpdfCheck(saved), 0);
    std::string pages;
    // qpdf counts the pages independently of the engine and ends its answer with a newline.
    pelcaro_test::RunTool({"qpdf", "--show-npages", saved.string()}, &pages);
    EXPECT_EQ(pages, "3\n");
    EXPECT_EQ(Sizes(Open(saved).get()), (Sizes_{{50, 60}, {200, 200}, {300, 400}}));
}
