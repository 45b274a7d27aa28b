// The answer cut back into paragraphs and lines, the popup's line split and the growth rule
// of translated lines.
#include <gtest/gtest.h>

#include <QStringList>

#include "translate-compare/translate/InPlaceTranslation.h"
#include "translate-compare/translate/ParagraphMarkup.h"

namespace {

using namespace translate;

// Turns the result into the type of the expected values, so that one EXPECT_EQ compares length,
// order and text.
QStringList List(const std::vector<QString>& lines) { return QStringList(lines.begin(), lines.end()); }

// An empty optional means that the paragraph's marker is absent, while an empty string means that
// it is there with nothing behind it. The in-place tests show the source text kept in both cases.
TEST(ParagraphMarkup, ExtractParagraphTextEndsAtTheNextMarkerOfAnyNumber) {
    struct Case {
        const char* answer;
        int index;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"[P_0]a[P_1]b[P_2]c", 1, QStringLiteral("b")},
        {"[P_0]a[P_1]b[P_2]c", 2, QStringLiteral("c")},
        {"[P_0]a[P_1]b[P_3]c", 1, QStringLiteral("b")},  // a skipped number never joins its text
        {"[P_0]a[P_10]ten[P_1]one", 1, QStringLiteral("one")},
        {"[P_10]ten[P_11]eleven", 1, std::nullopt},  // "[P_1]" is no part of "[P_10]"
        {"[P_0]a[P_2]c", 1, std::nullopt},
        {"[P_0][P_1]b", 0, QString()},
        {"no markers", 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractParagraphText(QString::fromLatin1(c.answer), c.index), c.text) << c.answer << " #" << c.index;
}

TEST(ParagraphMarkup, TranslatedTextSplitsIntoLinesWithoutAnyMarker) {
    struct Case {
        const char* text;
        bool severalLines;
        QStringList lines;
    };
    // With severalLines, each line marker cuts, an empty line in the middle is kept and a marker
    // at the end adds no line. A text that begins with the marker gives no lines. Without
    // severalLines, the line marker becomes one space and the other markers disappear, so
    // "b[P_3]c" gives "bc".
    const Case cases[] = {
        {"Ligne un[R_T_N]Ligne deux", true, {"Ligne un", "Ligne deux"}},
        {"Un[R_T_N][NL][R_T_N]Trois", true, {"Un", "", "Trois"}},
        {"Un[R_T_N][R_T_N]Trois", true, {"Un", "", "Trois"}},
        {"Un[R_T_N]", true, {"Un"}},
        {"[R_T_N]Deux", true, {}},
        {"Un seul", true, {"Un seul"}},
        {"Un[R_T_N]deux", false, {"Un deux"}},
        {"b[P_3]c", false, {"bc"}},
        {"a[P_]b", false, {"ab"}},
        {"", false, {}},
        {"  ", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(List(SplitTranslatedLines(QString::fromLatin1(c.text), c.severalLines)), c.lines) << c.text;
}

// A line feed at the very start does not cut and stays in the first element, whereas one at the
// end leaves an empty last element. Only the feed is removed, so a carriage return before it
// remains.
TEST(ParagraphMarkup, SplitTextLinesKeepsEveryLineFeedsElements) {
    struct Case {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {"A\n\nB", {"A", "", "B"}}, {"A\n", {"A", ""}}, {"\nA", {"\nA"}}, {"AB", {"AB"}}, {"A\r\nB", {"A\r", "B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(List(SplitTextLines(c.text)), c.lines) << c.text.toStdString();
}

TEST(LineShiftRule, GrowthAboveFivePointsPushesLaterLinesDownAndShrinkingPullsThemUp) {
    struct Case {
        std::vector<float> growth;  // of the lines written so far
        float offset;               // of the next line
    };
    // A negative offset moves down. Each growth is judged alone and must exceed 5: 3 and 4 are
    // both ignored although they make 7. Shrinking counts at any size, so 8 and then -3 give -8 +
    // 3 = -5.
    const Case cases[] = {
        {{}, 0},       {{8}, -8}, {{5}, 0},      {{3, 4}, 0},  // small growths are not summed
        {{8, 8}, -16}, {{-2}, 2}, {{8, -3}, -5},
    };
    for (const Case& c : cases) {
        // A new object for each case, because the offset builds up over the calls to Add.
        LineShift shift;
        for (float g : c.growth)
            shift.Add(g);
        EXPECT_FLOAT_EQ(shift.Offset(), c.offset);
    }
}

// The keys are the ones requests use: 6 is sent as "zh-CN", 32 as "ja" and 13 as "fr".
TEST(TranslationFaces, EachLanguageHasAFaceForItsScript) {
    EXPECT_EQ(TranslationFaceFor(6).faceName, QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(TranslationFaceFor(6).charset, 134);
    EXPECT_EQ(TranslationFaceFor(32).faceName, QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(TranslationFaceFor(26).charset, 204);
    EXPECT_EQ(TranslationFaceFor(13).faceName, QStringLiteral("Noto Sans"));
    EXPECT_EQ(TranslationFaceFor(13).charset, 0);
}

}  // namespace
