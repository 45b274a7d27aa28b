// The editable paragraph as the program reaches it through the page's analyser: caret places,
// text and style queries, text, style and geometry edits, and their undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "IPDF_Font.h"
#include "analysed_page.h"
#include "core/objects/font.h"
#include "core/objects/text_object.h"
#include "implementation/page.h"
#include "implementation/paragraph/char_sets.h"
#include "implementation/paragraph/para_impl.h"
#include "implementation/paragraph/para_undo.h"
#include "support/test_env.h"

using namespace paragraphs_test;
using pelcaro_test::Released;

namespace {

using UndoPtr = Released<IPDF_ParaUndoItem>;

// Drives paragraphs through IPDF_Paragraph on pages that are analysed from short content streams.
// Positions are caret places: place 0 stands before the first character, and each line has one
// place more than its characters. A test makes an edit, then checks the paragraph's text, caret or
// selection and the page's text objects, which WrittenText lists with a bar after each. Edits may
// take an undo item made by PDSDK_CreateParaUndoItem; the edit fills it, and Undo and Redo then
// need the analyser of the same page. Casts to ParagraphImpl reach the block to set line ends,
// edges and alignment that a case depends on.
float BlockLeft(IPDF_Paragraph* paragraph) { return static_cast<ParagraphImpl*>(paragraph)->Block().box.Left(); }

int LineCount(IPDF_Paragraph* paragraph) { return paragraph->GetLineCount(); }

// Takes its argument by value, so the caller's text stays whole. It serves comparisons where
// joined lines may gain or lose a space.
std::u16string WithoutSpaces(std::u16string text) {
    std::erase(text, u' ');
    return text;
}

// The page's first paragraph, left-aligned, every line of it wrapped softly (the paragraph goes
// on in the next line).
ParagraphImpl* SoftlyWrappedParagraph(const AnalysedPage& page) {
    auto* paragraph = static_cast<ParagraphImpl*>(page.Paragraph(0));
    for (auto& line : paragraph->Block().lines)
        line->hardBreak = 0;
    // Fixed here so that the results of a rewrap do not depend on the alignment recognition found.
    paragraph->Block().alignment = kAlignLeft;
    return paragraph;
}

TEST(ParagraphQueries, TextOfTheWholeParagraphAndOfARangeWhichBecomesTheSelection) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (Hello) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    ASSERT_TRUE(paragraph);
    // Five characters have six caret places, 0 to 5; that is why the tests use GetCharCount() - 1
    // as the last place.
    EXPECT_EQ(paragraph->GetCharCount(), 6);
    EXPECT_EQ(Text(paragraph), u"Hello");
    EXPECT_EQ(Text(paragraph, 0, 5), u"Hello");
    EXPECT_EQ(Text(paragraph, 1, 3), u"el");
    int start = 0, end = 0;
    paragraph->GetSelection(&start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // The ends may come in either order: 4 and 1 are read as 1 to 4, and the selection is stored
    // that way round as well.
    EXPECT_EQ(Text(paragraph, 4, 1), u"ell");
    paragraph->GetSelection(&start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);
    EXPECT_STREQ(paragraph->GetTextUtf8(1, 3), "el");
}

TEST(ParagraphQueries, LinesEndingHardAreJoinedWithALineFeedAndTheLastOneIsDropped) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (ab) Tj ET BT /F1 12 Tf 20 136 Td (cd) Tj ET");
    auto* paragraph = static_cast<ParagraphImpl*>(page.Paragraph(0));
    ASSERT_EQ(paragraph->GetLineCount(), 2);
    // A hard end makes the line read with a line feed after it. The feed after the last line is
    // left out, so the text does not end in one.
    paragraph->Block().lines.front()->hardBreak = 1;
    EXPECT_EQ(Text(paragraph), u"ab\ncd");
}

// A word gap the text moves over without a space character (a TJ adjustment, a second piece
// further on, a soft line break) reads as one space, in the whole text and in a range; a
// kerning step or a gap beside a space character adds none.
TEST(ParagraphQueries, WordGapsWithoutASpaceCharacterReadAsOneSpace) {
    struct Case {
        const char* content;
        std::u16string whole;
    };
    // At size 12 an adjustment of -333 opens a gap of about 4 units, which reads as a space, while
    // -20 opens 0.24 units and counts as kerning. In the fourth case "Hello" ends near 47.3, so a
    // piece at 51 leaves a word gap too.
    const Case cases[] = {
        {"BT /F1 12 Tf 20 150 Td [(Hello)-333(world)] TJ ET", u"Hello world"},
        {"BT /F1 12 Tf 20 150 Td [(Hel)-20(lo)] TJ ET", u"Hello"},
        {"BT /F1 12 Tf 20 150 Td [(Hello )-333(world)] TJ ET", u"Hello world"},
        {"BT /F1 12 Tf 20 150 Td (Hello) Tj ET BT /F1 12 Tf 51 150 Td (world) Tj ET", u"Hello world"},
        // Two lines wrapped softly: the break between their words reads as a space.
        {"BT /F1 12 Tf 20 150 Td (Hello) Tj ET BT /F1 12 Tf 20 136 Td (world) Tj ET", u"Hello world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        AnalysedPage page(c.content);
        IPDF_Paragraph* paragraph = page.Paragraph(0);
        ASSERT_TRUE(paragraph);
        EXPECT_EQ(Text(paragraph), c.whole);
        const int last = paragraph->GetCharCount() - 1;
        // Ending one place earlier must drop the last letter and nothing else, which holds only if
        // a gap without a space character has a caret place of its own. In "Hello world" the gap
        // is the sixth character.
        EXPECT_EQ(Text(paragraph, 0, last - 1), c.whole.substr(0, c.whole.size() - 1));
    }
}

TEST(ParagraphQueries, IndexMovesStopAtTheEnds) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (one) Tj ET BT /F1 12 Tf 20 136 Td (two) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    const int n = paragraph->GetCharCount();
    // The second argument is the direction: -1 goes back a character, 1 forward, 2 a line down. A
    // move past either end returns the place it started from.
    EXPECT_EQ(paragraph->MoveIndex(0, -1), 0);
    EXPECT_EQ(paragraph->MoveIndex(n - 1, 1), n - 1);
    EXPECT_EQ(paragraph->MoveIndex(n - 1, 2), n - 1);
    EXPECT_EQ(paragraph->MoveIndex(1, 1), 2);
    // Line down from the second character lands on the second line's second place.
    EXPECT_EQ(paragraph->MoveIndex(1, 2), paragraph->GetLineStartIndex(n - 1) + 1);
    // The end of one line and the start of the next are separate places, one apart: here 3 and 4,
    // though no character stands between them.
    EXPECT_EQ(paragraph->GetLineEndIndex(0), paragraph->GetLineStartIndex(n - 1) - 1);
}

