// The values the page-mark dialogs show and hand on: units, percents, the Bates token and
// the kind of a source file.
#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>

#include "page-design/BatesToken.h"
#include "page-design/DesignerValues.h"
#include "base/values/MeasureUnits.h"
#include "page-design/SourceFileKind.h"
#include "support/test_env.h"

namespace {

using namespace measure_units;

// Known lengths in each unit, and every pair converting there and back without drift (the
// pair Percent to Picas once went through 0.166 and came back 0.4 % off).
TEST(MeasureUnitsTest, KnownLengthsAndExactInverses) {
    const struct {
        float value;
        int from;
        int to;
        float expected;
    } cases[] = {
        {1, kInches, kCentimeters, 2.54f},
        {2.54f, kCentimeters, kInches, 1},
        {1, kInches, kPoints, 72},
        {150, kPoints, kPercent, 1.5f},
        {1.5f, kPercent, kPoints, 150},
        {1, kPercent, kPicas, 100.0f / 12},
        {6, kPicas, kInches, 1},
        {10, kMillimeters, kCentimeters, 1},
        {5, 12345, kInches, 5},
        {5, kInches, 12345, 5},
        {7, kPoints, kPoints, 7},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ConvertMeasureUnit(c.value, c.to, c.from), c.expected, 1e-4) << c.from << " -> " << c.to;
    for (const int from : kListed) {
        for (const int to : kListed) {
            const float there = ConvertMeasureUnit(3.25f, to, from);
            EXPECT_NEAR(ConvertMeasureUnit(there, from, to), 3.25f, 1e-5) << from << " <-> " << to;
        }
    }
}

// Fractions show as the nearest whole percent; colours swap red and blue between the kit and
// the designer.
TEST(DesignerValuesTest, PercentsRoundAndColoursSwap) {
    const struct {
        float fraction;
        int percent;
    } percents[] = {{0.29f, 29}, {0.57f, 57}, {1.0f, 100}, {0.0f, 0}, {0.006f, 1}, {0.994f, 99}};
    for (const auto& c : percents)
        EXPECT_EQ(PercentOf(c.fraction), c.percent) << c.fraction;
    EXPECT_EQ(ColorRefOfArgb(0xFF112233u), 0x00332211u);
    EXPECT_EQ(ArgbOfColorRef(0x00332211u), 0xFF112233u);
}

// The Start At text gives the digits and the start; the token keeps every field, so a prefix
// without a suffix reads back as written.
TEST(BatesTokenTest, NumbersAndTokensReadBackAsWritten) {
    const struct {
        const char* start;
        const char* prefix;
        const char* suffix;
        int digits;
        long long value;
        const char* token;
        const char* shown;
    } cases[] = {
        {"000123", "X-", "-Y", 6, 123, "<<Bates Number#6#123#X-#-Y>>", "000123"},
        {"000123", "ABC-", "", 6, 123, "<<Bates Number#6#123#ABC-#>>", "000123"},
        {"7", "", "", 4, 7, "<<Bates Number#4#7##>>", "0007"},
        {"12", "", "", 4, 12, "<<Bates Number#4#12##>>", "0012"},
        {"abc", "", "", 4, 0, "<<Bates Number#4#0##>>", "0000"},
        {"5000000000", "", "-Z", 10, 5000000000LL, "<<Bates Number#10#5000000000##-Z>>", "5000000000"},
    };
    for (const auto& c : cases) {
        const BatesNumber number =
            BatesNumberOf(QString::fromLatin1(c.start), QString::fromLatin1(c.prefix), QString::fromLatin1(c.suffix));
        EXPECT_EQ(number.digits, c.digits) << c.start;
        EXPECT_EQ(number.start, c.value) << c.start;
        EXPECT_EQ(BuildBatesToken(number), QString::fromLatin1(c.token));
        EXPECT_EQ(BatesStartText(number), QString::fromLatin1(c.shown));
        BatesNumber parsed;
        ASSERT_TRUE(ParseBatesToken(QStringLiteral("Doc ") + BuildBatesToken(number), parsed)) << c.token;
        EXPECT_EQ(parsed.digits, number.digits);
        EXPECT_EQ(parsed.start, number.start);
        EXPECT_EQ(parsed.prefix, number.prefix) << c.token;
        EXPECT_EQ(parsed.suffix, number.suffix) << c.token;
    }
    BatesNumber none;
    EXPECT_FALSE(ParseBatesToken(QStringLiteral("<<Page 1 of n>>"), none));
}

// A "#" splits the token's fields and ">>" ends it: such a prefix or suffix is refused.
TEST(BatesTokenTest, SeparatorsInPrefixOrSuffixAreRefused) {
    const struct {
        const char* prefix;
        const char* suffix;
        bool valid;
    } cases[] = {{"X-", "-Y", true}, {"", "", true},     {"A#B", "", false}, {"", "#", false},
                 {">>", "", false},  {"", "a>>", false}, {"", "a>", false},  {"<<", "", true}};
    for (const auto& c : cases)
        EXPECT_EQ(AreBatesFieldsValid(QString::fromLatin1(c.prefix), QString::fromLatin1(c.suffix)), c.valid)
            << c.prefix << " / " << c.suffix;
}

// One rule tells a PDF source: a ".pdf" ending in any case, or the PDF header.
TEST(SourceFileKindTest, PdfByEndingOrHeader) {
    const std::filesystem::path folder = pelcaro_test::NewTempFolder("sources");
    const struct {
        const char* name;
        const char* bytes;
        bool pdf;
    } cases[] = {{"a.pdf", "x", true},          {"b.PDF", "x", true},        {"c.Pdf", "x", true},
                 {"d.bin", "%PDF-1.7\n", true}, {"e.png", "\x89PNG", false}, {"f", "", false}};
    for (const auto& c : cases) {
        const std::filesystem::path path = folder / c.name;
        pelcaro_test::WriteFile(path, c.bytes);
        EXPECT_EQ(IsPdfSourceFile(QString::fromStdString(path.string())), c.pdf) << c.name;
    }
}

}  // namespace
