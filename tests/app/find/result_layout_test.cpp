// The cards' line breaks and marked words, and the rectangle a click on a hit shows.
#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "view/find/ResultLayout.h"

namespace {

// Every character is 10 pixels wide.
int TenEach(std::u16string_view text) { return static_cast<int>(text.size()) * 10; }

std::vector<std::u16string> LineTexts(const std::u16string& text, const std::vector<ResultLine>& lines) {
    std::vector<std::u16string> texts;
    for (const ResultLine& line : lines)
        texts.push_back(text.substr(static_cast<size_t>(line.first), static_cast<size_t>(line.last - line.first + 1)));
    return texts;
}

struct WrapCase {
    std::u16string text;
    int width;
    std::vector<std::u16string> lines;
};

TEST(ResultLayout, LinesBreakAtTheLastSpaceOrPunctuationBeforeTheWidth) {
    const WrapCase cases[] = {
        {u"short text", 100, {u"short text"}},
        {u"one two three four", 100, {u"one two ", u"three ", u"four"}},
        {u"alpha,beta.gamma", 80, {u"alpha,", u"beta.", u"gamma"}},
        // A word longer than the width is cut just before the width is reached.
        {u"abcdefghijklmno", 50, {u"abcd", u"efgh", u"ijkl", u"mno"}},
        // Full-width punctuation breaks too.
        {u"\u4e00\u4e8c\uff0c\u4e09\u56db\u4e94", 50, {u"\u4e00\u4e8c\uff0c", u"\u4e09\u56db\u4e94"}},
    };
    for (const WrapCase& c : cases)
        EXPECT_EQ(LineTexts(c.text, WrapResultText(c.text, u"", c.width, TenEach)), c.lines)
            << QString::fromStdU16String(c.text).toStdString();
}

TEST(ResultLayout, EveryOccurrenceIsMarkedAndSplitAcrossLines) {
    const std::u16string text = u"Text and TEXT, context";
    const std::vector<ResultLine> one = WrapResultText(text, u"text", 1000, TenEach);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].highlights, (std::vector<std::pair<int, int>>{{0, 3}, {9, 12}, {18, 21}}));

    // "abcdefgh" cut into "abcd" and "efgh": a hit over "cdef" is marked on both lines.
    const std::vector<ResultLine> split = WrapResultText(u"abcdefgh", u"cdef", 50, TenEach);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].highlights, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(split[1].highlights, (std::vector<std::pair<int, int>>{{4, 5}}));
}

TEST(ResultLayout, AClickShowsTheFirstLineOfTheHit) {
    // Two pieces on one line, then the rest on the line below.
    const std::vector<PageRect> rects = {{100, 700, 150, 712}, {150, 700, 180, 712}, {72, 686, 120, 698}};
    const FloatRect shown = FirstLineOfHit(rects);
    EXPECT_FLOAT_EQ(shown.left, 100);
    EXPECT_FLOAT_EQ(shown.right, 180);
    EXPECT_FLOAT_EQ(shown.bottom, 700);
    EXPECT_FLOAT_EQ(shown.top, 712);
    const FloatRect single = FirstLineOfHit({rects[2]});
    EXPECT_FLOAT_EQ(single.left, 72);
    EXPECT_FLOAT_EQ(single.right, 120);
}

}  // namespace