TEST(ParagraphQueries, AHitReachesTwoUnitsBeyondTheBlock) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (Hello) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    float top[2], bottom[2];
    ASSERT_TRUE(paragraph->GetCaretPoints(0, top, bottom));
    // Halfway up the caret, so that just the distance to the left edge decides the hits below.
    const float middle = (top[1] + bottom[1]) / 2;
    const float left = BlockLeft(paragraph);
    const float near[2] = {left - 1.5f, middle};
    // The reach is 2 units: 1.5 outside still finds place 0, while 2.5 outside gives -1.
    const float far[2] = {left - 2.5f, middle};
    EXPECT_EQ(paragraph->HitTestIndex(near), 0);
    EXPECT_EQ(paragraph->HitTestIndex(far), -1);
    // A place beyond the last one is answered with 0 and not with the nearest caret.
    EXPECT_EQ(paragraph->GetCaretPoints(99, top, bottom), 0);
}

TEST(ParagraphQueries, StylesAreReadFromTheCharacterBeforeTheCaretExceptAtALineStart) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (ab) Tj ET BT /F2 18 Tf 33 150 Td (cd) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    ASSERT_EQ(Text(paragraph), u"abcd");
    EXPECT_FLOAT_EQ(paragraph->GetFontSize(0), 12);
    // Place 2 lies between b (12) and c (18) and takes the size of b; place 3 is the first to show
    // c. Place 0 has no character before it and takes the one after.
    EXPECT_FLOAT_EQ(paragraph->GetFontSize(2), 12);
    EXPECT_FLOAT_EQ(paragraph->GetFontSize(3), 18);
    EXPECT_FALSE(paragraph->IsBold(2));
    EXPECT_TRUE(paragraph->IsBold(3));
    EXPECT_EQ(paragraph->GetChar(1), u'a');
    EXPECT_EQ(paragraph->GetColor(1), 0xFF000000u);
    EXPECT_EQ(paragraph->GetAlignment(99), 0);
    ASSERT_TRUE(paragraph->GetFont(1));
    EXPECT_EQ(paragraph->GetFontSize(99), 0.0f);
    // Places out of range give fixed answers: 0xFFFF for the character, 0 for the size and the
    // alignment.
    EXPECT_EQ(paragraph->GetChar(99), 0xFFFF);
}

TEST(ParagraphQueries, SelectionRectanglesPerLineAreOneUnitWiderAtTheirEnd) {
    AnalysedPage page(
        "BT /F1 12 Tf 20 150 Td (one) Tj ET BT /F1 12 Tf 20 136 Td (two) Tj ET "
        "BT /F1 12 Tf 20 122 Td (six) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    ASSERT_EQ(LineCount(paragraph), 3);
    // Direction 2 leads from place 0 to the second line, whose end then closes a range over two
    // lines.
    const int secondEnd = paragraph->GetLineEndIndex(paragraph->MoveIndex(0, 2));
    // The rectangles are worked out here and fetched by number afterwards, so GetRangeRect answers
    // for the latest call. The second calculation below starts again at 0.
    ASSERT_EQ(paragraph->CalcRangeRects(0, secondEnd), 2);
    float quad[8];
    float top[2], bottom[2];
    ASSERT_TRUE(paragraph->GetRangeRect(1, quad));
    ASSERT_TRUE(paragraph->GetCaretPoints(secondEnd, top, bottom));
    // The second line's rectangle reaches one unit past its caret.
    EXPECT_FLOAT_EQ(quad[2], bottom[0] + 1);
    const int last = paragraph->GetCharCount() - 1;
    ASSERT_EQ(paragraph->CalcRangeRects(paragraph->GetLineStartIndex(last), last), 1);
    ASSERT_TRUE(paragraph->GetRangeRect(0, quad));
    ASSERT_TRUE(paragraph->GetCaretPoints(last, top, bottom));
    // On the paragraph's last line the rectangle ends exactly at the caret.
    EXPECT_FLOAT_EQ(quad[2], bottom[0]);
}

TEST(ParagraphQueries, CharacterSetsOfCharacters) {
    // An ideograph shared by Chinese and Japanese is settled by LANG: U+4E2D gives 134 under C and
    // 128 under ja_JP. The variable is read again at a later call, or the second answer could not
    // differ from the first.
    setenv("LANG", "C", 1);
    EXPECT_EQ(GetCharsetForChar(u'A'), 0);
    EXPECT_EQ(GetCharsetForChar(u'\u00E9'), 1);
    EXPECT_EQ(GetCharsetForChar(u'\u0416'), 204);
    EXPECT_EQ(GetCharsetForChar(u'\u4E2D'), 134);
    EXPECT_EQ(GetCharsetForChar(u'\u3042'), 128);
    EXPECT_EQ(GetCharsetForChar(u'\uAC00'), 129);
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(GetCharsetForChar(u'\u4E2D'), 128);
    unsetenv("LANG");
}

// Typing between two pieces goes to the end of the earlier one; the caret follows the new text.
TEST(ParagraphTextEdits, TypingBetweenTwoPiecesAppendsToTheEarlierOne) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (ab) Tj ET BT /F1 12 Tf 33 150 Td (cd) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    ASSERT_EQ(Text(paragraph), u"abcd");
    // Place 2 is both the end of "ab" and the start of "cd". The bars in WrittenText below show
    // which object took the X.
    ASSERT_EQ(paragraph->InsertText(2, paragraph->GetFont(1), 12, 0, u"X", 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Text(paragraph), u"abXcd");
    EXPECT_EQ(page.WrittenText(), u"abX|cd|");
    EXPECT_EQ(paragraph->GetCaretIndex(), 3);
    // The new character has moved c from place 3 to place 4.
    EXPECT_EQ(paragraph->GetChar(4), u'c');
}

TEST(ParagraphTextEdits, TextOverflowingAMinimumWidthWrapsOntoANewLine) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (one two) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    paragraph->SetMinWidth(60);
    // The last caret place, so the text is added at the very end.
    const int end = paragraph->GetCharCount() - 1;
    ASSERT_EQ(paragraph->InsertText(end, paragraph->GetFont(1), 12, 0, u" three four", 0, 0, 0, nullptr), 1);
    EXPECT_GE(LineCount(paragraph), 2);
    // The first and the last find agree if the word is not written twice. They would also agree if
    // it were missing, which the comparison of the joined letters rules out.
    EXPECT_EQ(page.WrittenText().find(u"three"), page.WrittenText().rfind(u"three"));
    std::u16string joined;
    // Spaces and line feeds are left out, because where the lines wrap is not what this checks.
    for (char16_t c : Text(paragraph))
        if (c != u' ' && c != u'\n')
            joined += c;
    EXPECT_EQ(joined, u"onetwothreefour");
}

