// Where text objects put their characters, checked against MuPDF's own text extraction,
// and how the layout follows edits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hand_made_pdf.h"
#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/objects/form_object.h"
#include "core/objects/text_object.h"
#include "support/param_names.h"
#include "support/test_env.h"

using namespace objects_test;

namespace {

// One character and its origin, in page space with y upwards, so that the model's list and MuPDF's
// can be compared directly.
struct PlacedChar {
    int unicode;
    fz_point origin;
};

// The characters MuPDF extracts from the page's content, with their origins in page space.
std::vector<PlacedChar> ExtractedChars(const std::string& pdf, int pageIndex) {
    std::vector<PlacedChar> chars;
    fz_context* ctx = pdsdk::Ctx();
    // The handles live outside the guarded call so that the drops at the end run after a failure
    // too. Those not yet created are still null, which MuPDF's drop functions accept.
    fz_stream* stream = nullptr;
    fz_document* doc = nullptr;
    fz_page* page = nullptr;
    fz_stext_page* text = nullptr;
    fz_device* device = nullptr;
    const bool ok = pdsdk::TryMu(ctx, [&] {
        stream = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(pdf.data()), pdf.size());
        doc = fz_open_document_with_stream(ctx, "pdf", stream);
        page = fz_load_page(ctx, doc, pageIndex);
        fz_matrix toDevice = fz_identity;
        // MuPDF's page transform flips y and applies the page's rotation. Running the page with
        // the inverse cancels it, which leaves the origins in PDF page space.
        pdf_page_transform(ctx, pdf_page_from_fz_page(ctx, page), nullptr, &toDevice);
        // Without the ligature flag MuPDF would split a ligature into its letters, and the list
        // would no longer hold the character the font maps to.
        fz_stext_options options = {FZ_STEXT_PRESERVE_LIGATURES | FZ_STEXT_PRESERVE_WHITESPACE, 1.0f};
        text = fz_new_stext_page(ctx, fz_infinite_rect);
        device = fz_new_stext_device(ctx, text, &options);
        fz_run_page_contents(ctx, page, device, fz_invert_matrix(toDevice), nullptr);
        // Closing the device completes the text page, so it has to come before the blocks are
        // read.
        fz_close_device(ctx, device);
    });
    // After a failure the list stays empty, and ExpectSamePlaces then reports every character it
    // looks for as missing.
    if (ok) {
        for (fz_stext_block* block = text->first_block; block; block = block->next) {
            // Only text blocks hold lines in the union read below.
            if (block->type != FZ_STEXT_BLOCK_TEXT)
                continue;
            for (fz_stext_line* line = block->u.t.first_line; line; line = line->next)
                for (fz_stext_char* c = line->first_char; c; c = c->next)
                    chars.push_back({c->c, c->origin});
        }
    }
    fz_drop_device(ctx, device);
    fz_drop_stext_page(ctx, text);
    fz_drop_page(ctx, page);
    fz_drop_document(ctx, doc);
    fz_drop_stream(ctx, stream);
    return chars;
}

void CollectChars(const ContentObjects& list, const fz_matrix& toPage, std::vector<PlacedChar>& out) {
    for (const auto& object : list) {
        if (const PageTextObject* text = object->AsText()) {
            for (size_t i = 0; i < text->CountChars(); ++i) {
                const std::u16string unicode = text->Font()->UnicodeOf(text->Chars()[i].code);
                // Codes that map to nothing, or to several UTF-16 units such as the two letters of
                // a ligature, are left out: they have no single value to compare.
                if (unicode.size() == 1)
                    out.push_back({unicode[0], fz_transform_point(text->CharOrigin(i), toPage)});
            }
        } else if (const PageFormObject* form = object->AsForm()) {
            // The form's own matrix applies first, then the one around it: a character at (5, 0)
            // in a form moved by (10, 10) lands at (15, 10) on the page. Nested forms add their
            // matrices the same way.
            CollectChars(*form->Form(), fz_concat(form->Matrix(), toPage), out);
        }
    }
}

// Every character the model places is one MuPDF extracts at the same place.
void ExpectSamePlaces(const std::vector<PlacedChar>& ours, const std::vector<PlacedChar>& theirs, float tolerance) {
    // The check runs one way: characters that MuPDF alone reports do not fail it, and an empty
    // list of ours passes, so callers that need characters must assert that themselves.
    for (const PlacedChar& c : ours) {
        if (c.unicode == ' ')
            continue;
        const bool found = std::any_of(theirs.begin(), theirs.end(), [&](const PlacedChar& t) {
            return t.unicode == c.unicode && std::fabs(t.origin.x - c.origin.x) <= tolerance &&
                   std::fabs(t.origin.y - c.origin.y) <= tolerance;
        });
        EXPECT_TRUE(found) << "U+" << std::hex << c.unicode << std::dec << " at " << c.origin.x << " " << c.origin.y;
    }
}

