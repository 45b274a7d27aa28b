/*
 * Recognises and expands the macros that put page numbers, dates and Bates numbers into a mark's
 * text, and writes the page and date ones as XML. Format names live in tables, and a format's
 * index is its position there, so the order of a table is part of its meaning. The names double as
 * patterns: the formatters walk them and replace placeholder characters. AnyMacro finds the text
 * between "<<" and ">>" and hands it to the name parsers, which decide whether a text depends on
 * the page.
 */
#include "page-design/page_macros.h"

#include <algorithm>
#include <array>

#include "page-design/settings_xml.h"

namespace pdsdk {

namespace {

// FormatPageNumber replaces each "1" and lower-case "n" in the patterns it uses, so a new page
// format can't contain those characters as plain text. "Bates Number" is there for lookup by name.
constexpr std::array<const char16_t*, 6> kPageNames = {u"1",      u"1 of n",      u"1/n",
                                                       u"Page 1", u"Page 1 of n", u"Bates Number"};

// FormatDate singles out one entry by its index, so inserting or moving names changes more than
// the lookup.
constexpr std::array<const char16_t*, kDateFormatCount> kDateNames = {
    u"m/d",        u"m/d/yy",     u"m/d/yyyy", u"mm/dd/yy", u"mm/dd/yyyy", u"d/m/yy",   u"d/m/yyyy",
    u"dd/mm/yy",   u"dd/mm/yyyy", u"mm/yy",    u"mm/yyyy",  u"m.d.yy",     u"m.d.yyyy", u"mm.dd.yy",
    u"mm.dd.yyyy", u"mm.yy",      u"d.m.yyyy", u"dd.mm.yy", u"dd.mm.yyyy", u"yy-mm-dd", u"yyyy-mm-dd"};

// Has to stay in the same order as kPageNames, since PageMacroXml uses the same index.
constexpr const char* kPageElements[kPageFormatCount] = {
    "<PageIndex format=\"1\" />",
    "<PageIndex format=\"1\" />of<PageTotalNum format=\"n\"/>",
    "<PageIndex format=\"1\" />/<PageTotalNum format=\"n\"/>",
    "Page<PageIndex format=\"1\" />",
    "Page<PageIndex format=\"1\" />of<PageTotalNum format=\"n\"/>",
};

// Folds ASCII letters only; other characters have to match exactly.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool EqualNoCase(const std::u16string& a, const char16_t* b) {
    const std::u16string other(b);
    // The size test comes first because std::equal is given no end for the second text and would
    // read past a shorter one.
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(), [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

// Width is a minimum and leaves out the sign: -7 at width 3 gives "-007", and 1234 at width 3
// stays "1234".
std::u16string Digits(long long value, int width) {
    std::string text = FormatInt(value);
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    while (static_cast<int>(digits.size()) < width)
        digits.insert(digits.begin(), '0');
    return std::u16string(negative ? u"-" : u"") + std::u16string(digits.begin(), digits.end());
}

bool AllDigits(const std::u16string& text) {
    // An empty text passes too.
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// Calls visit(name) for each "<<" name ">>" pair, scanning on after each ">>".
template <typename Visit>
bool AnyMacro(const std::u16string& text, Visit&& visit) {
    size_t position = 0;
    while (position < text.size()) {
        const size_t open = text.find(u"<<", position);
        if (open == std::u16string::npos)
            return false;
        // The search starts after the opening pair and takes the first closing one, so "<<a<<b>>"
        // yields the name "a<<b". An opening pair that is never closed ends the scan.
        const size_t close = text.find(u">>", open + 2);
        if (close == std::u16string::npos)
            return false;
        if (visit(text.substr(open + 2, close - open - 2)))
            return true;
        position = close + 2;
    }
    return false;
}

}  // namespace

int ParsePageFormatName(const std::u16string& name) {
    // A second spelling, accepted besides the "Bates Number" of the table.
    if (EqualNoCase(name, u"Bates Numbering"))
        return kBatesPageFormat;
    for (size_t i = 0; i < kPageNames.size(); ++i)
        if (EqualNoCase(name, kPageNames[i]))
            return static_cast<int>(i);
    return -1;
}

int ParseDateFormatName(const std::u16string& name) {
    for (size_t i = 0; i < kDateNames.size(); ++i)
        if (name == kDateNames[i])
            return static_cast<int>(i);
    return -1;
}

const char16_t* DateFormatName(int index) {
    return index >= 0 && index < kDateFormatCount ? kDateNames[index] : nullptr;
}

bool FormatPageNumber(int index, long long number, long long total, std::u16string& out) {
    if (index < 0 || index >= kPageFormatCount)
        return false;
    // Cleared only once the index is known to be good, so a refused call leaves out as it was.
    // Index 4 with number 3 and total 12 gives "Page 3 of 12".
    out.clear();
    for (const char16_t* p = kPageNames[index]; *p; ++p) {
        if (*p == u'1')
            out += Digits(number, 0);
        else if (*p == u'n')
            out += Digits(total, 0);
        else
            out += *p;
    }
    return true;
}

bool FormatDate(int index, int year, int month, int day, std::u16string& out) {
    const char16_t* name = DateFormatName(index);
    if (!name)
        return false;
    out.clear();
    const std::u16string pattern(name);
    // Handles the pattern one run of equal characters at a time; the run length selects the
    // padding. "m/d/yy" for 5 March 2024 gives "3/5/24", and "yy-mm-dd" gives "24-03-05".
    for (size_t i = 0; i < pattern.size();) {
        const char16_t c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        // Two-digit years are brought into 0 to 99 even when the year is negative: -1 becomes 99.
        // Longer runs print the whole year, padded to four digits only for index 14, "mm.dd.yyyy".
        if (c == u'm')
            out += Digits(month, run == 2 ? 2 : 0);
        else if (c == u'd')
            out += Digits(day, run == 2 ? 2 : 0);
        else if (c == u'y')
            out += run == 2 ? Digits(((year % 100) + 100) % 100, 2) : Digits(year, index == 14 ? 4 : 0);
        else
            out.append(run, c);
        i += run;
    }
    return true;
}

// Splits the name at "#" into digits, start, and optional prefix and suffix. "Bates
// Number#6#1#ABC#X" gives 6, 1, "ABC" and "X", which FormatBatesNumber with offset 4 turns into
// "ABC000005X".
bool ParseBatesMacro(const std::u16string& name, BatesMacroFields* fields) {
    static const std::u16string marker = u"Bates Number#";
    if (name.compare(0, marker.size(), marker) != 0)
        return false;
    std::u16string rest = name.substr(marker.size());
    const size_t hash = rest.find(u'#');
    // The "#" after the digit count is required, so "Bates Number#6" is refused.
    if (hash == std::u16string::npos)
        return false;
    const std::u16string digits = rest.substr(0, hash);
    rest = rest.substr(hash + 1);
    const size_t startEnd = rest.find(u'#');
    // When no further "#" follows, startEnd is npos and substr takes the whole rest.
    const std::u16string start = rest.substr(0, startEnd);
    std::u16string prefix;
    std::u16string suffix;
    if (startEnd != std::u16string::npos) {
        rest = rest.substr(startEnd + 1);
        const size_t prefixEnd = rest.find(u'#');
        prefix = rest.substr(0, prefixEnd);
        if (prefixEnd != std::u16string::npos) {
            suffix = rest.substr(prefixEnd + 1);
            // "#" is the separator, so neither prefix nor suffix can contain one; an extra "#"
            // refuses the macro.
            if (suffix.find(u'#') != std::u16string::npos)
                return false;
        }
    }
    // The length limits keep the conversions below in range: nine digits fit an int and eighteen
    // fit a long long. Empty fields pass.
    if (!AllDigits(digits) || !AllDigits(start) || digits.size() > 9 || start.size() > 18)
        return false;
    // Callers that just want a yes or no pass null. The fields are written after all checks, so a
    // refused name leaves them alone.
    if (fields) {
        fields->digits = static_cast<int>(ParseSignedInt(std::string(digits.begin(), digits.end())));
        fields->start = ParseSignedInt(std::string(start.begin(), start.end()));
        fields->prefix = prefix;
        fields->suffix = suffix;
    }
    return true;
}

std::u16string FormatBatesNumber(const BatesMacroFields& fields, int64_t offset) {
    // The digit count pads but does not cut: start 998 with offset 5 and 3 digits gives 1003.
    return fields.prefix + Digits(fields.start + offset, fields.digits) + fields.suffix;
}

bool ContainsBatesMacro(const std::u16string& text) {
    return AnyMacro(text, [](const std::u16string& name) { return ParseBatesMacro(name, nullptr); });
}

bool IsPageDependent(const std::u16string& text) {
    return AnyMacro(text, [](const std::u16string& name) {
        // Date macros don't count here, as their text is the same on each page.
        return ParsePageFormatName(name) >= 0 || ParseBatesMacro(name, nullptr);
    });
}

std::string PageMacroXml(int index, int offset) {
    if (index < 0 || index >= kPageFormatCount)
        index = 0;
    return "<Page offset=\"" + FormatInt(offset) + "\">" + kPageElements[index] + "</Page>";
}

std::string DateMacroXml(int index) {
    const char16_t* name = DateFormatName(index);
    if (!name)
        return {};
    std::string xml = "<Date>";
    const std::u16string pattern(name);
    bool hasDay = false;
    bool hasYear = false;
    // Same walk over runs as in FormatDate, but the run length itself becomes the format
    // attribute, so "yyyy" is written as a year of format 4.
    for (size_t i = 0; i < pattern.size();) {
        const char16_t c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == u'm') {
            xml += "<Month format=\"" + FormatInt(static_cast<long long>(run)) + "\" />";
        } else if (c == u'd') {
            xml += "<Day format=\"" + FormatInt(static_cast<long long>(run)) + "\" />";
            hasDay = true;
        } else if (c == u'y') {
            xml += "<Year format=\"" + FormatInt(static_cast<long long>(run)) + "\" />";
            hasYear = true;
        } else {
            // The separators in the table are ASCII, so narrowing them to char loses nothing.
            xml.append(run, static_cast<char>(c));
        }
        i += run;
    }
    // A date part absent from the pattern is still written, with format 0 and after the visible
    // parts: "mm/yy" gives month 2, a slash, year 2 and then day 0. Month needs no such step
    // because each pattern in the table has one.
    if (!hasYear)
        xml += "<Year format=\"0\" />";
    if (!hasDay)
        xml += "<Day format=\"0\" />";
    return xml + "</Date>";
}

}  // namespace pdsdk