TEST(ParagraphTextEdits, DeletingARangeWithinOnePieceRemovesItsCharacters) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (abcdefg) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    // Places 2 and 5 enclose c, d and e; the caret ends at the start of the range.
    paragraph->DeleteRange(2, 5, nullptr);
    EXPECT_EQ(Text(paragraph), u"abfg");
    EXPECT_EQ(page.WrittenText(), u"abfg|");
    EXPECT_EQ(paragraph->GetCaretIndex(), 2);
}

TEST(ParagraphTextEdits, BackspaceDeletesTheCharacterBeforeTheCaretAndJoinsLinesAtALineStart) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (one) Tj ET BT /F1 12 Tf 20 136 Td (two) Tj ET");
    auto* paragraph = static_cast<ParagraphImpl*>(page.Paragraph(0));
    paragraph->Block().lines.front()->hardBreak = 1;
    // Both right corners of the block go to 150, which leaves room for the joined text on one
    // line.
    paragraph->Block().box.x1 = paragraph->Block().box.x2 = 150;
    // Nothing stands before place 0, so the text has to stay as it is.
    paragraph->DeleteChar(0, nullptr);
    EXPECT_EQ(Text(paragraph), u"one\ntwo");
    // The character before place 2 is the n of "one".
    paragraph->DeleteChar(2, nullptr);
    EXPECT_EQ(Text(paragraph), u"oe\ntwo");
    const int secondLine = paragraph->GetLineStartIndex(paragraph->GetCharCount() - 1);
    // At a line start the line end is what gets deleted. The texts share a line afterwards but
    // stay two objects, as the bars show.
    paragraph->DeleteChar(secondLine, nullptr);
    EXPECT_EQ(paragraph->GetLineCount(), 1);
    EXPECT_EQ(page.WrittenText(), u"oe|two|");
}

// The caret after the first of two pieces of a line: the character before it goes, and the
// caret stays before the second piece; undo brings the character back.
TEST(ParagraphTextEdits, BackspaceAtTheEndOfAPieceDeletesItsLastCharacter) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (Hello) Tj ( world) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    ASSERT_EQ(Text(paragraph), u"Hello world");
    // Kind 2 goes with deletions; the undo cases further down pair it with DeleteRange and
    // DeleteChar too.
    UndoPtr undo(PDSDK_CreateParaUndoItem(2, 0));
    paragraph->DeleteChar(5, undo.get());
    EXPECT_EQ(Text(paragraph), u"Hell world");
    EXPECT_EQ(page.WrittenText(), u"Hell| world|");
    EXPECT_EQ(paragraph->GetCaretIndex(), 4);
    ASSERT_EQ(undo->Undo(page.analyser.get()), 1);
    EXPECT_EQ(Text(paragraph), u"Hello world");
}

// Three lines of one paragraph, wrapped softly. Backspace at the start of the second joins it to
// the first (the line end it deletes stood for the space between "one" and "two"); the text below
// comes up after it, across line ends that still stand for a space, whether the next line comes
// up whole or in part.
TEST(ParagraphTextEdits, LinesComingUpAfterABackspaceKeepTheSpaceTheirLineEndStoodFor) {
    // The joined text is about 133 units wide and starts at 20. With the right edge at 170 it fits
    // on one line; at 100 there is room for "onetwo three" and the rest stays below.
    for (const float right : {170.0f, 100.0f}) {
        SCOPED_TRACE(right);
        AnalysedPage page(
            "BT /F1 12 Tf 20 150 Td (one) Tj ET BT /F1 12 Tf 20 136 Td (two three four) Tj ET "
            "BT /F1 12 Tf 20 122 Td (five six) Tj ET");
        ParagraphImpl* paragraph = SoftlyWrappedParagraph(page);
        ASSERT_EQ(paragraph->GetLineCount(), 3);
        paragraph->Block().box.x1 = paragraph->Block().box.x2 = right;
        // Place 4 is the start of the second line, after places 0 to 3 of "one".
        paragraph->DeleteChar(paragraph->GetLineStartIndex(4), nullptr);
        EXPECT_EQ(Text(paragraph), u"onetwo three four five six");
        std::u16string written = page.WrittenText();
        // How many objects the text is cut into depends on the width, so the bars are left out of
        // the comparison.
        std::erase(written, u'|');
        EXPECT_EQ(WithoutSpaces(written), u"onetwothreefourfivesix") << "no text of the paragraph was lost";
    }
}

