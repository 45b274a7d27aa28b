// The undo steps the document's page operations record: whoever calls an operation gets one
// step, undoing it gives back the pages in their order and state, and undoing and redoing
// record nothing new.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "document/UndoManager.h"
#include "app/frame/scripted_services.h"
#include "support/pdf_builder.h"
#include "support/test_env.h"

namespace {

struct PageState {
    int width;     // of the media box; tells the pages apart: page n of the fixture is 100 + 10 n wide
    int rotation;  // quarter turns
    // Compares both fields, so comparing two vectors checks page count, order, widths and
    // rotations in one go.
    bool operator==(const PageState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison shows pages as 160/1
// instead of raw bytes.
void PrintTo(const PageState& page, std::ostream* out) { *out << page.width << "/" << page.rotation; }

std::filesystem::path NumberedPages(int count, int firstWidth) {
    pelcaro_test::PdfBuilder builder;
    for (int n = 0; n < count; ++n) {
        pelcaro_test::TestPage page;
        // Widths step by 10 from firstWidth: (10, 110) gives 110 to 200 and (2, 900) gives 900 and
        // 910. The two ranges must not overlap, or an inserted page could pass for one of the
        // fixture's.
        page.width = static_cast<float>(firstWidth + 10 * n);
        page.height = 300;
        builder.AddPage(page);
    }
    return builder.WriteTo(pelcaro_test::NewTempFolder("pages") / "pages.pdf");
}

// Engine documents go back through the SDK's release call, so a plain unique_ptr, which would use
// delete, does not fit.
struct EngineDocumentRelease {
    void operator()(IPDF_Document* document) const { PDSDK_ReleaseDocument(document); }
};
using EngineDocumentPtr = std::unique_ptr<IPDF_Document, EngineDocumentRelease>;

class PageOperationUndoTest : public testing::Test {
protected:
    static void SetUpTestSuite() { PDF_LoadSDK(); }

    void SetUp() override {
        const auto path = NumberedPages(10, 110);
        const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(path.string()), services_);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null document_.
        ASSERT_EQ(loaded.outcome, LoadedDocument::Outcome::Loaded);
        document_ = std::make_unique<PdfDocument>(services_);
        document_->SetEngineDocument(loaded.document, QString::fromStdString(path.string()));
    }

    // Reads the pages from the engine on each call and keeps nothing between calls, so the result
    // shows what an operation really did to the document.
    std::vector<PageState> Pages() {
        std::vector<PageState> pages;
        IPDF_Document* engine = document_->GetPDFDocument();
        for (int i = 0; i < engine->GetPageCount(); ++i) {
            IPDF_Page* page = engine->LoadPage(i);
            PageRect box{};
            page->GetMediaBox(&box);
            // Adding 0.5 before the cast rounds to the nearest whole number; a float width of
            // 119.99 would otherwise be cut to 119 and match no page.
            pages.push_back({static_cast<int>(box.right - box.left + 0.5f), page->GetRotation()});
            page->Release();
        }
        return pages;
    }

    // The fixture's pages by number (1-based), unrotated, with the one given rotation.
    static std::vector<PageState> Numbered(const std::vector<int>& numbers, int rotatedIndex = -1, int rotation = 0) {
        std::vector<PageState> pages;
        for (int n : numbers)
            pages.push_back({100 + 10 * n, 0});
        // The index is 0-based while the numbers are 1-based: index 5 in the full list is page 6,
        // giving {160, 1}. The default of -1 leaves the pages unrotated.
        if (rotatedIndex >= 0)
            pages[static_cast<size_t>(rotatedIndex)].rotation = rotation;
        return pages;
    }

    // Declared before document_, which is built with it, so that it is destroyed after the
    // document.
    ScriptedServices services_;
    std::unique_ptr<PdfDocument> document_;
};

TEST_F(PageOperationUndoTest, EachOperationIsOneStepThatUndoesAndRedoesWithoutRecordingMore) {
    const auto source = NumberedPages(2, 900);
    const LoadedDocument loaded = LoadDocumentFile(QString::fromStdString(source.string()), services_);
    ASSERT_EQ(loaded.outcome, LoadedDocument::Outcome::Loaded);
    // The test owns the source document; the insert and replace cases only borrow it, so it has to
    // stay alive until the loop ends.
    const EngineDocumentPtr other(loaded.document);

    struct Case {
        const char* name;
        std::function<int(PdfDocument&)> operation;
        std::vector<PageState> after;
    };
    std::vector<PageState> inserted = Numbered({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    inserted.insert(inserted.begin(), {{900, 0}, {910, 0}});
    std::vector<PageState> replaced = Numbered({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // The replace case passes source pages {1, 0}, so the second one (910) lands at index 3 and
    // the first (900) at index 4. The swap shows that the list's order is kept.
    replaced[3] = {910, 0};
    replaced[4] = {900, 0};
    // Operations take 0-based indexes while the names count pages from 1: DeletePages(2, 3)
    // removes three pages from index 2, which are pages 3 to 5.
    const std::vector<Case> cases = {
        {"delete pages 3-5", [](PdfDocument& d) { return d.DeletePages(2, 3); }, Numbered({1, 2, 6, 7, 8, 9, 10})},
        {"insert two pages at the front",
         [&](PdfDocument& d) {
             return d.InsertPagesFromDocument(0, other.get(), {0, 1}, 0, 0, 0);
         },
         inserted},
        {"move pages 2, 5 and 9 to the front",
         [](PdfDocument& d) {
             return d.MovePages(0, {1, 4, 8});
         },
         Numbered({2, 5, 9, 1, 3, 4, 6, 7, 8, 10})},
        {"move pages 2, 5 and 9 after page 7",
         [](PdfDocument& d) {
             // The target counts positions before the move. Pages 2 and 5 leave from in front of
             // index 7, so the block ends up at index 5, right after page 7. The indexes come
             // unsorted, yet the pages keep their document order 2, 5, 9.
             return d.MovePages(7, {8, 1, 4});
         },
         Numbered({1, 3, 4, 6, 7, 2, 5, 9, 8, 10})},
        {"replace pages 4-5",
         [&](PdfDocument& d) {
             return d.ReplacePages(3, other.get(), {1, 0});
         },
         replaced},
        {"rotate page 6", [](PdfDocument& d) { return d.RotatePage(5, 1); },
         Numbered({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, 1)},
    };
    UndoManager& undo = *document_->GetUndoManager();
    // Taken once for the whole table: the cases share one document, and each must hand it back in
    // this state.
    const std::vector<PageState> before = Pages();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The position, not the count, is the base. The previous case leaves its step undone but
        // still held, and recording a new step drops it, so the count ends at position + 1 either
        // way.
        const int steps = undo.GetPosition();
        ASSERT_EQ(c.operation(*document_), 1);
        ASSERT_EQ(undo.GetCount(), steps + 1);
        EXPECT_EQ(Pages(), c.after);
        // The second round shows that a redone step can be undone again, not just a freshly
        // recorded one.
        for (int round = 0; round < 2; ++round) {
            undo.Undo();
            EXPECT_EQ(Pages(), before);
            undo.Redo();
            EXPECT_EQ(Pages(), c.after);
        }
        EXPECT_EQ(undo.GetCount(), steps + 1) << "undoing and redoing recorded a step";
        undo.Undo();
        // Fatal, because the next case's expected pages are worked out from this starting state.
        ASSERT_EQ(Pages(), before);
    }
}

}  // namespace
