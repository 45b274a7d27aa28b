// Typing into and deleting from lines: which text objects change or appear, where the pieces
// go, and how underline ranges follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/font.h"
#include "paragraphs/font_style.h"
#include "recognized_page.h"
#include "support/test_env.h"

using namespace paragraphs_test;

namespace {

// Gives the piece's own font with its own style flags, so that an insert with style 0 asks for the
// face already in use.
ParaFont FontOf(const ParaTextPiece& piece) {
    const std::shared_ptr<PdfFont>& font = piece.TextObject()->TextState()->font;
    return {font, FontIsBold(font.get()), FontIsItalic(font.get())};
}

// The texts of the holder's text objects in content order.
std::vector<std::string> ContentTexts(const ContentObjects& holder) {
    std::vector<std::string> texts;
    for (const auto& object : holder)
        if (const PageTextObject* text = object->AsText()) {
            std::string utf8;
            // Cuts each code unit to one byte, which is right for the ASCII text used here and
            // would garble anything beyond it.
            for (char16_t c : text->GetUnicodeText())
                utf8 += static_cast<char>(c);
            texts.push_back(utf8);
        }
    return texts;
}

// Works on the pieces of one line, whereas the function of the same name for a block gives whole
// lines.
std::vector<std::string> LineTexts(const ParaLine& line) {
    std::vector<std::string> texts;
    for (const auto& piece : line.pieces)
        texts.push_back(Utf8(*piece));
    return texts;
}

TEST(TextEdits, TypingWithTheSameStyleGoesIntoTheSameTextObject) {
    Recognized page("BT /F1 12 Tf 20 150 Td (Hello) Tj ET");
    ParaLine& line = OnlyLine(page);
    ParaTextPiece* piece = line.FirstPiece();
    piece->underlineRanges = {{0, 1}};
    ParaTextPiece* result =
        line.InsertText(piece, 2, u"XY", FontOf(*piece), 12, piece->GetColor(), 0, kDecorationUnderline, 0);
    EXPECT_EQ(result, piece);
    EXPECT_EQ(ContentTexts(page.page.Model()), std::vector<std::string>{"HeXYllo"});
    // Both ends of a range are included. The underlined text typed at 2 touches {0, 1} and extends
    // it by two characters to {0, 3} instead of starting a second range.
    EXPECT_EQ(piece->underlineRanges, (CharRanges{{0, 3}}));
}

// Words spaced by TJ adjustments: text typed where a word was deleted takes the word gap that
// followed the word, and only there, right after the deletion.
TEST(TextEdits, TextTypedInPlaceOfADeletedWordKeepsTheGapAfterIt) {
    // TJ adjustments count in thousandths of the font size and are subtracted, so a negative one
    // widens the gap: at size 12 this adds about 4 units.
    constexpr float kGap = -333;
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> deletions;  // character ranges, one after the other
        int insertAt;
        // Deleting "two" also removes the gap after it and leaves "onethree" with the gap after
        // index 2. "X" typed at 3 gets the lost gap back, hence gaps after 2 and 3. Typed at 0 it
        // gets none, and the old gap merely shifts to index 3. In the last case "two" stood at 2
        // once the "o" was gone, but the later deletion elsewhere has ended the claim to the gap.
        std::vector<float> expected;  // the adjustments after each character
    } cases[] = {
        {"the word at once", {{3, 5}}, 3, {0, 0, kGap, kGap, 0, 0, 0, 0, 0}},
        {"letter by letter from its end", {{5, 5}, {4, 4}, {3, 3}}, 3, {0, 0, kGap, kGap, 0, 0, 0, 0, 0}},
        {"the first word", {{0, 2}}, 0, {kGap, 0, 0, kGap, 0, 0, 0, 0, 0}},
        {"elsewhere", {{3, 5}}, 0, {0, 0, 0, kGap, 0, 0, 0, 0, 0}},
        {"after a deletion before the place", {{3, 5}, {0, 0}}, 2, {0, kGap, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Recognized page("BT /F1 12 Tf 20 150 Td [(one)-333(two)-333(three)] TJ ET");
        ParaLine& line = OnlyLine(page);
        ParaTextPiece* piece = line.FirstPiece();
        // The gaps are no characters: 3 + 3 + 5 letters.
        ASSERT_EQ(piece->CountChars(), 11) << c.name;
        // Each range counts in the text left by the deletions before it, which is why the letters
        // go from the end of the word.
        for (const auto& [from, to] : c.deletions)
            piece->DeleteChars(from, to);
        ASSERT_EQ(line.InsertText(piece, c.insertAt, u"X", FontOf(*piece), 12, piece->GetColor(), 0, 0, 0), piece)
            << c.name;
        std::vector<float> adjustments;
        for (const TextObjectChar& ch : piece->TextObject()->Chars())
            adjustments.push_back(ch.adjustAfter);
        EXPECT_EQ(adjustments, c.expected) << c.name;
    }
}

// Text in another face cannot share the text object, so "Hello world" is split at 5 and the new
// object goes between the halves. In the content it must also come before "end", or the reading
// order would break.
TEST(TextEdits, BoldTextInTheMiddleMakesHeadNewTextAndTailInContentOrder) {
    Recognized page("BT /F1 12 Tf 20 150 Td (Hello world) Tj ET BT /F1 12 Tf 120 150 Td (end) Tj ET");
    ParaLine& line = OnlyLine(page);
    ASSERT_EQ(line.CountPieces(), 2);
    ParaTextPiece* piece = line.FirstPiece();
    // Underlines all 11 characters. After the split the range becomes {0, 4} on the head and,
    // renumbered, {0, 5} on the tail, while the new text, typed without decoration, has none.
    SetWholeRange(piece->underlineRanges, 11);
    const float endBefore = line.Piece(1)->Box().Left();
    // Character positions count from the object's origin, and 20 is the x at which the content
    // places it. Index 5 is the space that opens the tail.
    const float tailBefore = piece->TextObject()->CharPositions()[5].start + 20;
    ParaTextPiece* bold = line.InsertText(piece, 5, u"NEW", FontOf(*piece), 12, piece->GetColor(), kStyleBold, 0, 0);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(ContentTexts(page.page.Model()), (std::vector<std::string>{"Hello", "NEW", " world", "end"}));
    EXPECT_EQ(LineTexts(line), (std::vector<std::string>{"Hello", "NEW", " world", "end"}));
    EXPECT_TRUE(bold->IsBold());
    EXPECT_EQ(line.Piece(0)->underlineRanges, (CharRanges{{0, 4}}));
    EXPECT_TRUE(line.Piece(1)->underlineRanges.empty());
    EXPECT_EQ(line.Piece(2)->underlineRanges, (CharRanges{{0, 5}}));
    // The tail, which the new text overlapped, and everything after it moved right by the new
    // text's width and its gap to the head.
    const float moved = line.Piece(2)->TextObject()->Origin().x - tailBefore;
    // This sum is the distance from the head's right edge to the new text's right edge, so the gap
    // in front of the new text is counted as well as its width.
    EXPECT_NEAR(moved, bold->Box().Width() + bold->Box().Left() - line.Piece(0)->Box().Right(), 0.01);
    EXPECT_NEAR(line.Piece(3)->Box().Left(), endBefore + moved, 0.01);
}

TEST(TextEdits, BoldAndItalicWithoutAFaceOfTheFamilyAreSynthesised) {
    Recognized page("BT /F4 10 Tf 20 150 Td (ab) Tj ET");
    ParaLine& line = OnlyLine(page);
    ParaTextPiece* piece = line.FirstPiece();
    // The codes "ab" show other characters in this font, so the text to type is taken from the
    // piece, which is sure to be available in it.
    const std::u16string text = piece->Text();
    ParaTextPiece* bold = line.InsertText(piece, 2, text, FontOf(*piece), 10, piece->GetColor(), kStyleBold, 0, 0);
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->TextObject()->Font(), piece->TextObject()->Font());
    // Mode 2 fills and strokes the glyphs, so the outline thickens them. Its width follows the
    // size: 10 / 35 is about 0.29.
    EXPECT_EQ(bold->TextObject()->RenderMode(), 2);
    EXPECT_FLOAT_EQ(bold->TextObject()->GraphState()->lineWidth, 10.0f / 35);
    ParaTextPiece* italic = line.InsertText(bold, 0, text, FontOf(*piece), 10, piece->GetColor(), kStyleItalic, 0, 0);
    ASSERT_NE(italic, nullptr);
    // The c entry of the text matrix shifts a point to the right by a third of its height, which
    // slants the upright glyphs by about 18 degrees.
    EXPECT_FLOAT_EQ(italic->TextObject()->TextState()->matrix.c, 0.3333f);
    EXPECT_TRUE(italic->IsItalic());
}

TEST(TextEdits, InsertingBeforeAFarPieceMovesNothing) {
    Recognized page("BT /F1 12 Tf 20 150 Td (ab) Tj ET BT /F1 12 Tf 150 150 Td (cd) Tj ET");
    ParaLine& line = OnlyLine(page);
    ASSERT_EQ(line.CountPieces(), 2);
    const float before = line.Piece(1)->Box().Left();
    ParaTextPiece* piece = line.FirstPiece();
    line.InsertText(piece, 2, u"xyz", FontOf(*piece), 12, piece->GetColor(), 0, 0, 0);
    // "ab" ends at about 33 and "xyz" brings that to about 51, well short of 150. The comparison
    // is exact because the far piece must not be moved at all.
    EXPECT_EQ(line.Piece(1)->Box().Left(), before);
}

TEST(TextEdits, DeletingFromTheLineStartIntoTheThirdPieceLeavesItsTailInPlace) {
    Recognized page(
        "BT /F3 10 Tf 20 150 Td (aaa) Tj ET BT /F3 10 Tf 44 150 Td (bbb) Tj ET "
        "BT /F3 10 Tf 68 150 Td (cccc) Tj ET BT /F3 10 Tf 98 150 Td (dd) Tj ET");
    ParaLine& line = OnlyLine(page);
    ASSERT_EQ(line.CountPieces(), 4);
    const float dd = line.Piece(3)->Box().Left();
    // The last argument is the index of the last character to go in the end piece, included in the
    // range: 1 takes two of the four "c".
    line.DeleteRange(line.Piece(0), line.Piece(2), 1);
    EXPECT_EQ(LineTexts(line), (std::vector<std::string>{"cc", "dd"}));
    EXPECT_EQ(ContentTexts(page.page.Model()), (std::vector<std::string>{"cc", "dd"}));
    // The comparison is exact: "dd" stands behind the remaining tail and must not be shifted.
    EXPECT_EQ(line.Piece(1)->Box().Left(), dd);
}

TEST(TextEdits, DeletingWholePiecesTakesOutTheirExtentAndKeepsTheGapsAround) {
    // Words spaced by gaps, not by space characters: the gaps stay when the words between go.
    Recognized page(
        "BT /F3 10 Tf 20 150 Td (aaa) Tj ET BT /F3 10 Tf 44 150 Td (bbb) Tj ET "
        "BT /F3 10 Tf 68 150 Td (ccc) Tj ET BT /F3 10 Tf 92 150 Td (ddd) Tj ET");
    ParaLine& line = OnlyLine(page);
    ASSERT_EQ(line.CountPieces(), 4);
    const float gapBefore = line.Piece(1)->Box().Left() - line.Piece(0)->Box().Right();
    const float gapAfter = line.Piece(3)->Box().Left() - line.Piece(2)->Box().Right();
    // Courier characters are 6 units wide at size 10, so the words start at 20, 44, 68 and 92 with
    // gaps of 6. The two middle words span 44 to 86; taking out these 42 units moves "ddd" to 50
    // and leaves a gap of 12 after "aaa", which ends at 38.
    line.DeleteRange(line.Piece(1), line.Piece(2), 2);
    EXPECT_EQ(LineTexts(line), (std::vector<std::string>{"aaa", "ddd"}));
    EXPECT_NEAR(line.Piece(1)->Box().Left() - line.Piece(0)->Box().Right(), gapBefore + gapAfter, 1e-3);
}

TEST(TextEdits, SplittingAPieceCarriesItsRangesRenumbered) {
    Recognized page("BT /F1 12 Tf 20 150 Td (abcdefghij) Tj ET");
    ParaLine& line = OnlyLine(page);
    ParaTextPiece* piece = line.FirstPiece();
    piece->underlineRanges = {{2, 8}};
    piece->strikeoutRanges = {{6, 7}};
    // The split at 5 cuts the underline {2, 8} into {2, 4} and {5, 8}, and the latter becomes {0,
    // 3} in the tail's own count. The strikeout {6, 7} lies wholly in the tail, becomes {1, 2}
    // there and must vanish from the head.
    ParaTextPiece* tail = line.SplitPieceAt(piece, 5, false);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(ContentTexts(page.page.Model()), (std::vector<std::string>{"abcde", "fghij"}));
    EXPECT_EQ(piece->underlineRanges, (CharRanges{{2, 4}}));
    EXPECT_EQ(tail->underlineRanges, (CharRanges{{0, 3}}));
    EXPECT_TRUE(piece->strikeoutRanges.empty());
    EXPECT_EQ(tail->strikeoutRanges, (CharRanges{{1, 2}}));
    // The tail starts where its first character stood.
    EXPECT_NEAR(tail->TextObject()->Origin().x, piece->TextObject()->Origin().x + piece->TextObject()->Advance(), 1e-3);
    // Splitting at either end would leave an empty half, so no piece is made. The head has five
    // characters by now, which makes 5 its end.
    EXPECT_EQ(line.SplitPieceAt(piece, 0, false), nullptr);
    EXPECT_EQ(line.SplitPieceAt(piece, 5, false), nullptr);
}

TEST(TextEdits, TextAtAPointGoesBeforeThePieceStartingAfterItAndPushesTheRest) {
    Recognized page("BT /F3 10 Tf 20 150 Td (aaa) Tj ET BT /F3 10 Tf 80 150 Td (ccc) Tj ET");
    ParaLine& line = OnlyLine(page);
    ASSERT_EQ(line.CountPieces(), 2);
    const float first = line.Piece(0)->Box().Left();
    const float second = line.Piece(1)->Box().Left();
    ParaTextPiece* piece = line.FirstPiece();
    // The point at 50 lies between the pieces starting at 20 and 80, so the new text goes second.
    // It would end at about 62 and fit the free space, yet "ccc" is pushed by its full width of
    // about 12, unlike with InsertText, which leaves a far piece alone.
    ParaTextPiece* added = line.InsertTextAtPoint(50, 150, u"bb", FontOf(*piece), 10, piece->GetColor(), 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(line.IndexOf(added), 1);
    EXPECT_EQ(ContentTexts(page.page.Model()), (std::vector<std::string>{"aaa", "bb", "ccc"}));
    EXPECT_EQ(added->TextObject()->Origin().x, 50);
    const float width = added->Box().Width();
    EXPECT_NEAR(line.Piece(0)->Box().Left(), first, 1e-3);
    EXPECT_NEAR(line.Piece(2)->Box().Left(), second + width, 1e-3);
    // Before the line's first piece, the new text opens the line.
    ParaTextPiece* opening = line.InsertTextAtPoint(5, 150, u"z", FontOf(*piece), 10, piece->GetColor(), 0);
    EXPECT_EQ(line.IndexOf(opening), 0);
    EXPECT_EQ(ContentTexts(page.page.Model()), (std::vector<std::string>{"z", "aaa", "bb", "ccc"}));
}

TEST(TextEdits, NewTextInARaisedRunIsRaisedOnItsBaseline) {
    Recognized page("BT /F1 12 Tf 20 150 Td (E=mc) Tj ET BT /F1 12 Tf 54.7 150 Td (2) Tj ET");
    ParaLine& line = OnlyLine(page);
    float size = 0, offset = 0;
    // Halves the size of the "2" and returns the new size through the reference; the insert below
    // passes it on so that the typed character matches the raised one.
    line.SetScript(1, 1, kScriptSuper, true, size, offset);
    ParaTextPiece* raised = line.Piece(1);
    // The colour differs from that of the raised piece, so "3" needs a text object of its own and
    // its baseline has to be set afresh instead of being shared.
    ParaTextPiece* added = line.InsertText(raised, 1, u"3", FontOf(*raised), size, 0xFFFF0000, 0, 0, kScriptSuper);
    ASSERT_NE(added, raised);
    EXPECT_EQ(added->script, kScriptSuper);
    EXPECT_EQ(added->TextObject()->Origin().y, raised->TextObject()->Origin().y);
}

}  // namespace
