// Files whose page tree says it holds other than the pages it lists open with the pages that
// are there: the count, every page, the page operations and the saved file agree with them,
// also when a window's load takes the tree by its counts and reads the rest later.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "IPDF_Page.h"
#include "IPDF_PageOrganizer.h"
#include "pdsdk_document_queries.h"
#include "engine/save/saved_pdf.h"
#include "support/engine_handles.h"
#include "support/param_names.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

using OrganizerPtr = Released<IPDF_PageOrganizer>;

const std::string kCatalog = "<< /Type /Catalog /Pages 2 0 R >>";
const std::string kFont = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

std::string Page(int parent, int contents) {
    return "<< /Type /Page /Parent " + std::to_string(parent) + " 0 R /MediaBox [0 0 300 300] /Contents " +
           std::to_string(contents) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>";
}

std::string Word(const std::string& word) { return RawStream("BT /F1 20 Tf 20 150 Td (" + word + ") Tj ET"); }

// Objects 4 to 6 are the pages One, Two and Three under the root, 7 to 9 their contents.
std::vector<std::string> FlatTreeObjects(const std::string& count) {
    return {kCatalog,     "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count " + count + " >>",
            kFont,        Page(2, 7),
            Page(2, 8),   Page(2, 9),
            Word("One"),  Word("Two"),
            Word("Three")};
}

std::string FlatTree(const std::string& count) { return RawPdf(FlatTreeObjects(count)); }

// The flat tree with a fourth kid, object 10, that holds a number, counted as a page; listed
// first when tenthFirst.
std::vector<std::string> FlatTreeWithNumberObjects(bool tenthFirst = false) {
    std::vector<std::string> objects = FlatTreeObjects("4");
    objects[1] = tenthFirst ? "<< /Type /Pages /Kids [10 0 R 4 0 R 5 0 R 6 0 R] /Count 4 >>"
                            : "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R 10 0 R] /Count 4 >>";
    objects.push_back("42");
    return objects;
}

// The root holds an inner node 10 (with One and Two) and the page Three.
std::vector<std::string> NestedTreeObjects(const std::string& rootKids, const std::string& innerCount,
                                           const std::string& rootCount = "3") {
    return {kCatalog,      "<< /Type /Pages /Kids [" + rootKids + "] /Count " + rootCount + " >>",
            kFont,         Page(10, 7),
            Page(10, 8),   Page(2, 9),
            Word("One"),   Word("Two"),
            Word("Three"), "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count " + innerCount + " >>"};
}

std::string NestedTree(const std::string& rootKids, const std::string& innerCount) {
    return RawPdf(NestedTreeObjects(rootKids, innerCount));
}

// As RawPdf, with the objects numbered held, in that order, in an object stream after them.
// The cross-reference data places the objects numbered missing in that stream too, after the
// held ones, though it does not hold them.
std::string HoldingInObjectStream(const std::vector<std::string>& objects, const std::vector<int>& held,
                                  const std::vector<int>& missing = {}) {
    const int stream = static_cast<int>(objects.size()) + 1;
    std::vector<NumberedObject> own;
    std::vector<NumberedObject> members;
    std::vector<HeldObject> listings;
    for (const int number : held) {
        listings.push_back({number, stream, static_cast<int>(members.size())});
        members.push_back({number, objects[static_cast<size_t>(number - 1)]});
    }
    for (const int number : missing)
        listings.push_back({number, stream, static_cast<int>(listings.size())});
    const auto placed = [&](int number) {
        return std::find(held.begin(), held.end(), number) != held.end() ||
               std::find(missing.begin(), missing.end(), number) != missing.end();
    };
    for (int number = 1; number < stream; ++number)
        if (!placed(number))
            own.push_back({number, objects[static_cast<size_t>(number - 1)]});
    own.push_back({stream, RawObjectStream(members)});
    return RawPdfWithXrefStream(own, listings);
}

struct TreeCase {
    const char* name;
    std::string pdf;
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

class LyingPageTree : public ::testing::TestWithParam<TreeCase> {};

}  // namespace

// How a file is opened, and what first reads the whole of its page tree when a window's load
// left part of it for later.
enum class Load { kWhole, kForWindowThenChecked, kForWindowThenSaved, kForWindowThenOrganized };

