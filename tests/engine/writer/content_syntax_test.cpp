// Number, name and string text of content streams.
#include <gtest/gtest.h>

#include <limits>

#include "pdf-extensions/content_syntax.h"

using namespace pdsdk;

TEST(ContentSyntax, Numbers) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {1.0, "1"},
        {0.5, "0.5"},
        {1234.5678, "1234.57"},
        {123456.7, "123457"},
        {0.05, "0.05"},
        {0.333333f, "0.333333"},
        {100000.4, "100000"},
        {0.99999994f, "1"},
        {-0.25, "-0.25"},
        {1e-7, "0"},
        {-1e-7, "0"},
        {612, "612"},
        {-36.5, "-36.5"},
        {0.001, "0.001"},
        {1e20, "1000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& [value, expected] : cases) {
        std::string text;
        AppendNumber(text, value);
        EXPECT_EQ(text, expected) << value;
    }
}

TEST(ContentSyntax, NamesAndStrings) {
    std::string name;
    AppendNameText(name, "A b#(c)/\xe4");
    EXPECT_EQ(name, "A#20b#23#28c#29#2F#E4");

    std::string literal;
    AppendLiteralString(literal, std::string("a(b)\\c\nd\re\0f", 12));
    EXPECT_EQ(literal, std::string("(a\\(b\\)\\\\c\\nd\\re\0f)", 19));

    std::string hex;
    AppendHexString(hex, "\x01\xab");
    EXPECT_EQ(hex, "<01AB>");
}

// A matrix's scaling and turning entries keep the digits of its largest one, so a matrix that
// scales by 2e-4 is written whole, while what float arithmetic leaves beside an entry of 1
// reads as 0.
TEST(ContentSyntax, Matrices) {
    const std::pair<fz_matrix, const char*> cases[] = {
        {fz_make_matrix(0.5f, 0, 0, 0.5f, -5, -10), "0.5 0 0 0.5 -5 -10"},
        {fz_make_matrix(0.000173205f, 0.0001f, -0.0001f, 0.000173205f, 300.25f, 12),
         "0.000173205 0.0001 -0.0001 0.000173205 300.25 12"},
        {fz_make_matrix(0.99999994f, 5.96e-8f, -5.96e-8f, 1, 0, 0), "1 0 0 1 0 0"},
        {fz_make_matrix(1.234567e-5f, 0, 0, 1.234567e-5f, 0, 0), "0.0000123457 0 0 0.0000123457 0 0"},
        {fz_make_matrix(5000.123f, 0, 0, 5000.123f, 0, 0), "5000.12 0 0 5000.12 0 0"},
    };
    for (const auto& [m, expected] : cases) {
        std::string text;
        AppendMatrix(text, m);
        EXPECT_EQ(text, expected);
    }
}
