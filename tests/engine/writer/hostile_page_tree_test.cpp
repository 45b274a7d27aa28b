// Regenerating a page of a file whose page tree lies about its size or lists itself again:
// the page keeps a content stream of its own, and a stream another page shows is left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IPDF_Page.h"
#include "IPDF_PageObject.h"
#include "core/mupdf_guard.h"
#include "round_trip.h"
#include "implementation/document.h"
#include "support/raw_pdf.h"
#include "support/test_env.h"

using namespace writer_test;
using pelcaro_test::RawPdf;
using pelcaro_test::RawStream;

namespace {

// The contents argument is a reference such as "7 0 R", put into the page dictionary as it stands.
// Parent and font are fixed at objects 2 and 3, so a case's object list must keep the page tree
// second and the font third.
std::string TextPage(const std::string& contents) {
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents " + contents +
           " /Resources << /Font << /F1 3 0 R >> >> >>";
}

// The text goes between the parentheses of a PDF string unescaped, so it must not hold an
// unbalanced parenthesis or a backslash.
std::string TextContent(const std::string& text) { return RawStream("BT /F1 20 Tf 20 150 Td (" + text + ") Tj ET"); }

struct StreamState {
    int number = 0;
    std::string data;
};

// Page index's "Contents" (a single stream) and its decoded data.
StreamState ContentsOf(LoadedDocument& doc, int index) {
    StreamState state;
    fz_context* ctx = pdsdk::Ctx();
    fz_buffer* buffer = nullptr;
    // Page lookup and stream loading report errors by throwing inside MuPDF, so they run under
    // TryMu. The number is read before the stream is loaded: if only the load fails, the state has
    // a number and empty data.
    pdsdk::TryMu(ctx, [&] {
        pdf_obj* contents = pdf_dict_get(ctx, pdf_lookup_page_obj(ctx, doc.Doc().Pdf(), index), PDF_NAME(Contents));
        state.number = pdf_to_num(ctx, contents);
        buffer = pdf_load_stream(ctx, contents);
    });
    // Owns the buffer until the function returns. The bytes are copied into state.data because the
    // storage pointer belongs to the buffer.
    const pdsdk::FzBufferPtr held(buffer);
    if (buffer) {
        unsigned char* bytes = nullptr;
        const size_t size = fz_buffer_storage(ctx, buffer, &bytes);
        state.data.assign(reinterpret_cast<const char*>(bytes), size);
    }
    return state;
}

// The texts of page index as the engine parses them.
std::vector<std::string> TextsOf(LoadedDocument& doc, int index) {
    std::vector<std::string> texts;
    IPDF_Page* page = doc.Doc().LoadPage(index);
    // A page that does not load gives an empty list, which then fails the comparison with its
    // expected text.
    if (!page)
        return texts;
    page->ParseContent();
    for (int i = 0; i < page->CountObjects(); ++i) {
        if (IPDF_TextObject* text = page->GetObject(i)->AsTextObject()) {
            // The first call, with no buffer, only asks for the length; the second fills a string
            // of that size.
            std::u16string wide(static_cast<size_t>(text->GetText(nullptr, 0)), u'\0');
            text->GetText(wide.data(), static_cast<int>(wide.size()));
            // Each UTF-16 unit is narrowed to one char, which is enough for the ASCII texts of the
            // cases.
            texts.emplace_back(wide.begin(), wide.end());
        }
    }
    page->Release();
    return texts;
}

struct TreeCase {
    const char* name;
    std::vector<std::string> objects;  // 1 catalog, 2 page tree, 3 font, then pages and streams
    std::vector<std::string> texts;    // of each page, in page order
    int regenerated;                   // the page whose content is written again
    int sharedWith;                    // the page that shows the same stream before, or -1
};

}  // namespace

// For each case the stream number and data of one page are noted, the page is written again
// without an edit, and both are compared with what it shows afterwards. The number tells whether
// the stream was replaced, the data whether it was rewritten.
TEST(HostilePageTree, RegeneratedPageKeepsItsOwnStreamAndSparesSharedOnes) {
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R >>";
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    // Objects are numbered from 1 in list order. In the first case the pages are 4 to 6 and their
    // streams 7 to 9; in the second, pages 4 and 5 both name stream 6. Adding an object before the
    // streams shifts every reference after it.
    const TreeCase cases[] = {
        {"count far above the three pages",
         {catalog, "<< /Type /Pages /Kids [4 0 R 5 0 R 6 0 R] /Count 2147483647 >>", font, TextPage("7 0 R"),
          TextPage("8 0 R"), TextPage("9 0 R"), TextContent("One"), TextContent("Two"), TextContent("Three")},
         {"One", "Two", "Three"},
         1,
         -1},
        {"shared stream under a count far above the pages",
         {catalog, "<< /Type /Pages /Kids [4 0 R 5 0 R] /Count 123456789 >>", font, TextPage("6 0 R"),
          TextPage("6 0 R"), TextContent("Both")},
         {"Both", "Both"},
         0,
         1},
        {"page tree that lists itself among its kids",
         {catalog, "<< /Type /Pages /Kids [4 0 R 5 0 R 2 0 R 2 0 R] /Count 2 >>", font, TextPage("6 0 R"),
          TextPage("7 0 R"), TextContent("One"), TextContent("Two")},
         {"One", "Two"},
         0,
         -1},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = pelcaro_test::NewTempFolder("tree") / "tree.pdf";
        pelcaro_test::WriteFile(file, RawPdf(c.objects));
        LoadedDocument doc(file);
        ASSERT_TRUE(doc.Loaded());
        const StreamState before = ContentsOf(doc, c.regenerated);
        // A number above 0 means Contents is an indirect reference. With a direct or missing entry
        // the number would be 0 and the comparisons below would prove nothing.
        ASSERT_GT(before.number, 0);

        // No edit is passed, so a difference in the data comes from regenerating the content and
        // not from a changed object.
        doc.EditPage(c.regenerated, nullptr);

        const StreamState after = ContentsOf(doc, c.regenerated);
        // With sharedWith -1 the number must stay the same; with sharedWith 1 it must differ,
        // since writing in place would change page 1 as well.
        EXPECT_EQ(after.number != before.number, c.sharedWith >= 0) << "a stream of its own is written in place";
        EXPECT_NE(after.data, before.data) << "the content was written again";
        // The other page must still point to the old stream, and that stream must still hold its
        // old bytes.
        if (c.sharedWith >= 0) {
            const StreamState other = ContentsOf(doc, c.sharedWith);
            EXPECT_EQ(other.number, before.number);
            EXPECT_EQ(other.data, before.data);
        }
        // Every page is parsed again from the document in memory, including those that were not
        // regenerated, so a page lost from the tree or given another page's text shows up here.
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(TextsOf(doc, static_cast<int>(i)), std::vector<std::string>{c.texts[i]}) << "page " << i;
    }
}
