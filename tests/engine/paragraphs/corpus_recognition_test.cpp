// Recognition over every page of the corpus: each paragraph's box holds its characters, and
// on single-column pages the paragraphs' text, joined, is the text MuPDF extracts from the
// page (whitespace aside).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "recognized_page.h"
#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/objects/pdf_page.h"
#include "core/text_encoding.h"
#include "implementation/document.h"
#include "implementation/page.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

namespace fs = std::filesystem;

// Files that are not single-column text: columns side by side, a table, an overlay stamped
// over a form.
const std::set<std::string> kNotSingleColumn = {
    "011-google-doc-document/google-doc-document.pdf",
    "013-reportlab-overlay/reportlab-overlay.pdf",
    "026-latex-multicolumn/multicolumn.pdf",
};

// Pages of the book whose formulas, figure labels and diagrams put pieces on one baseline out of
// content order: recognition orders a line's pieces by position, MuPDF keeps content order.
const std::set<int> kBookPagesWithFormulas = {8,  13, 19, 28, 30, 33, 34, 35, 36, 37,  38,  40,  43,  49, 55, 57,
                                              58, 59, 60, 61, 62, 63, 65, 70, 71, 72,  76,  79,  83,  84, 85, 86,
                                              87, 88, 90, 91, 92, 95, 96, 97, 98, 100, 101, 104, 105, 113};
const char kBook[] = "009-pdflatex-geotopo/GeoTopo-komprimiert.pdf";

bool IsSingleColumnSample(const std::string& file, int page) {
    return !kNotSingleColumn.contains(file) && !(file == kBook && kBookPagesWithFormulas.contains(page));
}

// Characters that carry no Unicode value (U+FFFD) are left out as well: a lone one whose code
// is that of a space is a blank piece to recognition.
std::u16string WithoutWhitespace(const std::u16string& text) {
    std::u16string out;
    for (char16_t c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r' && c != 0xA0 && c != 0xFFFD)
            out += c;
    return out;
}

// MuPDF's structured text of the page's own content (annotations left out), as UTF-16.
std::u16string MuPdfText(pdf_page* page) {
    fz_context* ctx = pdsdk::Ctx();
    fz_stext_page* text = nullptr;
    fz_device* device = nullptr;
    std::u16string out;
    const bool ok = pdsdk::TryMu(ctx, [&] {
        fz_stext_options options = {FZ_STEXT_PRESERVE_LIGATURES | FZ_STEXT_PRESERVE_WHITESPACE, 1.0f};
        text = fz_new_stext_page(ctx, fz_infinite_rect);
        device = fz_new_stext_device(ctx, text, &options);
        fz_run_page_contents(ctx, &page->super, device, fz_identity, nullptr);
        fz_close_device(ctx, device);
    });
    if (ok)
        for (fz_stext_block* block = text->first_block; block; block = block->next) {
            if (block->type != FZ_STEXT_BLOCK_TEXT)
                continue;
            for (fz_stext_line* line = block->u.t.first_line; line; line = line->next)
                for (fz_stext_char* c = line->first_char; c; c = c->next) {
                    std::string utf8;
                    pdsdk::AppendUtf8(utf8, static_cast<char32_t>(c->c));
                    out += pdsdk::Utf8ToUtf16(utf8);
                }
        }
    fz_drop_device(ctx, device);
    fz_drop_stext_page(ctx, text);
    return out;
}

// Where two texts part: 30 characters of each from a little before the first difference.
std::string FirstDifference(const std::u16string& ours, const std::u16string& theirs) {
    size_t at = 0;
    while (at < ours.size() && at < theirs.size() && ours[at] == theirs[at])
        ++at;
    if (at == ours.size() && at == theirs.size())
        return {};
    const size_t from = at > 10 ? at - 10 : 0;
    return "at " + std::to_string(at) + ": ours \"" + pdsdk::Utf16ToUtf8(ours.substr(from, 30)) + "\", MuPDF's \"" +
           pdsdk::Utf16ToUtf8(theirs.substr(from, 30)) + "\"";
}

// The paragraphs' text, with U+FFFD for a code the font maps to nothing, as MuPDF writes it.
std::u16string RecognizedText(const ParaRecognizer& recognizer) {
    std::u16string text;
    for (const auto& block : recognizer.Blocks())
        for (const auto& line : block->lines)
            for (const auto& piece : line->pieces) {
                const PageTextObject* object = piece->TextObject();
                for (const TextObjectChar& c : object->Chars()) {
                    const std::u16string unicode = object->Font()->UnicodeOf(c.code);
                    text += unicode.empty() ? std::u16string(1, u'\uFFFD') : unicode;
                }
            }
    return text;
}

// The characters one text has more of than the other, as "+x" (ours) and "-x" (MuPDF's).
std::string CountDifference(const std::u16string& ours, const std::u16string& theirs) {
    std::map<char16_t, int> count;
    for (char16_t c : ours)
        ++count[c];
    for (char16_t c : theirs)
        --count[c];
    std::string out;
    for (const auto& [c, n] : count)
        if (n != 0)
            out += (n > 0 ? " +" : " -") + std::to_string(std::abs(n)) + "x" +
                   pdsdk::Utf16ToUtf8(std::u16string(1, c)) + "(" + std::to_string(int(c)) + ")";
    return out;
}

TEST(CorpusRecognition, ParagraphsHoldTheirCharactersAndTheTextOfThePage) {
    const std::vector<fs::path> files = pelcaro_test::CorpusPdfs();
    if (files.empty())
        GTEST_SKIP() << "the corpus folder " << pelcaro_test::CorpusLocation() << " is absent";
    int comparedPages = 0;
    for (const fs::path& file : files) {
        const std::string name = fs::relative(file, pelcaro_test::CorpusDir()).generic_string();
        // Its pages draw their headings twice (filled, then outlined), which MuPDF's text reads
        // once, and two of them lost their fonts: nothing here to measure recognition by.
        if (name == pelcaro_test::kCorpusLostPageTree)
            continue;
        IPDF_Document* document = PDSDK_NewDocument();
        if (document->LoadFromFile(file.c_str(), 0) != kLoadSuccess) {
            PDSDK_ReleaseDocument(document);  // the password-protected sample
            continue;
        }
        auto* impl = static_cast<DocumentImpl*>(document);
        for (int index = 0; index < document->GetPageCount(); ++index) {
            SCOPED_TRACE(name + " page " + std::to_string(index));
            IPDF_Page* page = document->LoadPage(index);
            ASSERT_NE(page, nullptr);
            {
                PageContentObjects model(&impl->ModelFonts(), page->GetPageDict());
                model.ParseContent();
                ParaRecognizer recognizer(&model, false);
                recognizer.Recognize();
                for (const auto& block : recognizer.Blocks()) {
                    if (!block->lines.front()->skewed) {
                        EXPECT_TRUE(BoxEnclosesCharacters(*block)) << pdsdk::Utf16ToUtf8(block->Text());
                    }
                }
                const std::u16string ours = WithoutWhitespace(RecognizedText(recognizer));
                const std::u16string theirs = WithoutWhitespace(MuPdfText(static_cast<PageImpl*>(page)->MuPage()));
                EXPECT_EQ(CountDifference(ours, theirs), "");
                if (IsSingleColumnSample(name, index)) {
                    EXPECT_EQ(FirstDifference(ours, theirs), "");
                    ++comparedPages;
                }
            }
            page->Release();
        }
        PDSDK_ReleaseDocument(document);
    }
    EXPECT_GT(comparedPages, 100);
}

}  // namespace