class TextPlacement : public testing::TestWithParam<const char*> {};

TEST_P(TextPlacement, CharactersStandWhereMuPdfDrawsThem) {
    const HandMadePage hand{GetParam()};
    OpenedPage opened(hand);
    std::vector<PlacedChar> ours;
    CollectChars(opened.Model(), fz_identity, ours);
    ASSERT_FALSE(ours.empty());
    ExpectSamePlaces(ours, ExtractedChars(hand.Bytes(), 0), 0.01f);
}

// Each string tests one way of moving text: TJ numbers, character and word spacing, scaling and
// rise, line operators, nested matrices, and a negative size. In the second, -300 at size 12 moves
// the next glyph 300 / 1000 * 12 = 3.6 to the right.
INSTANTIATE_TEST_SUITE_P(
    Operators, TextPlacement,
    testing::Values(
        "BT /F1 12 Tf 20 100 Td (Plain text) Tj ET",
        "BT /F1 12 Tf 20 100 Td [-300 (Ke) 120 (rn) -1500 (ed) 40] TJ (After) Tj ET",
        "BT /F1 10 Tf 2 Tc 5 Tw 20 100 Td (Spaced out words) Tj ET",
        "BT /F1 10 Tf 50 Tz 4 Ts 20 100 Td (Squeezed and raised) Tj ET",
        "BT /F1 10 Tf 14 TL 20 150 Td (One) Tj T* (Two) ' 3 1 (Three) \" ET",
        "q 0.8 0.6 -0.6 0.8 50 20 cm 1.5 0 0 1.5 0 0 cm BT /F1 9 Tf 0.9 0.1 0 1.1 10 10 Tm (Turned) Tj ET Q",
        "BT /F1 -12 Tf 1 0 0 -1 20 150 Tm (Upside) Tj ET"),
    [](const auto& info) { return pelcaro_test::TestName(info.param); });

TEST(TextPlacement, VerticalTextRunsDownwards) {
    const std::string font =
        "<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin /Encoding /Identity-V /DescendantFonts [<< /Type /Font "
        "/Subtype /CIDFontType0 /BaseFont /Ryumin /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) "
        "/Supplement 2 >> /FontDescriptor << /Type /FontDescriptor /FontName /Ryumin /Flags 4 /FontBBox [0 -120 1000 "
        "880] /ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >> /DW2 [880 -1000] >>] >>";
    // The default vertical advance of -1000 at size 10 is -10, and 2 Tc adds 2, so a plain step
    // goes down by 8.
    const HandMadePage hand{
        "BT /F2 10 Tf 100 150 Td 2 Tc <0011 0012> Tj [<0013> 300 <0014>] TJ ET", "/Font << /F2 6 0 R >>", {font}};
    OpenedPage opened(hand);
    PageContentObjects& page = opened.Model();
    ASSERT_EQ(page.CountObjects(), 2);
    const PageTextObject* first = page.GetObjectByIndex(0)->AsText();
    ASSERT_TRUE(first->IsVertical());
    ASSERT_EQ(first->CountChars(), 2u);
    EXPECT_LT(first->CharOrigin(1).y, first->CharOrigin(0).y);
    std::vector<PlacedChar> ours;
    // The character code stands in the unicode field here, because the lists are paired by index
    // and just their origins are compared.
    for (const auto& object : page)
        for (size_t i = 0; i < object->AsText()->CountChars(); ++i)
            ours.push_back({static_cast<int>(object->AsText()->Chars()[i].code), object->AsText()->CharOrigin(i)});
    const std::vector<PlacedChar> theirs = ExtractedChars(hand.Bytes(), 0);
    // The pairing by index below needs lists of equal length.
    ASSERT_EQ(theirs.size(), ours.size());
    // MuPDF reports a vertical glyph's origin moved by its position vector: the steps agree.
    for (size_t i = 1; i < ours.size(); ++i)
        EXPECT_NEAR(theirs[i].origin.y - theirs[0].origin.y, ours[i].origin.y - ours[0].origin.y, 0.01) << i;
}

