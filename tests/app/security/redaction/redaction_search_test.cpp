// The number and address patterns of search and redact over a page's text: what each kind
// finds, and that a number is never cut out of a longer run of digits.
#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>

#include "security/redaction/RedactSearch.h"

namespace {

struct FindCase {
    const char* name;
    RedactSearchKind kind;
    const char* text;
    QStringList finds;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class RedactSearchPatterns : public testing::TestWithParam<FindCase> {};

TEST_P(RedactSearchPatterns, FindExactlyTheseRuns) {
    const FindCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    QStringList found;
    for (const TextSpan& span : FindRedactSpans(c.kind, text, QString())) {
        EXPECT_EQ(text.mid(span.start, span.length), span.text) << "positions are the text's own";
        found << span.text;
    }
    EXPECT_EQ(found, c.finds);
}

using K = RedactSearchKind;

INSTANTIATE_TEST_SUITE_P(
    Kinds, RedactSearchPatterns,
    testing::Values(
        FindCase{"id_alone", K::IdCard, "ID 110101199003074514 issued", {"110101199003074514"}},
        FindCase{"id_ending_in_x", K::IdCard, "no. 11010119900307451X, 11010119900307451x.",
                 {"11010119900307451X", "11010119900307451x"}},
        FindCase{"id_inside_twenty_digits", K::IdCard, "run 11010119900307451412 end", {}},
        FindCase{"mobile_spaced_and_hyphened", K::Mobile, "call 138 1234 5678 or 139-8765-4321 now",
                 {"138 1234 5678", "139-8765-4321"}},
        FindCase{"mobile_plain", K::Mobile, "tel:13912345678", {"13912345678"}},
        FindCase{"mobile_second_digit_two", K::Mobile, "tel 12912345678", {}},
        FindCase{"mobile_inside_longer_run", K::Mobile, "1391234567890", {}},
        FindCase{"card_sixteen_grouped", K::BankCard, "card 6222 0212 3456 7890 ok", {"6222 0212 3456 7890"}},
        FindCase{"card_nineteen_grouped", K::BankCard, "card 6222-0212-3456-7890-123 ok", {"6222-0212-3456-7890-123"}},
        FindCase{"card_nineteen_plain", K::BankCard, "card 6222021234567890123 ok", {"6222021234567890123"}},
        FindCase{"card_six_four_nine", K::BankCard, "card 622202 1234 567890123 ok", {"622202 1234 567890123"}},
        FindCase{"card_then_year", K::BankCard, "4111 1111 1111 1111 2024", {"4111 1111 1111 1111"}},
        FindCase{"card_twelve_digits", K::BankCard, "ref 4111 1111 1111", {}},
        FindCase{"card_twenty_digits", K::BankCard, "ref 41111111111111111111", {}},
        FindCase{"card_wrong_first_digit", K::BankCard, "ref 1111 1111 1111 1111", {}},
        FindCase{"email", K::Email, "Write to Jane.Doe+x@mail.example.com today", {"Jane.Doe+x@mail.example.com"}},
        FindCase{"email_inside_word", K::Email, "xx:a@b.cn", {"a@b.cn"}}),
    [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST(RedactSearchLiteral, FindsEveryCopyWithoutRegardToCase) {
    const QString text = QStringLiteral("Secret plan. SECRET! secretly");
    std::vector<int> starts;
    for (const TextSpan& span : FindRedactSpans(RedactSearchKind::Literal, text, QStringLiteral("secret")))
        starts.push_back(span.start);
    EXPECT_EQ(starts, (std::vector<int>{0, 13, 21}));
    EXPECT_TRUE(FindRedactSpans(RedactSearchKind::Literal, text, QString()).empty());
}

TEST(RedactSearchDigits, CheckTheDigitsOfEachKind) {
    EXPECT_TRUE(ValidateRedactMatch(RedactSearchKind::IdCard, QStringLiteral("11010119900307451X")));
    EXPECT_FALSE(ValidateRedactMatch(RedactSearchKind::IdCard, QStringLiteral("1101011990030745")));
    EXPECT_TRUE(ValidateRedactMatch(RedactSearchKind::Mobile, QStringLiteral("139 1234 5678")));
    EXPECT_FALSE(ValidateRedactMatch(RedactSearchKind::Mobile, QStringLiteral("129 1234 5678")));
    EXPECT_TRUE(ValidateRedactMatch(RedactSearchKind::BankCard, QStringLiteral("5222-0212-3456-7890-123")));
    EXPECT_FALSE(ValidateRedactMatch(RedactSearchKind::BankCard, QStringLiteral("5222 0212 3456 7890 1234")));
    EXPECT_TRUE(ValidateRedactMatch(RedactSearchKind::Email, QStringLiteral("anything")));
}

}  // namespace