TEST(ParagraphTextEdits, EnterInsideAPieceMovesTheRestToANewLineAtTheLeftEdge) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (abcd) Tj ET");
    auto* paragraph = static_cast<ParagraphImpl*>(page.Paragraph(0));
    // Height and bottom are read before the split, which rebuilds the line.
    const float height = paragraph->Block().lines.front()->box.Height();
    const float bottom = paragraph->Block().lines.front()->box.Bottom();
    ASSERT_EQ(paragraph->SplitAt(2, nullptr), 1);
    ASSERT_EQ(paragraph->GetLineCount(), 2);
    EXPECT_EQ(Text(paragraph), u"ab\ncd");
    const ParaLine& second = *paragraph->Block().lines.back();
    EXPECT_NEAR(second.box.Left(), 20, 0.01);
    // The new line has the same height and lies 10 units below the old one, so the bottoms are
    // height + 10 apart.
    EXPECT_NEAR(bottom - second.box.Bottom(), height + 10, 0.01);
    EXPECT_TRUE(paragraph->Block().lines.front()->hardBreak);
    // Places 0 to 2 belong to "ab", so 3 is the start of the new line.
    EXPECT_EQ(paragraph->GetCaretIndex(), 3);
}

TEST(ParagraphTextEdits, EnterAtTheEndOfTheLastLineAddsAnEmptyLine) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (abcd) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    // Place 4 is the end of the text, so nothing moves down. The new line holds no piece, yet it
    // has a caret place, 5, where typing can begin.
    ASSERT_EQ(paragraph->SplitAt(4, nullptr), 1);
    EXPECT_EQ(LineCount(paragraph), 2);
    EXPECT_EQ(paragraph->GetCaretIndex(), 5);
    // Typing on the new line puts the text on the page after the first line's.
    ASSERT_EQ(paragraph->InsertText(5, paragraph->GetFont(1), 12, 0, u"ef", 0, 0, 0, nullptr), 1);
    EXPECT_EQ(page.WrittenText(), u"abcd|ef|");
}

TEST(ParagraphStyleEdits, BoldTogglesTheWholeRangeOnThenOff) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (abcdef) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    // The range covers b and c. A style is read from the character before the place, so places 2
    // and 3 show bold, while 1 shows a and 4 shows d.
    paragraph->ToggleBold(1, 3, nullptr);
    EXPECT_EQ(Text(paragraph), u"abcdef");
    EXPECT_FALSE(paragraph->IsBold(1));
    EXPECT_TRUE(paragraph->IsBold(2));
    EXPECT_TRUE(paragraph->IsBold(3));
    EXPECT_FALSE(paragraph->IsBold(4));
    // The whole range is bold by now, so the same call takes it off.
    paragraph->ToggleBold(1, 3, nullptr);
    EXPECT_FALSE(paragraph->IsBold(2));
    EXPECT_FALSE(paragraph->IsItalic(2));
    EXPECT_EQ(Text(paragraph), u"abcdef");
}

TEST(ParagraphStyleEdits, UnderlineCoversTheRangeOnlyAndKeepsTheSelection) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (abcdefgh) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    paragraph->ToggleUnderline(3, 6, nullptr);
    // Range 3 to 6 holds d, e and f, which are seen from places 4 to 6.
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(paragraph->IsUnderline(i), i >= 4 && i <= 6) << i;
    int start = 0, end = 0;
    paragraph->GetSelection(&start, &end);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 6);
}

TEST(ParagraphStyleEdits, ColourAndSizeChangeTheRangeAndTheSelectionStays) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (abcdef) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    // The colour goes in as red, green and blue and is read back with an opaque alpha byte, so
    // 0xFF0000 becomes 0xFFFF0000.
    paragraph->SetTextColor(2, 4, 0xFF0000, nullptr);
    EXPECT_EQ(paragraph->GetColor(2), 0xFF000000u);
    EXPECT_EQ(paragraph->GetColor(3), 0xFFFF0000u);
    EXPECT_EQ(paragraph->GetColor(4), 0xFFFF0000u);
    EXPECT_EQ(paragraph->GetColor(5), 0xFF000000u);
    paragraph->SetFontSize(0, 2, 20, nullptr);
    EXPECT_FLOAT_EQ(paragraph->GetFontSize(1), 20);
    EXPECT_FLOAT_EQ(paragraph->GetFontSize(4), 12);
    EXPECT_EQ(Text(paragraph), u"abcdef");
    // The colour cut "cd" out of the single object; the new size then falls exactly on "ab" and
    // needs no further cut.
    EXPECT_EQ(page.WrittenText(), u"ab|cd|ef|");
}

// Smaller text makes room at the ends of lines, and words of the lines below come up: the
// selection keeps the text it held, also when it ends on a line whose words come up and the
// places of that line's indent go.
TEST(ParagraphStyleEdits, TheSelectionKeepsItsTextWhenTheWordsBelowComeUp) {
    AnalysedPage probe(
        "BT /F1 12 Tf 20 150 Td (one two three four) Tj ET BT /F1 12 Tf 40 136 Td (five six) Tj ET "
        "BT /F1 12 Tf 20 122 Td (seven eight) Tj ET");
    // The places are found in the text of an identical page, since every round edits a fresh page
    // of its own and the indent of the second line may add places that are hard to count by hand.
    const std::u16string all = Text(probe.Paragraph(0));
    const struct {
        const char16_t* from;  // the selection runs from the first of these texts
        const char16_t* to;    // to the end of the first of these after it
    } ranges[] = {{u"one", u"four"}, {u"two", u"five"}, {u"three", u"six"}, {u"five", u"sev"}, {u"six", u"eight"}};
    for (const auto& range : ranges) {
        const int start = static_cast<int>(all.find(range.from));
        // The end text is searched from the start on, and its length is added so that it falls
        // inside the range. "sev" ends the selection in the middle of "seven".
        const int end =
            static_cast<int>(all.find(range.to, static_cast<size_t>(start)) + std::u16string(range.to).size());
        SCOPED_TRACE(std::string(all.begin() + start, all.begin() + end));
        AnalysedPage page(
            "BT /F1 12 Tf 20 150 Td (one two three four) Tj ET BT /F1 12 Tf 40 136 Td (five six) Tj ET "
            "BT /F1 12 Tf 20 122 Td (seven eight) Tj ET");
        IPDF_Paragraph* paragraph = page.Paragraph(0);
        ASSERT_EQ(LineCount(paragraph), 3);
        const std::u16string selected = Text(paragraph, start, end);
        paragraph->SetFontSize(start, end, 5, nullptr);
        // Without this the test could pass on a size change that moved no words.
        EXPECT_LT(LineCount(paragraph), 3) << "words came up";
        int selStart = -1;
        int selEnd = -1;
        // The places may differ from those passed in, because lines have joined, so the selection
        // is asked for again and compared by its text.
        paragraph->GetSelection(&selStart, &selEnd);
        // Lines that join are kept apart by a space.
        EXPECT_EQ(WithoutSpaces(Text(paragraph, selStart, selEnd)), WithoutSpaces(selected));
    }
}

