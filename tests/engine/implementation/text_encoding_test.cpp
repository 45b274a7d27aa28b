// Reading the engine's UTF-16 text as code points.
#include <gtest/gtest.h>

#include <string>

#include "core/text_encoding.h"

using pdsdk::CodePointsOf;

// A pair joins as 0x10000 + (high - 0xD800) * 0x400 + (low - 0xDC00), so D83D DE00 gives 0x10000 +
// 0xF400 + 0x200 = 0x1F600. A surrogate without its partner comes through with its own value.
TEST(CodePointsOf, JoinsSurrogatePairsAndKeepsLoneSurrogates) {
    const struct {
        const char* name;
        std::u16string text;
        std::u32string points;
    } cases[] = {
        {"plain text", u"Ab\u00E9", U"Ab\u00E9"},
        {"a pair", u"a\xD83D\xDE00z", U"a\U0001F600z"},
        {"two pairs in a row", u"\xD83D\xDE00\xD800\xDC00", U"\U0001F600\U00010000"},
        {"the last pair of the plane", u"\xDBFF\xDFFF", U"\U0010FFFF"},
        {"a high surrogate at the end", u"a\xD83D", std::u32string{U'a', 0xD83D}},
        {"a high surrogate before a letter", u"\xD83Dz", std::u32string{0xD83D, U'z'}},
        {"a low surrogate alone", u"\xDE00\xD83D", std::u32string{0xDE00, 0xD83D}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePointsOf(c.text.c_str()), c.points) << c.name;
    // A null pointer reads as an empty text.
    EXPECT_TRUE(CodePointsOf(nullptr).empty());
}