TEST_P(LyingPageTree, OpensWithThePagesItHolds) {
    const struct {
        const char* name;
        Load load;
    } loads[] = {
        {"loaded whole", Load::kWhole},
        {"for a window, checked after its first page", Load::kForWindowThenChecked},
        {"for a window, saved first", Load::kForWindowThenSaved},
        {"for a window, its pages moved first", Load::kForWindowThenOrganized},
    };
    const std::vector<std::string> reorderedWords{"Three", "Two", "One", ""};
    for (const auto& l : loads) {
        SCOPED_TRACE(l.name);
        const auto folder = NewTempFolder("page-tree");
        const auto source = folder / "source.pdf";
        WriteFile(source, GetParam().pdf);
        DocumentPtr document = l.load == Load::kWhole ? Open(source) : OpenForWindow(source);
        ASSERT_TRUE(document);
        if (l.load == Load::kForWindowThenChecked)
            PDSDK_FinishPageTreeCheck(document.get());
        // The page operations find the pages the tree holds.
        OrganizerPtr organizer(document->CreatePageOrganizer());
        const auto reorder = [&] {
            organizer->InsertBlankPage(3, 300, 300);
            organizer->MovePage(0, 2);
            EXPECT_EQ(document->GetPageCount(), 4);
        };
        if (l.load == Load::kForWindowThenOrganized) {
            reorder();
        } else {
            const auto saved = folder / "saved.pdf";
            ASSERT_EQ(Save(document.get(), saved), kSaveDone);
            EXPECT_EQ(QpdfCheck(saved), 0);
            EXPECT_EQ(PageWords(saved), (std::vector<std::string>{"One", "Two", "Three"}));
            ASSERT_EQ(document->GetPageCount(), 3);
            for (int i = 0; i < 3; ++i) {
                Released<IPDF_Page> page(document->LoadPage(i));
                EXPECT_TRUE(page) << i;
            }
            EXPECT_EQ(document->LoadPage(3), nullptr);
            reorder();
        }
        const auto reordered = folder / "reordered.pdf";
        ASSERT_EQ(Save(document.get(), reordered), kSaveDone);
        EXPECT_EQ(QpdfCheck(reordered), 0);
        EXPECT_EQ(PageWords(reordered), reorderedWords);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, LyingPageTree,
    ::testing::Values(TreeCase{"count of two billion", FlatTree("2147483647")},
                      TreeCase{"count of a hundred million", FlatTree("123456789")},
                      TreeCase{"count too small", FlatTree("2")}, TreeCase{"negative count", FlatTree("-4")},
                      TreeCase{"count as a real number", FlatTree("3.0")},
                      TreeCase{"count of an inner node far too large", NestedTree("10 0 R 6 0 R", "99")},
                      TreeCase{"inner node listed twice", NestedTree("10 0 R 10 0 R 6 0 R", "2")},
                      TreeCase{"root listed among its own kids", NestedTree("10 0 R 2 0 R 6 0 R", "2")},
                      TreeCase{"count too small, pages in an object stream",
                               HoldingInObjectStream(FlatTreeObjects("2"), {4, 5, 6})},
                      TreeCase{"count of an inner node far too large, pages and nodes in an object stream",
                               HoldingInObjectStream(NestedTreeObjects("10 0 R 6 0 R", "99"), {4, 5, 6, 10})},
                      TreeCase{"inner node listed twice, pages and nodes in an object stream",
                               HoldingInObjectStream(NestedTreeObjects("10 0 R 10 0 R 6 0 R", "2"), {6, 4, 10, 5})},
                      TreeCase{"root listed among its own kids, all in an object stream",
                               HoldingInObjectStream(NestedTreeObjects("10 0 R 2 0 R 6 0 R", "2"), {2, 4, 5, 6, 10})},
                      // Counts that vouch for the tree, each kid of the root counted as one page.
                      TreeCase{"inner node in an object stream counted as one page",
                               HoldingInObjectStream(NestedTreeObjects("10 0 R 6 0 R", "2", "2"), {4, 5, 6, 10})},
                      TreeCase{"a number in an object stream counted as a page",
                               HoldingInObjectStream(FlatTreeWithNumberObjects(), {4, 5, 6, 10})},
                      TreeCase{"a kid its object stream does not hold, counted as a page",
                               HoldingInObjectStream(FlatTreeWithNumberObjects(), {4, 5, 6}, {10})},
                      TreeCase{"counts that tell the truth, pages in an object stream",
                               HoldingInObjectStream(FlatTreeObjects("3"), {4, 5, 6})},
                      TreeCase{"junk before the header", "Saved by a mail gateway\r\n" + FlatTree("3")}),
    CaseName());

// A window's load takes a tree whose counts vouch for it by those counts; the check after its
// first page tells whether the pages it then found differ, so that the views lay them out again.
TEST(PageTreeCheckedAfterTheFirstPage, TellsWhetherThePagesChanged) {
    const struct {
        const char* name;
        std::string pdf;
        int countsSay;
        int changed;
    } cases[] = {
        {"counts that tell the truth", HoldingInObjectStream(FlatTreeObjects("3"), {4, 5, 6}), 3, 0},
        {"inner node counted as one page",
         HoldingInObjectStream(NestedTreeObjects("10 0 R 6 0 R", "2", "2"), {4, 5, 6, 10}), 2, 1},
        {"a number counted as a page", HoldingInObjectStream(FlatTreeWithNumberObjects(), {4, 5, 6, 10}), 4, 1},
        {"counts that disagree, checked whole at once", HoldingInObjectStream(FlatTreeObjects("2"), {4, 5, 6}), 3, 0},
        // The page drawn first must not be taken for a page before the tree is checked.
        {"the first kid not held by the object stream said to hold it, checked whole at once",
         HoldingInObjectStream(FlatTreeWithNumberObjects(true), {4, 5, 6}, {10}), 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = NewTempFolder("page-tree-check");
        const auto source = folder / "source.pdf";
        WriteFile(source, c.pdf);
        DocumentPtr document = OpenForWindow(source);
        ASSERT_TRUE(document);
        Released<IPDF_Page> first(document->LoadPage(0));
        ASSERT_TRUE(first);
        EXPECT_EQ(document->GetPageCount(), c.countsSay);
        EXPECT_EQ(PDSDK_FinishPageTreeCheck(document.get()), c.changed);
        EXPECT_EQ(document->GetPageCount(), 3);
        // Asked again, the answer stands: the views of the document are laid out again once more.
        EXPECT_EQ(PDSDK_FinishPageTreeCheck(document.get()), c.changed);
    }
}

namespace {

// The root lists rootKids; pages One (4) and Two (5) are its own, Three (6) belongs to the
// inner node 10, which lists Three and One and turns its pages upside down.
std::vector<std::string> TreeListingObjects(const std::string& rootKids) {
    return {kCatalog,      "<< /Type /Pages /Kids [" + rootKids + "] /Count 3 >>",
            kFont,         Page(2, 7),
            Page(2, 8),    Page(10, 9),
            Word("One"),   Word("Two"),
            Word("Three"), "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R 4 0 R] /Count 2 /Rotate 180 >>"};
}

std::string TreeListing(const std::string& rootKids) { return RawPdf(TreeListingObjects(rootKids)); }

// The rotation of every page of the file, in quarter turns, through poppler.
std::vector<int> QuarterTurns(const std::filesystem::path& file, int pages) {
    std::string info;
    pelcaro_test::RunTool({"pdfinfo", "-f", "1", "-l", std::to_string(pages), file.string()}, &info);
    std::vector<int> turns;
    for (size_t at = info.find(" rot:"); at != std::string::npos; at = info.find(" rot:", at + 1))
        turns.push_back(std::stoi(info.substr(at + 5)) / 90);
    return turns;
}

}  // namespace

// A page the tree lists more than once is shown each time, as every reader shows it (with
// what it inherits where it belongs). Each listing becomes a page of its own: the copy is
// sound, and turning one leaves the others.
TEST(PageListedAgain, IsAPageOfItsOwnEachTime) {
    const struct {
        const char* name;
        std::string pdf;
        std::vector<std::string> words;
        std::vector<int> quarterTurns;
    } cases[] = {
        {"twice in a row", TreeListing("4 0 R 4 0 R 5 0 R"), {"One", "One", "Two"}, {0, 0, 0}},
        {"three times apart", TreeListing("4 0 R 5 0 R 4 0 R 4 0 R"), {"One", "Two", "One", "One"}, {0, 0, 0, 0}},
        {"under two nodes", TreeListing("4 0 R 10 0 R"), {"One", "Three", "One"}, {0, 2, 0}},
        {"under two nodes, all in an object stream",
         HoldingInObjectStream(TreeListingObjects("4 0 R 10 0 R"), {4, 5, 6, 10}),
         {"One", "Three", "One"},
         {0, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = NewTempFolder("page-listed-again");
        const auto source = folder / "source.pdf";
        WriteFile(source, c.pdf);
        DocumentPtr document = Open(source);
        ASSERT_TRUE(document);
        const int count = static_cast<int>(c.words.size());
        ASSERT_EQ(document->GetPageCount(), count);
        const auto saved = folder / "saved.pdf";
        ASSERT_EQ(Save(document.get(), saved), kSaveDone);
        // qpdf warns of a page object listed twice.
        EXPECT_EQ(QpdfCheck(saved), 0);
        EXPECT_EQ(PageWords(saved), c.words);
        EXPECT_EQ(QuarterTurns(saved, count), c.quarterTurns);

        OrganizerPtr organizer(document->CreatePageOrganizer());
        organizer->SetPageRotation(count - 1, 1);
        const auto turned = folder / "turned.pdf";
        ASSERT_EQ(Save(document.get(), turned), kSaveDone);
        std::vector<int> expected = c.quarterTurns;
        expected.back() = 1;
        EXPECT_EQ(QuarterTurns(turned, count), expected);
        EXPECT_EQ(PageWords(turned), c.words);
    }
}