TEST(ParagraphStyleEdits, AnUnknownAlignmentMovesNothingButIsRecorded) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (one) Tj ET BT /F1 12 Tf 20 136 Td (two) Tj ET");
    auto* paragraph = static_cast<ParagraphImpl*>(page.Paragraph(0));
    const PageTextObject& text = *paragraph->Block().lines.back()->FirstPiece()->TextObject();
    const float left = text.Origin().x;
    UndoPtr undo(PDSDK_CreateParaUndoItem(16, 0));
    // 7 is no known alignment: the text's origin must not change, and the item still carries kind
    // 16 afterwards.
    paragraph->SetAlignment(0, paragraph->GetCharCount() - 1, 7, undo.get());
    EXPECT_FLOAT_EQ(text.Origin().x, left);
    EXPECT_EQ(static_cast<ParaUndoItemBase*>(undo.get())->editType, 16);
    // The edge is moved out to 180, so that aligning to the right gives the lines a distance to
    // travel.
    paragraph->Block().box.x1 = paragraph->Block().box.x2 = 180;
    paragraph->SetAlignment(0, paragraph->GetCharCount() - 1, 2, nullptr);
    EXPECT_NEAR(paragraph->Block().lines.back()->box.Right(), 180, 0.01);
    EXPECT_EQ(paragraph->GetAlignment(1), 2);
    EXPECT_EQ(paragraph->Block().alignment, kAlignRight);
}

TEST(ParagraphStyleEdits, LineSpacingWithinOneLineDoesNothingAndAcrossLinesRespacesTheRest) {
    AnalysedPage page(
        "BT /F1 12 Tf 20 150 Td (one) Tj ET BT /F1 12 Tf 20 136 Td (two) Tj ET "
        "BT /F1 12 Tf 20 122 Td (six) Tj ET");
    auto* paragraph = static_cast<ParagraphImpl*>(page.Paragraph(0));
    // Places 0 to 2 lie within the first line, so there is no line below in the range to space
    // out.
    paragraph->SetLineSpacing(0, 2, 5, nullptr);
    EXPECT_FLOAT_EQ(paragraph->Block().lines.back()->FirstPiece()->TextObject()->Origin().y, 122);
    UndoPtr undo(PDSDK_CreateParaUndoItem(15, 0));
    // Place 5 is in the second line. Its baseline is set 20 units below the bottom of the first
    // line's box, not below that line's baseline.
    paragraph->SetLineSpacing(0, 5, 20, undo.get());
    std::vector<float> baselines;
    for (const auto& line : paragraph->Block().lines)
        baselines.push_back(line->FirstPiece()->TextObject()->Origin().y);
    const ParaLine& first = *paragraph->Block().lines.front();
    EXPECT_NEAR(baselines[1], first.box.Bottom() - 20, 0.01);
    undo->Undo(page.analyser.get());
    // The third line was outside the range but moved along with the second; undo has to bring it
    // back to 122 as well.
    EXPECT_FLOAT_EQ(paragraph->Block().lines.back()->FirstPiece()->TextObject()->Origin().y, 122);
}

TEST(ParagraphGeometry, ResizingTheRightEdgeWrapsAndWideningPullsWordsBack) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (one two three four) Tj ET BT /F1 12 Tf 20 136 Td (five six) Tj ET");
    auto* paragraph = static_cast<ParagraphImpl*>(page.Paragraph(0));
    paragraph->Block().alignment = kAlignLeft;
    const float right = paragraph->Block().box.Right();
    // Side 1 is the right edge, and a positive amount moves it inwards: 50 makes the block
    // narrower, and -50 below restores its width.
    paragraph->ResizeWidth(1, 50, nullptr);
    EXPECT_NEAR(paragraph->Block().box.Right(), right - 50, 0.01);
    // Each line has to fit the narrower block; 0.1 allows for rounding.
    for (const auto& line : paragraph->Block().lines)
        EXPECT_LE(line->box.Right(), right - 50 + 0.1f);
    EXPECT_GT(paragraph->GetLineCount(), 2);
    paragraph->ResizeWidth(1, -50, nullptr);
    EXPECT_EQ(paragraph->GetLineCount(), 2);
    // A word that wrapped down and came back up must not be left behind in both places.
    EXPECT_EQ(page.WrittenText().find(u"four"), page.WrittenText().rfind(u"four"));
}

