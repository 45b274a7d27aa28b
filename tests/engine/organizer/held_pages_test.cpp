// Deleted pages that are held go back as the very same page objects, so that bookmarks,
// links and form fields that refer to them lead there again, also after the document was
// saved and read again; checked through the saved file with mutool, qpdf and pdftotext.
#include <gtest/gtest.h>

#include "IPDF_PageOrganizer.h"
#include "engine/organizer/page_references.h"
#include "engine/save/saved_pdf.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "support/engine_handles.h"
#include "support/test_env.h"
#include "support/tool_run.h"

using namespace pelcaro_test;
using namespace save_test;
using organizer_test::Bookmarks;
using organizer_test::Links;

namespace {

using OrganizerPtr = Released<IPDF_PageOrganizer>;
using HeldPtr = Released<IPDF_HeldPages>;

// Four pages; bookmarks and links on page 1 lead to pages 2, 3 and 4 through named
// destinations.
constexpr char kOutlineFile[] = "006-pdflatex-outline/pdflatex-outline.pdf";

std::filesystem::path CorpusCopy(const std::filesystem::path& folder) {
    const auto copy = folder / "document.pdf";
    pelcaro_test::CopyWritable(CorpusDir() / kOutlineFile, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    return copy;
}

// Two page-tree branches with different inherited sizes and rotations.
constexpr char kBranchedTree[] =
    "%PDF-1.4\n"
    "1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
    "2 0 obj <</Type/Pages/Kids[3 0 R 4 0 R]/Count 4>> endobj\n"
    "3 0 obj <</Type/Pages/Parent 2 0 R/Kids[5 0 R 8 0 R]/Count 2/MediaBox[0 0 200 200]/Rotate 90/Resources<<>>>> "
    "endobj\n"
    "4 0 obj <</Type/Pages/Parent 2 0 R/Kids[6 0 R 7 0 R]/Count 2/MediaBox[0 0 300 400]/Resources<<>>>> endobj\n"
    "5 0 obj <</Type/Page/Parent 3 0 R>> endobj\n"
    "6 0 obj <</Type/Page/Parent 4 0 R>> endobj\n"
    "7 0 obj <</Type/Page/Parent 4 0 R>> endobj\n"
    "8 0 obj <</Type/Page/Parent 3 0 R>> endobj\n"
    "trailer <</Root 1 0 R/Size 9>>\n";

}  // namespace

// Page 3 is deleted and undone: in the same reading of the document, and after a save that
// made the engine read the document again (with renumbered objects) from the saved file.
TEST(HeldPages, DeletedPagesGoBackWithTheirBookmarksAndLinks) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path original = CorpusDir() / kOutlineFile;
    const std::string bookmarks = Bookmarks(original);
    const std::string links = Links(original);
    ASSERT_NE(bookmarks.find("#page=3"), std::string::npos);
    ASSERT_NE(links.find("#page=3"), std::string::npos);
    for (const bool savedBetween : {false, true}) {
        SCOPED_TRACE(savedBetween ? "saved while deleted" : "not saved");
        const auto folder = NewTempFolder("held");
        const auto path = CorpusCopy(folder);
        DocumentPtr document = Open(path);
        ASSERT_TRUE(document);
        OrganizerPtr organizer(document->CreatePageOrganizer());
        HeldPtr held(organizer->HoldPages(2, 1));
        ASSERT_TRUE(held);
        organizer->DeletePages(2, 1);
        ASSERT_EQ(document->GetPageCount(), 3);
        if (savedBetween) {
            ASSERT_EQ(Save(document.get(), path), kSaveDone);
            EXPECT_EQ(Bookmarks(path).find("#page=3"), std::string::npos);
        }
        EXPECT_EQ(organizer->FollowHeldPages(held.get()), 1);
        ASSERT_EQ(organizer->RestorePages(2, held.get()), 1);
        EXPECT_EQ(document->GetPageCount(), 4);
        // Back in the tree, the pages cannot go in a second time.
        EXPECT_EQ(organizer->RestorePages(2, held.get()), 0);
        EXPECT_EQ(document->GetPageCount(), 4);

        const auto saved = folder / "restored.pdf";
        ASSERT_EQ(Save(document.get(), saved), kSaveDone);
        EXPECT_EQ(QpdfCheck(saved), 0);
        EXPECT_EQ(Bookmarks(saved), bookmarks);
        EXPECT_EQ(Links(saved), links);
        EXPECT_EQ(PageTexts(saved), PageTexts(original));
    }
}

// A deleted page that nothing refers to is left out of the saved file: after the document was
// read again from it, the held page is not found and nothing is put back.
TEST(HeldPages, APageNothingReferredToIsGoneAfterASave) {
    const auto folder = NewTempFolder("unreferenced");
    PdfBuilder builder;
    for (const char* word : {"A", "B", "C"})
        builder.AddPage(WordPage(word));
    const auto path = builder.WriteTo(folder / "pages.pdf");
    DocumentPtr document = Open(path);
    ASSERT_TRUE(document);
    OrganizerPtr organizer(document->CreatePageOrganizer());
    HeldPtr held(organizer->HoldPages(1, 1));
    ASSERT_TRUE(held);
    EXPECT_FALSE(organizer->HoldPages(2, 2));
    organizer->DeletePages(1, 1);
    ASSERT_EQ(Save(document.get(), path), kSaveDone);
    EXPECT_EQ(organizer->FollowHeldPages(held.get()), 0);
    EXPECT_EQ(organizer->RestorePages(1, held.get()), 0);
    EXPECT_EQ(document->GetPageCount(), 2);
    EXPECT_EQ(PageWords(path), (std::vector<std::string>{"A", "C"}));
}

// A page goes back under the page-tree branch it came from, with what it inherits there,
// whether its neighbour in that branch comes before or after it; the last page of the first
// branch does not land in the second.
TEST(HeldPages, ARestoredPageInheritsFromItsOwnBranchAgain) {
    struct Case {
        int page;
        int rotation;
        int width;
    };
    for (const Case& c : {Case{0, 90, 200}, Case{1, 90, 200}, Case{2, 0, 300}, Case{3, 0, 300}}) {
        SCOPED_TRACE(c.page);
        const auto folder = NewTempFolder("branches");
        const auto path = folder / "branches.pdf";
        WriteFile(path, kBranchedTree);
        DocumentPtr document = Open(path);
        ASSERT_TRUE(document);
        OrganizerPtr organizer(document->CreatePageOrganizer());
        HeldPtr held(organizer->HoldPages(c.page, 1));
        ASSERT_TRUE(held);
        organizer->DeletePages(c.page, 1);
        EXPECT_EQ(organizer->RestorePages(5, held.get()), 0);
        ASSERT_EQ(organizer->RestorePages(c.page, held.get()), 1);
        const auto saved = folder / "saved.pdf";
        ASSERT_EQ(Save(document.get(), saved), kSaveDone);
        EXPECT_EQ(QpdfCheck(saved), 0);
        std::string info;
        const std::string number = std::to_string(c.page + 1);
        pelcaro_test::RunTool({"pdfinfo", "-f", number, "-l", number, saved.string()}, &info);
        EXPECT_NE(info.find("size:  " + std::to_string(c.width) + " x"), std::string::npos) << info;
        EXPECT_NE(info.find("rot:   " + std::to_string(c.rotation) + "\n"), std::string::npos) << info;
        DocumentPtr reopened = Open(saved);
        ASSERT_TRUE(reopened);
        EXPECT_EQ(reopened->GetPageCount(), 4);
    }
}