TEST(TextPlacement, CorpusTextStandsWhereMuPdfDrawsIt) {
    PELCARO_REQUIRE_CORPUS();
    const char* const files[] = {"002-trivial-libre-office-writer/002-trivial-libre-office-writer.pdf",
                                 "011-google-doc-document/google-doc-document.pdf", "015-arabic/habibi-rotated.pdf",
                                 "022-pdfkit/pdfkit.pdf"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const std::string bytes = pelcaro_test::ReadFile(pelcaro_test::CorpusDir() / name);
        OpenedPage opened(bytes);
        ASSERT_TRUE(opened.Loaded());
        std::vector<PlacedChar> ours;
        CollectChars(opened.Model(), fz_identity, ours);
        // The tolerance is five times that of the hand-made pages, but still a small part of a
        // point.
        ExpectSamePlaces(ours, ExtractedChars(bytes, 0), 0.05f);
    }
}

TEST(TextLayout, AdjustmentsStayWithTheirCharacters) {
    OpenedPage opened(HandMadePage{"BT /F1 10 Tf 20 100 Td [(A) -500 (B)] TJ (C) Tj ET"});
    PageContentObjects& page = opened.Model();
    ASSERT_EQ(page.CountObjects(), 2);
    const PageTextObject* ab = page.GetObjectByIndex(0)->AsText();
    const PageTextObject* c = page.GetObjectByIndex(1)->AsText();
    ASSERT_EQ(ab->CountChars(), 2u);
    // The number from TJ is kept, with its sign, on the character before it.
    EXPECT_FLOAT_EQ(ab->Chars()[0].adjustAfter, -500);
    // Widths are in thousandths of the font size, so at size 10 the width is divided by 1000 / 10
    // = 100. The -500 becomes a gap of 5 in the same way.
    const float widthA = ab->Font()->HorizontalWidth('A') / 100;
    EXPECT_FLOAT_EQ(ab->CharPositions()[0].end, widthA);
    EXPECT_FLOAT_EQ(ab->CharPositions()[1].start, widthA + 5);
    // The next show operation starts where the first one ends.
    EXPECT_FLOAT_EQ(c->Origin().x, ab->Origin().x + ab->Advance());
}

TEST(TextLayout, EditsRecomputePositionsAndBounds) {
    OpenedPage opened(HandMadePage{"BT /F1 10 Tf 20 100 Td [(AC) -200 (D)] TJ ET"});
    PageTextObject* text = opened.Model().GetObjectByIndex(0)->AsText();
    const float before = text->GetRect().x1;
    const float widthB = text->Font()->HorizontalWidth('B') / 100;
    // Replacing zero characters at index 1 is a plain insertion: B goes between A and C. The -200
    // belongs to C and moves with it from index 1 to index 2.
    text->ReplaceChars(1, 0, {{'B', 0}});
    EXPECT_EQ(text->GetUnicodeText(), u"ABCD");
    EXPECT_FLOAT_EQ(text->CharPositions()[2].start, text->CharPositions()[1].end);
    // B carries no adjustment, so the right edge moves by exactly its width.
    EXPECT_NEAR(text->GetRect().x1, before + widthB, 0.01);
    EXPECT_FLOAT_EQ(text->Chars()[2].adjustAfter, -200);

    // Clearing removes the gap of 200 / 1000 * 10 = 2 before D, which now starts where C ends.
    text->ClearAdjustments();
    EXPECT_FLOAT_EQ(text->CharPositions()[3].start, text->CharPositions()[2].end);

    // The expected box is worked out before the move: going from (20, 100) to (25, 90) shifts it
    // by 5 and -10 without changing its size.
    const fz_rect moved = fz_translate_rect(text->GetRect(), 5, -10);
    text->SetOrigin(25, 90);
    EXPECT_FLOAT_EQ(text->GetRect().x0, moved.x0);
    EXPECT_FLOAT_EQ(text->GetRect().y1, moved.y1);
    EXPECT_FLOAT_EQ(text->CharOrigin(0).x, 25);
}

TEST(TextLayout, BlankTextHasABoxOfNoWidthAtItsOrigin) {
    OpenedPage opened(HandMadePage{"BT /F1 10 Tf 20 100 Td (   ) Tj ET"});
    const PageTextObject* text = opened.Model().GetObjectByIndex(0)->AsText();
    // The three spaces advance the text but leave no width in the box. It still has height, from
    // below the baseline at 100 to above it.
    EXPECT_FLOAT_EQ(text->GetRect().x0, 20);
    EXPECT_FLOAT_EQ(text->GetRect().x1, 20);
    EXPECT_LT(text->GetRect().y0, 100);
    EXPECT_GT(text->GetRect().y1, 100);
    EXPECT_GT(text->SpaceWidth(), 0);
}

}  // namespace