// "con-" ended a line of the file, breaking "consectetuer". Typing at the first line's start
// pushes the broken word's head down to its rest; a wider block brings its rest up to the head.
// Either way the word joins again, while the hyphen of "well-known", which ended no line, stays.
TEST(ParagraphGeometry, AWordBrokenAtALineEndJoinsAgainWhenTheBreakMoves) {
    const struct {
        const char* name;
        std::function<void(ParagraphImpl*)> edit;
    } cases[] = {
        {"typing at the start",
         [](ParagraphImpl* p) { p->InsertText(0, p->GetFont(1), 12, 0, u"more text ", 0, 0, 0, nullptr); }},
        {"widening", [](ParagraphImpl* p) { p->ResizeWidth(1, -80, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysedPage page(
            "BT /F1 12 Tf 20 150 Td (well-known con-) Tj ET BT /F1 12 Tf 20 136 Td (sectetuer est) Tj ET "
            "BT /F1 12 Tf 20 122 Td (nunc) Tj ET");
        ParagraphImpl* paragraph = SoftlyWrappedParagraph(page);
        ASSERT_EQ(paragraph->GetLineCount(), 3);
        // Typing pushes "con" down to "sectetuer", while 80 more units of width let "sectetuer"
        // come up to "con".
        c.edit(paragraph);
        const std::u16string text = Text(paragraph);
        EXPECT_NE(text.find(u"consectetuer est"), std::u16string::npos) << std::string(text.begin(), text.end());
        const std::u16string written = page.WrittenText();
        // The hyphen is counted in the page's objects and not just in the paragraph's text, so the
        // one at the line end has to be gone from the content. The one left belongs to
        // "well-known".
        EXPECT_EQ(std::count(written.begin(), written.end(), u'-'), 1) << std::string(written.begin(), written.end());
    }
}

TEST(ParagraphGeometry, MovingLinesStaysInsideTheBlock) {
    AnalysedPage page(
        "BT /F1 12 Tf 20 150 Td (one) Tj ET BT /F1 12 Tf 20 136 Td (two) Tj ET "
        "BT /F1 12 Tf 20 122 Td (six) Tj ET");
    auto* paragraph = static_cast<ParagraphImpl*>(page.Paragraph(0));
    ASSERT_EQ(paragraph->GetLineCount(), 3);
    const float top = paragraph->Block().box.Top();
    ParaLine& first = *paragraph->Block().lines.front();
    // The first line already touches the block's top, so a move of 30 upwards is cut to nothing,
    // though the call still returns 1.
    ASSERT_EQ(paragraph->MoveLines(0, 1, 0, 30), 1);
    EXPECT_NEAR(first.box.Top(), top, 0.01);
    ParaLine& last = *paragraph->Block().lines.back();
    const int lastStart = paragraph->GetLineStartIndex(paragraph->GetCharCount() - 1);
    const float left = paragraph->Block().box.Left();
    paragraph->MoveLines(lastStart, lastStart + 1, 5, 0);
    EXPECT_NEAR(last.box.Left(), left + 5, 0.01);
    const float origin = last.FirstPiece()->TextObject()->Origin().x;
    // From 5 units right of the edge, 15 to the left would end 10 outside the block; the line
    // stops after about 5.
    paragraph->MoveLines(lastStart, lastStart + 1, -15, 0);
    // The line stops at the block's left edge (its glyph box may start a little right of its origin).
    EXPECT_LT(last.FirstPiece()->TextObject()->Origin().x, origin - 4);
    EXPECT_NEAR(last.box.Left(), left, 0.5);
}

TEST(ParagraphUndoItems, TheFactoryChoosesTheItemByKind) {
    // Kinds without an item give null, so a caller has to check the result.
    EXPECT_EQ(PDSDK_CreateParaUndoItem(12, 0), nullptr);
    EXPECT_EQ(PDSDK_CreateParaUndoItem(21, 0), nullptr);
    UndoPtr replace(PDSDK_CreateParaUndoItem(19, 0));
    // The cast is null for an item of another class, so it tells which one the factory made.
    EXPECT_TRUE(dynamic_cast<ReplaceTextParaUndoItem*>(replace.get()));
    UndoPtr deleted(PDSDK_CreateParaUndoItem(0, 0));
    EXPECT_TRUE(dynamic_cast<DeleteParaUndoItem*>(deleted.get()));
    UndoPtr modify(PDSDK_CreateParaUndoItem(5, 0));
    EXPECT_TRUE(dynamic_cast<ModifyParaUndoItem*>(modify.get()));
}

TEST(ParagraphUndoItems, AMoveUndoneAndRedoneEndsAtTheMovedPlace) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (one) Tj ET BT /F1 12 Tf 20 136 Td (two) Tj ET");
    auto* paragraph = static_cast<ParagraphImpl*>(page.Paragraph(0));
    // A copy of the quad, because Move and Undo change the block's own.
    const ParaQuad before = paragraph->Block().box;
    UndoPtr undo(PDSDK_CreateParaUndoItem(18, 0));
    paragraph->Move(10, -5, undo.get());
    EXPECT_FLOAT_EQ(paragraph->Block().box.Left(), before.Left() + 10);
    ASSERT_EQ(undo->Undo(page.analyser.get()), 1);
    EXPECT_FLOAT_EQ(paragraph->Block().box.Left(), before.Left());
    EXPECT_FLOAT_EQ(paragraph->Block().box.Top(), before.Top());
    ASSERT_EQ(undo->Redo(page.analyser.get()), 1);
    // Redo repeats the shift from the restored place: the bottom is 5 lower than at first, not 10.
    EXPECT_FLOAT_EQ(paragraph->Block().box.Bottom(), before.Bottom() - 5);
}

// Each edit with its undo item, on a paragraph written top-down and on one written last line
// first; undo gives back the page's text objects as they were, in their order, redo the edit's
// result.
struct UndoCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    std::string name;
    // The kind passed to PDSDK_CreateParaUndoItem; it has to suit the edit, as 1 does for typing
    // and 2 for deletions.
    int kind;
    // Makes the edit and hands it the undo item, which has to be filled while the edit runs.
    std::function<void(IPDF_Paragraph*, IPDF_ParaUndoItem*)> edit;
};

class ParagraphEditUndo : public ::testing::TestWithParam<UndoCase> {};

TEST_P(ParagraphEditUndo, UndoRestoresThePageAndRedoRepeatsTheEdit) {
    const std::string topDown =
        "BT /F1 12 Tf 20 150 Td (one two three) Tj ET BT /F1 12 Tf 20 136 Td (four five) Tj ET "
        "BT /F1 12 Tf 20 122 Td (six) Tj ET";
    // Lines set 9 points apart, as a report generator writes them.
    const std::string bottomUp =
        "BT 1 0 0 1 20 132 Tm /F1 9 Tf (six) Tj ET BT 1 0 0 1 20 141 Tm /F1 9 Tf (four five) Tj ET "
        "BT 1 0 0 1 20 150 Tm /F1 9 Tf (one two three) Tj ET";
    for (const std::string& content : {topDown, bottomUp}) {
        SCOPED_TRACE(content);
        AnalysedPage page(content);
        // Found by its text and not by number, as the second content writes the line "one two
        // three" last.
        IPDF_Paragraph* paragraph = page.ParagraphStartingWith(u"one");
        ASSERT_EQ(paragraph->GetLineCount(), 3);
        const std::u16string written = page.WrittenText();
        const std::u16string text = Text(paragraph);
        UndoPtr undo(PDSDK_CreateParaUndoItem(GetParam().kind, 0));
        GetParam().edit(paragraph, undo.get());
        const std::u16string edited = Text(paragraph);
        // The edit must have changed something, or undo would pass without doing anything. Text
        // and objects are compared together because a style edit keeps the text and shows up in
        // how the objects are cut.
        ASSERT_NE(page.WrittenText() + edited, written + text);
        // Kept for the failure message, which shows what the page held between edit and undo.
        const std::u16string editedContent = page.WrittenText();
        ASSERT_EQ(undo->Undo(page.analyser.get()), 1);
        EXPECT_EQ(Text(paragraph), text);
        // Comparing the objects with their bars shows that pieces cut by the edit are whole again
        // and stand in their old order, also where the page lists the lines from the bottom up.
        EXPECT_EQ(page.WrittenText(), written) << std::string(editedContent.begin(), editedContent.end());
        ASSERT_EQ(undo->Redo(page.analyser.get()), 1);
        EXPECT_EQ(Text(paragraph), edited);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, ParagraphEditUndo,
    ::testing::Values(
        UndoCase{"Typing", 1,
                 [](IPDF_Paragraph* p, IPDF_ParaUndoItem* u) {
                     // Place 4 lies before "two", so the line becomes "one and two three". Other
                     // cases share this text: 4 to 7 is "two", and 4 to 20 runs from there over
                     // the line end to the f of "five".
                     p->InsertText(4, p->GetFont(1), 12, 0, u"and ", 0, 0, 0, u);
                 }},
        UndoCase{
            "LineBreak", 1,
            [](IPDF_Paragraph* p, IPDF_ParaUndoItem* u) { p->InsertText(4, p->GetFont(1), 12, 0, u"\r", 0, 0, 0, u); }},
        UndoCase{"DeletingAcrossLines", 2, [](IPDF_Paragraph* p, IPDF_ParaUndoItem* u) { p->DeleteRange(4, 20, u); }},
        UndoCase{"Backspace", 2, [](IPDF_Paragraph* p, IPDF_ParaUndoItem* u) { p->DeleteChar(3, u); }},
        UndoCase{"Bold", 6, [](IPDF_Paragraph* p, IPDF_ParaUndoItem* u) { p->ToggleBold(4, 7, u); }},
        UndoCase{"Italic", 7, [](IPDF_Paragraph* p, IPDF_ParaUndoItem* u) { p->ToggleItalic(0, 3, u); }},
        UndoCase{"Colour", 5, [](IPDF_Paragraph* p, IPDF_ParaUndoItem* u) { p->SetTextColor(0, 3, 0x0000FF, u); }},
        UndoCase{"Size", 4, [](IPDF_Paragraph* p, IPDF_ParaUndoItem* u) { p->SetFontSize(0, 3, 16, u); }},
        UndoCase{"Underline", 8, [](IPDF_Paragraph* p, IPDF_ParaUndoItem* u) { p->ToggleUnderline(0, 3, u); }},
        UndoCase{"Split", 17, [](IPDF_Paragraph* p, IPDF_ParaUndoItem* u) { p->SplitAt(4, u); }}),
    [](const auto& info) { return info.param.name; });

// A face change over a range, undone: every character shows its old face again and the page's
// text objects are drawn in it; redone, the range shows the new face.
TEST(ParagraphUndoItems, UndoingAFaceChangeBringsTheOldFaceBack) {
    // "one two three" has places 0 to 13 and the second line starts at 14, so 8 to 18 covers
    // "three", the line end and "four".
    const struct {
        const char* range;
        int start;
        int end;
        // The new face is one the document did not use yet, as the font box adds it.
        bool added;
    } cases[] = {{"first word", 0, 3, false},
                 {"middle word", 4, 7, false},
                 {"whole first line", 0, 13, false},
                 {"across lines", 8, 18, false},
                 {"added face, middle word", 4, 7, true},
                 {"added face, across lines", 8, 18, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        AnalysedPage page(
            "BT /F1 12 Tf 20 150 Td (one two three) Tj ET BT /F1 12 Tf 20 136 Td (four five) Tj ET "
            "BT /F3 12 Tf 20 40 Td (courier) Tj ET");
        IPDF_Paragraph* paragraph = page.ParagraphStartingWith(u"one");
        IPDF_Paragraph* other = page.ParagraphStartingWith(u"courier");
        ASSERT_TRUE(paragraph && other);
        // Without an added face this is the font of the third text, already used on the page;
        // otherwise it is Times-Roman, added to the document just now.
        IPDF_Font* courier = c.added ? page.page.Document()->AddStandardFont("Times-Roman", 1) : other->GetFont(1);
        ASSERT_TRUE(courier);
        const std::u16string helvetica = paragraph->GetFont(1)->GetPsName();
        // Were both names the same, the lists of faces below could not tell old from new.
        ASSERT_NE(std::u16string(courier->GetPsName()), helvetica);
        const std::u16string content = page.WrittenText();
        // One face name for each character, asked from the place after it, hence the count from 1.
        // A place without a font gives an empty name instead of a null pointer.
        const auto faces = [&] {
            std::vector<std::u16string> names;
            for (int i = 1; i <= static_cast<int>(Text(paragraph).size()); ++i)
                names.push_back(paragraph->GetFont(i) ? paragraph->GetFont(i)->GetPsName() : u"");
            return names;
        };
        const std::vector<std::u16string> before = faces();
        UndoPtr undo(PDSDK_CreateParaUndoItem(3, 0));
        paragraph->SetFont(c.start, c.end, courier, undo.get());
        const std::vector<std::u16string> changed = faces();
        ASSERT_NE(changed, before);
        // The page shows the edit before it is undone.
        page.page.Page()->GenerateContent();
        ASSERT_EQ(undo->Undo(page.analyser.get()), 1);
        EXPECT_EQ(faces(), before);
        EXPECT_EQ(page.WrittenText(), content);
        // The paragraph's answers are not enough: the page's own text objects have to use the old
        // font again. The separate "courier" text is passed over, as it was in another face from
        // the start.
        for (const auto& object : static_cast<PageImpl*>(page.page.Page())->Model()) {
            if (const PageTextObject* text = object->AsText(); text && text->GetUnicodeText() != u"courier") {
                EXPECT_EQ(text->Font()->BaseFontName(), "Helvetica");
            }
        }
        ASSERT_EQ(undo->Redo(page.analyser.get()), 1);
        EXPECT_EQ(faces(), changed);
    }
}

TEST(ParagraphUndoItems, ReplacingTextIsUndoneAsOneStep) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (one two three) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    const std::u16string content = page.WrittenText();
    UndoPtr undo(PDSDK_CreateParaUndoItem(19, 0));
    // Places 4 to 7 hold "two". Taking it out and putting "2" in are recorded in one item, so a
    // single Undo has to reverse both.
    ASSERT_EQ(paragraph->ReplaceText(4, 7, u"2", undo.get()), 1);
    EXPECT_EQ(Text(paragraph), u"one 2 three");
    ASSERT_EQ(undo->Undo(page.analyser.get()), 1);
    EXPECT_EQ(Text(paragraph), u"one two three");
    EXPECT_EQ(page.WrittenText(), content);
}

TEST(ParagraphUndoItems, UndoOnAnotherPageDoesNothing) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (one two three) Tj ET");
    AnalysedPage other("BT /F1 12 Tf 20 150 Td (one two three) Tj ET");
    IPDF_Paragraph* paragraph = page.Paragraph(0);
    UndoPtr undo(PDSDK_CreateParaUndoItem(2, 0));
    paragraph->DeleteRange(0, 4, undo.get());
    // Both pages have the same content, so matching text is not enough for the item to accept a
    // page. It returns 0 and leaves the other paragraph alone.
    EXPECT_EQ(undo->Undo(other.analyser.get()), 0);
    EXPECT_EQ(Text(other.Paragraph(0)), u"one two three");
}

}  // namespace

