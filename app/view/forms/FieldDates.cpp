/*
 * Converts between dates and the text of form fields, with the field's format as the guide in both
 * directions. For writing, FormatFieldDate walks the format and replaces each run of a part letter
 * through FormatPart. For reading, the format gives only the order of the parts (PartOrder), while
 * Tokens picks the first three numbers or month names out of the text; ParseFieldDate pairs the
 * two by position and checks the ranges. Nothing here fails: what cannot be read falls back to the
 * date passed in as today.
 */
#include "view/forms/FieldDates.h"

#include <array>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr std::array<std::u16string_view, 12> kMonthNames = {u"January",   u"February", u"March",    u"April",
                                                             u"May",       u"June",     u"July",     u"August",
                                                             u"September", u"October",  u"November", u"December"};
constexpr size_t kShortNameLength = 3;
constexpr size_t kPartCount = 3;
constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

enum class Part { Year, Month, Day };

// Lower case letters alone name a part; an 'M' or 'Y' in a format is copied like a separator.
std::optional<Part> PartOf(char16_t letter) {
    switch (letter) {
    case u'y': return Part::Year;
    case u'm': return Part::Month;
    case u'd': return Part::Day;
    default: return std::nullopt;
    }
}

// The number with at least `digits` digits, zeros in front.
std::u16string Number(int value, int digits) {
    // Long enough for a 32-bit int, which takes at most 11 characters; the widths asked for here
    // go up to 4.
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string MonthName(int month, bool full) {
    // The check keeps the index below inside the table: a month of 0 is written as "0" instead of
    // reading before the first name.
    if (month < 1 || month > 12)
        return Number(month, 1);
    const std::u16string_view name = kMonthNames[static_cast<size_t>(month - 1)];
    return std::u16string(full ? name : name.substr(0, kShortNameLength));
}

std::u16string FormatPart(Part part, size_t run, const FieldDate& date) {
    switch (part) {
    case Part::Year:
        if (run >= 4)
            return Number(date.year, 4);
        // For 2005 a run of two gives "05", a run of one or three gives "5".
        return Number(date.year % 100, run == 2 ? 2 : 1);
    case Part::Month:
        if (run >= 4)
            return MonthName(date.month, true);
        if (run == 3)
            return MonthName(date.month, false);
        return Number(date.month, run == 2 ? 2 : 1);
    case Part::Day: return Number(date.day, run >= 2 ? 2 : 1);
    }
    return {};
}

// The parts of the format in the order they appear, each run of equal letters once.
std::vector<Part> PartOrder(const std::u16string& format) {
    std::vector<Part> order;
    for (size_t i = 0; i < format.size() && order.size() < kPartCount;) {
        const std::optional<Part> part = PartOf(format[i]);
        size_t end = i + 1;
        while (end < format.size() && format[end] == format[i])
            ++end;
        if (part)
            order.push_back(*part);
        i = end;
    }
    // Positions no run covers keep the order year, month, day.
    constexpr std::array<Part, kPartCount> kDefaultOrder = {Part::Year, Part::Month, Part::Day};
    // The loop above stops at three parts and this one fills up to three, so ParseFieldDate can
    // index the result without a check.
    for (size_t position = order.size(); position < kPartCount; ++position)
        order.push_back(kDefaultOrder[position]);
    return order;
}

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The month a word names: its full name or a prefix of it at least three letters long.
std::optional<int> MonthOfWord(std::u16string_view word) {
    // Three letters are enough to tell all twelve names apart ("Mar" and "May", "Jun" and "Jul");
    // "Sept" gives 9, and "Ma" is no month.
    if (word.size() < kShortNameLength)
        return std::nullopt;
    for (size_t month = 0; month < kMonthNames.size(); ++month) {
        const std::u16string_view name = kMonthNames[month];
        if (word.size() > name.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < word.size() && same; ++i)
            same = Lower(word[i]) == Lower(name[i]);
        if (same)
            return static_cast<int>(month) + 1;
    }
    return std::nullopt;
}

struct Token {
    int value = 0;
    bool isMonthName = false;
};

// The first three numbers and month names of the text.
std::vector<Token> Tokens(const std::u16string& text) {
    std::vector<Token> tokens;
    // A token ends where the kind of character changes, so "5Mar2024" gives 5, month 3 and 2024. A
    // word that is no month adds no token, and a time behind the date is not reached once three
    // are found.
    for (size_t i = 0; i < text.size() && tokens.size() < kPartCount;) {
        size_t end = i;
        if (IsDigit(text[i])) {
            long value = 0;
            // Capped at each digit, so that a long run of digits cannot overflow. The cap lies
            // outside the range of each part, so such a number is refused in ParseFieldDate.
            for (; end < text.size() && IsDigit(text[end]); ++end)
                value = std::min(value * 10 + (text[end] - u'0'), 100000L);
            tokens.push_back({static_cast<int>(value), false});
        } else if (IsLetter(text[i])) {
            while (end < text.size() && IsLetter(text[end]))
                ++end;
            if (const std::optional<int> month = MonthOfWord(std::u16string_view(text).substr(i, end - i)))
                tokens.push_back({*month, true});
        } else {
            end = i + 1;
        }
        i = end;
    }
    return tokens;
}

int FullYear(int year) {
    if (year >= 100)
        return year;
    // 49 becomes 2049 and 50 becomes 1950, so a year below 100 lands inside the accepted range;
    // 100 to 1899 stay as they are and are refused.
    return year < kTwoDigitYearPivot ? 2000 + year : 1900 + year;
}

}  // namespace

std::u16string FormatFieldDate(const FieldDate& date, const std::u16string& format) {
    std::u16string text;
    for (size_t i = 0; i < format.size();) {
        // With the format "d mmm yyyy" the date 2024-3-5 becomes "5 Mar 2024": three runs are
        // replaced and the two blanks copied.
        const std::optional<Part> part = PartOf(format[i]);
        if (!part) {
            text += format[i++];
            continue;
        }
        size_t end = i + 1;
        while (end < format.size() && format[end] == format[i])
            ++end;
        text += FormatPart(*part, end - i, date);
        i = end;
    }
    return text;
}

FieldDate ParseFieldDate(const std::u16string& text, const std::u16string& format, const FieldDate& today) {
    const std::vector<Token> tokens = Tokens(text);
    if (tokens.size() < kPartCount)
        return today;
    const std::vector<Part> order = PartOrder(format);
    // Starting from today, a part that fails its check below needs no handling. "5 Mar 49" read
    // with "d mmm yy" gives 2049-3-5.
    FieldDate date = today;
    for (size_t position = 0; position < kPartCount; ++position) {
        const Token& token = tokens[position];
        switch (order[position]) {
        case Part::Year:
            if (!token.isMonthName && FullYear(token.value) >= kFirstYear && FullYear(token.value) <= kLastYear)
                date.year = FullYear(token.value);
            break;
        case Part::Month:
            // A name and a number both serve as a month. For year and day a name is refused, or
            // "Mar" in the day's place would pass as the 3rd.
            if (token.value >= 1 && token.value <= 12)
                date.month = token.value;
            break;
        case Part::Day:
            // The length of the month is not looked at, so 31 can stand beside February;
            // FormDatePicker clamps the day when it selects the date.
            if (!token.isMonthName && token.value >= 1 && token.value <= 31)
                date.day = token.value;
            break;
        }
    }
    return date;
}
