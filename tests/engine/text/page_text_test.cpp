// Page text on PDFs whose characters and boxes are known: text, ranges, rectangles, hit
// testing, words, runs and search in several scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "opened_page.h"
#include "unicode_text_pdf.h"

using pelcaro_test::UnicodeLine;
using pelcaro_test::UnicodeTextPdf;

namespace {

// Lines at x 72, 20 points apart from y 720, 10 points high: character i of a line spans
// x from 72 + 10 i to 82 + 10 i.
std::string Page(const std::vector<std::u16string>& lines) {
    std::vector<UnicodeLine> placed;
    float y = 720;
    for (const auto& text : lines) {
        placed.push_back(UnicodeLine{72, y, 10, text});
        y -= 20;
    }
    return UnicodeTextPdf(placed);
}

// Match indexes count characters of the whole page text, so a line break before a match adds 2 for
// its CR and LF. The first FindNext lands on the first match, not past it.
std::vector<int> FindAll(IPDF_PageText* text, const std::u16string& needle, int flags) {
    std::vector<int> found;
    if (text->FindStart(needle.c_str(), flags, 0) > 0) {
        while (text->FindNext() > 0)
            found.push_back(text->GetMatchIndex());
    }
    return found;
}

// Two lines of two letters make 2 + 2 + 2 + 2 = 8 units, since the last line gets a CR LF as well.
TEST(PageText, WholeTextIsLinesEachEndedByCrLf) {
    OpenedPage opened(Page({u"ab", u"cd"}), 0);
    IPDF_PageText* text = opened.Text();
    ASSERT_TRUE(text);
    char bytes[32] = {};
    int length = sizeof bytes;
    EXPECT_EQ(text->GetPageTextA(bytes, &length), 8);
    EXPECT_EQ(std::string(bytes), "ab\r\ncd\r\n");

    char16_t wide[8] = {};
    int three = 3;
    // With a null buffer the call gives the full length and leaves three at 3. The next call
    // depends on that: it copies 3 units, "ab" and the CR.
    EXPECT_EQ(text->GetPageTextW(nullptr, &three), 8);
    EXPECT_EQ(text->GetPageTextW(wide, &three), 3);
    EXPECT_EQ(std::u16string(wide), u"ab\r");
    EXPECT_EQ(three, 3);
    EXPECT_EQ(text->CountChars(), 8);  // the positions of the whole text are character indexes

    // The whole text does not need Load.
    IPDF_PageText* fresh = opened.Page()->CreatePageText();
    // Without Load the per-character calls see an empty page: the count is 0 and a range is an
    // empty string, not null.
    EXPECT_EQ(fresh->IsLoaded(), 0);
    EXPECT_EQ(fresh->GetPageTextW(nullptr, nullptr), 8);
    EXPECT_EQ(fresh->CountChars(), 0);
    EXPECT_EQ(std::u16string(fresh->GetRangeText(0, 1)), u"");
    fresh->Release();
}

// Both ends are included, so 5 to 10 is six characters; -4 is pulled up to 0, which gives indexes
// 0 to 2.
TEST(PageText, RangesTakeTheirEndsInEitherOrder) {
    OpenedPage opened(Page({u"0123456789abcdef"}), 0);
    IPDF_PageText* text = opened.Text();
    EXPECT_EQ(std::u16string(text->GetRangeText(10, 5)), u"56789a");
    EXPECT_EQ(std::u16string(text->GetRangeText(5, 10)), u"56789a");
    EXPECT_STREQ(text->GetRangeTextUtf8(-4, 2), "012");
    // CountRects sets the range that GetRect reads, so it has to come first. Characters 5 to 10
    // span 72 + 50 = 122 to 72 + 110 = 182 on one line, hence a single rectangle.
    EXPECT_EQ(text->CountRects(10, 5), 1);
    PageRect rect{};
    EXPECT_EQ(text->GetRect(0, &rect), 1);
    EXPECT_NEAR(rect.left, 122, 0.01);
    EXPECT_NEAR(rect.right, 182, 0.01);
    EXPECT_LT(rect.bottom, 720);
    EXPECT_GT(rect.top, 725);
    EXPECT_EQ(text->GetRect(1, &rect), 0);
}

// The indexes are a 0, b 1, CR 2, LF 3, c 4 and d 5.
TEST(PageText, CharactersBoxesAndHitTesting) {
    OpenedPage opened(Page({u"ab", u"cd"}), 0);
    IPDF_PageText* text = opened.Text();
    FloatPoint topLeft{}, bottomRight{};
    ASSERT_EQ(text->GetCharBox(1, &topLeft, &bottomRight), 1);
    EXPECT_NEAR(topLeft.x, 82, 0.01);
    EXPECT_NEAR(bottomRight.x, 92, 0.01);
    EXPECT_GT(topLeft.y, bottomRight.y);
    EXPECT_EQ(text->GetCharBox(2, &topLeft, &bottomRight), 0);  // the generated CR

    // x 85 lies in b, which spans 82 to 92. x 69 is 3 points left of a, so a tolerance of 4
    // reaches it and one of 1 does not.
    EXPECT_EQ(text->GetCharIndexAtPos(85, 723, 0, 0), 1);
    EXPECT_EQ(text->GetCharIndexAtPos(69, 723, 4, 4), 0);
    EXPECT_LT(text->GetCharIndexAtPos(69, 723, 1, 1), 0);
    EXPECT_EQ(text->GetCharIndexAtPos(85, 703, 0, 0), 5);

    // A step of 1 or -1 goes along the text and skips CR and LF; 2 or -2 goes to the line below or
    // above, from a to c and from d to b.
    EXPECT_EQ(text->GetCharIndexByDirection(1, 1), 4);  // over the line break
    EXPECT_EQ(text->GetCharIndexByDirection(4, -1), 1);
    EXPECT_EQ(text->GetCharIndexByDirection(0, 2), 4);
    EXPECT_EQ(text->GetCharIndexByDirection(5, -2), 1);

    PageCharInfo info;
    // The 0xFF bytes make the zeros below prove that GetCharInfo clears the struct for a bad
    // index; a zeroed struct would pass even if the call wrote nothing.
    std::memset(&info, 0xFF, sizeof info);
    text->GetCharInfo(-1, &info);
    EXPECT_EQ(info.unicode, 0);
    EXPECT_EQ(info.right, 0.0f);
    EXPECT_EQ(info.flag, 0u);
    text->GetCharInfo(4, &info);
    EXPECT_EQ(info.unicode, u'c');
    EXPECT_NEAR(info.originX, 72, 0.01);
    EXPECT_NEAR(info.originY, 700, 0.01);
    EXPECT_NEAR(info.fontSize, 10, 0.01);
    EXPECT_EQ(info.flag, kPageCharNormal);
    text->GetCharInfo(3, &info);
    EXPECT_EQ(info.unicode, u'\n');
    EXPECT_EQ(info.flag, kPageCharGenerated);

    // PageRect lists left, bottom, right, top. The break between two lines taken is part of the
    // text, the one after the last line is not.
    const PageRect firstLine{70, 715, 200, 735};
    EXPECT_EQ(std::u16string(text->GetTextInRect(&firstLine)), u"ab");
    const PageRect both{70, 690, 200, 735};
    EXPECT_STREQ(text->GetTextInRectUtf8(&both), "ab\r\ncd");
}

// Both pages read as the same five characters, so it is the flag of index 2 that tells the two
// kinds of space apart, and only after LoadMarkingInventedSpaces.
TEST(PageText, SpacesPutInGapsAreToldFromDrawnOnes) {
    // Glyphs are 1 em (10 points) wide: "cd" at 97 leaves half an em after "ab".
    struct Case {
        const char* name;
        std::vector<UnicodeLine> lines;
        uint32_t spaceFlag;
    };
    const Case cases[] = {
        {"drawn space", {{72, 720, 10, u"ab cd"}}, kPageCharNormal},
        {"gap between two runs", {{72, 720, 10, u"ab"}, {97, 720, 10, u"cd"}}, kPageCharInvented},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedPage opened(UnicodeTextPdf(c.lines), 0);
        IPDF_PageText* text = opened.Text();
        ASSERT_TRUE(text);
        ASSERT_EQ(std::u16string(text->GetRangeText(0, 4)), u"ab cd");
        PageCharInfo info{};
        text->GetCharInfo(2, &info);
        EXPECT_EQ(info.flag, kPageCharNormal);  // Load tells no spaces apart
        ASSERT_EQ(text->LoadMarkingInventedSpaces(), 1);
        EXPECT_EQ(std::u16string(text->GetRangeText(0, 4)), u"ab cd");
        text->GetCharInfo(2, &info);
        EXPECT_EQ(info.unicode, u' ');
        EXPECT_EQ(info.flag, c.spaceFlag);
        text->GetCharInfo(3, &info);
        EXPECT_EQ(info.flag, kPageCharNormal);
    }
}

struct AroundCase {
    std::u16string page;
    int index;
    int reach;
    std::u16string expected;
};

// Reach counts on both sides of the index: 5 with reach 2 takes 3 to 7. In "one, two. three" index
// 6 is the w, and the comma at 3 and the full stop at 8 leave 4 to 7, leading space included. CR
// and LF are not separators, so text that meets none before the end includes them.
TEST(PageText, TextAroundStopsAtSeparators) {
    const AroundCase cases[] = {
        {u"abcdefghij", 0, 5, u"abcdef"},
        {u"abcdefghij", 5, 2, u"defgh"},
        {u"one, two. three", 6, 30, u" two"},
        {u"one, two. three", 3, 30, u" two"},               // a separator at the index starts after it
        {u"abcdef", 2, 0, u"cd"},                           // reach 0 still takes one character forward
        {u"Καλημέρα κόσμε", 4, 30, u"Καλημέρα κόσμε\r\n"},  // Greek letters do not cut the text
        {u"Привет, мир", 2, 30, u"Привет"},
        {u"中文。日本語", 4, 30, u"日本語\r\n"},
    };
    for (const AroundCase& c : cases) {
        OpenedPage opened(Page({c.page}), 0);
        EXPECT_EQ(std::u16string(opened.Text()->GetTextAround(c.index, c.reach)), c.expected) << "index " << c.index;
    }
}

struct RunCase {
    std::u16string page;
    int index;
    std::u16string expected;
    int start;
};

// A separator between two digits does not end a run: index 7 of the second case is the comma
// inside 1,000. Between letters it does, and asking at the separator itself gives a run of that
// one character.
TEST(PageText, SentenceRunsEndAtSeparatorsNotAtScripts) {
    const RunCase cases[] = {
        {u"3.14 and more. Next", 2, u"3.14 and more", 0},
        {u"Costs 1,000 each, or less", 7, u"Costs 1,000 each", 0},
        {u"你好世界。再见", 1, u"你好世界", 0},
        {u"First. Καλημέρα κόσμε, γεια", 9, u" Καλημέρα κόσμε", 6},
        {u"Zażółć gęślą jaźń. Dalej", 3, u"Zażółć gęślą jaźń", 0},
        {u"a.b", 1, u".", 1},
    };
    for (const RunCase& c : cases) {
        OpenedPage opened(Page({c.page}), 0);
        int start = -1, end = -1;
        const char16_t* run = opened.Text()->GetSentenceAt(c.index, &start, &end);
        ASSERT_TRUE(run);
        EXPECT_EQ(std::u16string(run), c.expected);
        EXPECT_EQ(start, c.start);
        // end is the index of the last character, not one past it: 13 characters from 0 give 12.
        EXPECT_EQ(end, c.start + static_cast<int>(c.expected.size()) - 1);
    }
    OpenedPage opened(Page({u"abc"}), 0);
    EXPECT_EQ(opened.Text()->GetSentenceAt(99, nullptr, nullptr), nullptr);
}

// A break is the index just outside the word. The Greek word fills 0 to 7, so the answers are -1,
// the place before the text, and 8; the second Russian word fills 11 to 17 and gives 10 and 18.
TEST(PageText, WordBreaksKeepLettersOfEveryAlphabetTogether) {
    OpenedPage opened(Page({u"Ελληνικά и русский 中文"}), 0);
    IPDF_PageText* text = opened.Text();
    EXPECT_EQ(text->GetWordBreak(3, -1), -1);
    EXPECT_EQ(text->GetWordBreak(3, 1), 8);
    EXPECT_EQ(text->GetWordBreak(13, -1), 10);
    EXPECT_EQ(text->GetWordBreak(13, 1), 18);
    EXPECT_EQ(text->GetWordBreak(19, -1), 18);  // an ideograph is a word by itself
    EXPECT_EQ(text->GetWordBreak(19, 1), 20);
}

struct FindCase {
    std::vector<std::u16string> lines;
    std::u16string needle;
    int flags;
    std::vector<int> expected;
};

// Whole-word search drops 16, inside sword, and 21, the start of wordy. A space in the needle
// matches a line break. After a match the search goes on behind it, so "aaaa" gives 0 and 2 but
// not 1.
TEST(PageText, SearchHonoursCaseAndWholeWords) {
    const std::u16string words = u"Word word WORD sword wordy";
    const FindCase cases[] = {
        {{words}, u"word", 0, {0, 5, 10, 16, 21}},
        {{words}, u"word", kFindMatchCase, {5, 16, 21}},
        {{words}, u"word", kFindWholeWord, {0, 5, 10}},
        {{words}, u"word", kFindMatchCase | kFindWholeWord, {5}},
        {{words}, u"", 0, {}},
        {{u"Λόγος λόγος"}, u"λόγος", 0, {0, 6}},
        {{u"Слово словом"}, u"слово", kFindWholeWord, {0}},
        {{u"Слово словом"}, u"СЛОВО", 0, {0, 6}},
        {{u"中文字符中文"}, u"中文", kFindWholeWord, {0, 4}},
        {{u"say hello", u"world again"}, u"hello world", 0, {4}},
        {{u"aaaa"}, u"aa", 0, {0, 2}},
    };
    for (const FindCase& c : cases) {
        OpenedPage opened(Page(c.lines), 0);
        EXPECT_EQ(FindAll(opened.Text(), c.needle, c.flags), c.expected);
    }
}

// The first line fills 0 to 10 and its break 11 and 12, so the second starts at 13 and its "one"
// at 17.
TEST(PageText, SearchStepsBothWaysWithRectanglesPerLine) {
    OpenedPage opened(Page({u"one two one", u"two one"}), 0);
    IPDF_PageText* text = opened.Text();
    // A start of -1 stands at the end of the text: nothing lies ahead, and the failed FindNext
    // must not spoil the FindPrev after it.
    ASSERT_EQ(text->FindStart(u"one", 0, -1), 1);
    EXPECT_EQ(text->FindNext(), 0);
    ASSERT_EQ(text->FindPrev(), 1);
    EXPECT_EQ(text->GetMatchIndex(), 17);
    ASSERT_EQ(text->FindPrev(), 1);
    EXPECT_EQ(text->GetMatchIndex(), 8);
    EXPECT_EQ(text->GetMatchLength(), 3);
    ASSERT_EQ(text->CountMatchRects(), 1);
    PageRect rect{1, 2, 3, 4};
    text->GetMatchRect(0, &rect);
    EXPECT_NEAR(rect.left, 152, 0.01);
    EXPECT_NEAR(rect.right, 182, 0.01);
    const PageRect before = rect;
    // A rectangle index out of range must leave the caller's struct as it was.
    text->GetMatchRect(1, &rect);
    EXPECT_EQ(std::memcmp(&rect, &before, sizeof rect), 0);

    // A start inside a match misses it: from 1 the first hit is 8, and from 18, inside the last
    // "one", there is none.
    ASSERT_EQ(text->FindStart(u"one", 0, 1), 1);
    ASSERT_EQ(text->FindNext(), 1);
    EXPECT_EQ(text->GetMatchIndex(), 8);
    EXPECT_EQ(text->FindStart(u"one", 0, 18), 0);

    ASSERT_EQ(text->FindStart(u"one two", 0, 0), 1);
    ASSERT_EQ(text->FindNext(), 1);
    ASSERT_EQ(text->FindNext(), 1);
    EXPECT_EQ(text->GetMatchIndex(), 8);
    EXPECT_EQ(text->CountMatchRects(), 2);  // the match runs over the line break
}

}  // namespace