namespace {

TEST(ParagraphContent, TextIsGeneratedWithoutItsClipAndThePageStaysAsItWas) {
    AnalysedPage page("q 10 10 150 150 re W n BT /F1 12 Tf 20 150 Td (Hello) Tj ET Q");
    auto* paragraph = static_cast<ParagraphImpl*>(page.Paragraph(0));
    ASSERT_TRUE(paragraph);
    // Read before generating, to show afterwards that the page's objects are the same.
    const std::u16string objects = page.WrittenText();
    const std::string content = paragraph->GenerateContent();
    EXPECT_NE(content.find("BT"), std::string::npos) << content;
    EXPECT_NE(content.find("Tf"), std::string::npos) << content;
    // The page clips the text with "re W n"; neither the rectangle nor the clip operator may turn
    // up in the paragraph's content.
    EXPECT_EQ(content.find(" re"), std::string::npos) << content;
    EXPECT_EQ(content.find(" W"), std::string::npos) << content;
    // A second call gives the same string, so generating leaves nothing behind that the next call
    // would pick up.
    EXPECT_EQ(paragraph->GenerateContent(), content);
    EXPECT_EQ(page.WrittenText(), objects);
    // A new paragraph has no text yet and gives an empty string, without even an empty BT and ET.
    IPDF_Paragraph* empty = page.analyser->CreateParagraph({20, 20}, 50, 14);
    EXPECT_EQ(static_cast<ParagraphImpl*>(empty)->GenerateContent(), "");
}

TEST(ParagraphContent, TheLastMatrixSetMapsPointsAndBoxes) {
    AnalysedPage page("BT /F1 12 Tf 20 150 Td (Hello) Tj ET");
    auto* paragraph = static_cast<ParagraphImpl*>(page.Paragraph(0));
    float plain[8], mapped[8];
    paragraph->GetBBox(plain);
    paragraph->SetMatrix(2, 0, 0, 2, 10, 20);
    // The second matrix replaces the first. Were they combined, the scale of 2 would show in the
    // box.
    paragraph->SetMatrix(1, 0, 0, 1, 5, -3);
    paragraph->GetBBox(mapped);
    for (int i = 0; i < 8; i += 2) {
        // Points are mapped through the inverse: a matrix that shifts by 5 and -3 gives x - 5 and
        // y + 3. The eight values are x and y in turn for the four corners.
        EXPECT_FLOAT_EQ(mapped[i], plain[i] - 5);
        EXPECT_FLOAT_EQ(mapped[i + 1], plain[i + 1] + 3);
    }
    float top[2], bottom[2];
    ASSERT_TRUE(paragraph->GetCaretPoints(0, top, bottom));
    const float point[2] = {top[0], (top[1] + bottom[1]) / 2};
    // The caret comes out in mapped coordinates and the hit test takes them back in, so the point
    // has to find place 0 again.
    EXPECT_EQ(paragraph->HitTestIndex(point), 0);
}

}  // namespace
