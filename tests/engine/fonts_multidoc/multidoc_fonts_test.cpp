// Fonts added to two documents open at once over the same file: each document's new font
// dictionaries get the same object numbers and the same entries, and loading them must
// neither mix the documents nor stall.
#include <gtest/gtest.h>

#include <string>

#include "IPDF_Font.h"
#include "IPDF_Page.h"
#include "engine/save/saved_pdf.h"
#include "support/test_env.h"

using namespace pelcaro_test;
using namespace save_test;

namespace {

const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kNotoSansCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kChineseCharset = 134;

void ExpectShowsLetters(IPDF_Font* font) {
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->CanShowChar('A'), 1);
    EXPECT_GT(font->GetCharWidth('A'), 0);
}

// A line of text in the font on every page, written back into the page content.
void WriteHeaders(IPDF_Document* document, IPDF_Font* font) {
    for (int i = 0; i < document->GetPageCount(); ++i) {
        IPDF_Page* page = document->LoadPage(i);
        ASSERT_NE(page, nullptr);
        page->ParseContent();
        EXPECT_NE(page->AddTextObject(u"HEADER", 72, 720, font, 24, 0), nullptr);
        page->GenerateContent();
        page->Release();
    }
}

}  // namespace

TEST(FontsOfTwoDocuments, AddingFontsToTwoCopiesOfOneFile) {
    PELCARO_REQUIRE_CORPUS();
    const std::filesystem::path folder = NewTempFolder("two-documents");
    const std::filesystem::path shared = folder / "shared.pdf";
    DocumentPtr edited = Open(CorpusDir() / "001-trivial" / "minimal-document.pdf");
    ASSERT_TRUE(edited);
    IPDF_Font* first = edited->LoadFontFromFile(kDejaVuSans, 0, 0);
    ExpectShowsLetters(first);
    WriteHeaders(edited.get(), first);
    ASSERT_EQ(Save(edited.get(), shared), 1);
    DocumentPtr other = Open(shared);
    ASSERT_TRUE(other);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (IPDF_Document* document : {edited.get(), other.get()}) {
            IPDF_Font* font = document->LoadFontFromFile(round % 2 ? kDejaVuSansBold : kDejaVuSans, 0, 0);
            ExpectShowsLetters(font);
            WriteHeaders(document, font);
            if (IPDF_Font* chinese = document->LoadFontFromFile(kNotoSansCjk, kChineseCharset, 0))
                WriteHeaders(document, chinese);
            ExpectShowsLetters(document->AddStandardFont("Times-Roman", 1));
        }
        const std::string suffix = std::to_string(round) + ".pdf";
        ASSERT_EQ(Save(edited.get(), folder / ("edited" + suffix)), 1);
        ASSERT_EQ(Save(other.get(), folder / ("other" + suffix)), 1);
        EXPECT_EQ(QpdfCheck(folder / ("edited" + suffix)), 0);
        EXPECT_EQ(QpdfCheck(folder / ("other" + suffix)), 0);
    }

    // The fonts of the document left open outlive the other one.
    edited.reset();
    ExpectShowsLetters(other->LoadFontFromFile(kDejaVuSans, 0, 2));
    WriteHeaders(other.get(), other->LoadFontFromFile(kDejaVuSansBold, 0, 0));
    const std::filesystem::path last = folder / "last.pdf";
    ASSERT_EQ(Save(other.get(), last), 1);
    EXPECT_EQ(QpdfCheck(last), 0);
    const std::vector<std::string> texts = PageTexts(last);
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find("HEADER"), std::string::npos);
}
