// The model's fonts: one per font dictionary, codes, Unicode and metrics.
#include <gtest/gtest.h>

#include <set>

#include "hand_made_pdf.h"
#include "implementation/document.h"
#include "core/objects/font.h"
#include "core/objects/form_object.h"
#include "core/objects/text_object.h"
#include "support/test_env.h"

using namespace objects_test;

namespace {

// AsText yields null for an object of another kind and the callers dereference the result at once,
// so index has to name a text object.
const PageTextObject* TextAt(PageContentObjects& page, int index) { return page.GetObjectByIndex(index)->AsText(); }

// Object 6 repeats the dictionary of object 5 word for word, so /F1 and /F2 differ only in being
// separate objects. Pointer comparison then shows that a change of size keeps the font, while an
// equal dictionary elsewhere gives another one.
TEST(ModelFont, OneFontPerDictionaryComparedByIdentity) {
    const std::string copy = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    OpenedPage opened(HandMadePage{
        "BT /F1 10 Tf (a) Tj /F1 12 Tf (b) Tj /F2 10 Tf (c) Tj ET", "/Font << /F1 5 0 R /F2 6 0 R >>", {copy}});
    PageContentObjects& page = opened.Model();
    ASSERT_EQ(page.CountObjects(), 3);
    EXPECT_EQ(TextAt(page, 0)->Font(), TextAt(page, 1)->Font());
    EXPECT_NE(TextAt(page, 0)->Font(), TextAt(page, 2)->Font());
    // Another parse of the page, as another view of it would make, finds the same fonts.
    auto* document = static_cast<DocumentImpl*>(opened.Document());
    // The second list is built on the same ModelFonts() as the first. That shared store is what
    // makes the pointers equal across two parses.
    PageContentObjects again(&document->ModelFonts(), opened.Page()->GetPageDict());
    again.ParseContent();
    EXPECT_EQ(TextAt(again, 0)->Font(), TextAt(page, 0)->Font());
}

TEST(ModelFont, SimpleFontCodesUnicodeAndMetrics) {
    // The byte 0x80 goes into the string raw; the closing parenthesis is no hex digit, so it ends
    // the escape.
    OpenedPage opened(HandMadePage{"BT /F1 10 Tf (A\x80) Tj ET"});
    const PdfFont* font = TextAt(opened.Model(), 0)->Font();
    EXPECT_EQ(font->BaseFontName(), "Helvetica");
    EXPECT_EQ(font->UnicodeOf('A'), u"A");
    EXPECT_EQ(font->UnicodeOf(0x80), u"\u20AC");  // WinAnsi euro
    EXPECT_EQ(font->CodeOf(U'\u20AC'), 0x80);
    // WinAnsi has no code for this CJK character, and -1 reports that.
    EXPECT_EQ(font->CodeOf(U'\u4E00'), -1);
    EXPECT_TRUE(font->IsSingleByteCode(32));
    EXPECT_FALSE(font->IsVertical());
    EXPECT_FALSE(font->IsEmbedded());
    EXPECT_FALSE(font->IsCIDFont());
    EXPECT_FLOAT_EQ(font->SpaceWidth(), font->HorizontalWidth(32));
    EXPECT_GT(font->Ascent(), 0);
    EXPECT_LT(font->Descent(), 0);
    std::string bytes;
    font->AppendCode(bytes, 'A');
    EXPECT_EQ(bytes, "A");
    // A space draws nothing, so its box is empty although its width is not.
    EXPECT_TRUE(fz_is_empty_rect(font->GlyphBox(' ')));
    EXPECT_FALSE(fz_is_empty_rect(font->GlyphBox('A')));
}

// Gathers text objects, going down into forms at any depth. Drawings of one form can share a list,
// and the set then keeps each of its texts once. The pointers belong to the lists, so the page
// model must outlive the set.
void CollectFonts(const ContentObjects& list, std::set<const PageTextObject*>& texts) {
    for (const auto& object : list) {
        if (const PageTextObject* text = object->AsText())
            texts.insert(text);
        else if (const PageFormObject* form = object->AsForm())
            CollectFonts(*form->Form(), texts);
    }
}

// For the text of real files: codes written back decode to the same codes, and a
// character's Unicode leads back to a code that shows it.
TEST(ModelFont, CorpusCodesRoundTrip) {
    PELCARO_REQUIRE_CORPUS();
    const char* const files[] = {"002-trivial-libre-office-writer/002-trivial-libre-office-writer.pdf",
                                 "011-google-doc-document/google-doc-document.pdf", "015-arabic/habibi.pdf",
                                 "022-pdfkit/pdfkit.pdf", "026-latex-multicolumn/multicolumn.pdf"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        OpenedPage opened(pelcaro_test::ReadFile(pelcaro_test::CorpusDir() / name));
        ASSERT_TRUE(opened.Loaded());
        std::set<const PageTextObject*> texts;
        CollectFonts(opened.Model(), texts);
        // Without this check a file that yielded no text would pass, since the loop below would
        // not run.
        ASSERT_FALSE(texts.empty());
        for (const PageTextObject* text : texts) {
            const PdfFont* font = text->Font();
            std::string bytes;
            // All codes go into one byte string before decoding, so the comparison also shows that
            // the boundaries between codes are found again.
            for (const TextObjectChar& c : text->Chars())
                font->AppendCode(bytes, c.code);
            std::vector<uint32_t> codes;
            for (const TextObjectChar& c : text->Chars())
                codes.push_back(c.code);
            EXPECT_EQ(font->DecodeString(bytes), codes);
            for (uint32_t code : codes) {
                const std::u16string unicode = font->UnicodeOf(code);
                // CodeOf takes a single character, so codes that map to nothing or to several
                // units, as a ligature may, are left out.
                if (unicode.size() != 1)
                    continue;
                const int64_t back = font->CodeOf(unicode[0]);
                ASSERT_GE(back, 0) << font->BaseFontName() << " U+" << std::hex << int(unicode[0]);
                // Two codes may show the same character, so back can differ from code; only the
                // Unicode has to agree.
                EXPECT_EQ(font->UnicodeOf(static_cast<uint32_t>(back)), unicode);
            }
        }
    }
}

}  // namespace
