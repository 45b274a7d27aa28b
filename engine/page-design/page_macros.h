// The macros of header, footer and Bates texts: "<<" name ">>" with a page-number format
// name, a date format name or a Bates token "Bates Number#digits#start[#prefix[#suffix]]".
#pragma once

#include <cstdint>
#include <string>

namespace pdsdk {

constexpr int kPageFormatCount = 5;  // 0-4 show text; 5 is "Bates Number", which shows none
constexpr int kBatesPageFormat = 5;
constexpr int kDateFormatCount = 21;

struct BatesMacroFields {
    int digits = 0;
    int64_t start = 0;
    std::u16string prefix;
    std::u16string suffix;
};

// The page-number index of a name (letter case ignored), -1 when it is none.
int ParsePageFormatName(const std::u16string& name);
// The date index of a name (exact), -1 when it is none.
int ParseDateFormatName(const std::u16string& name);
const char16_t* DateFormatName(int index);

// The text shown; false for index 5 and an index out of range.
bool FormatPageNumber(int index, long long number, long long total, std::u16string& out);
bool FormatDate(int index, int year, int month, int day, std::u16string& out);

// True when name is a valid Bates token; fields are filled when given.
bool ParseBatesMacro(const std::u16string& name, BatesMacroFields* fields);
// prefix + the number start + offset with at least the digit count + suffix.
std::u16string FormatBatesNumber(const BatesMacroFields& fields, int64_t offset);

// True when a "<<" ... ">>" pair of the text holds a Bates token.
bool ContainsBatesMacro(const std::u16string& text);
// True when a macro of the text is a page-number name ("Bates Number" included) or a
// Bates token: its expansion changes from page to page.
bool IsPageDependent(const std::u16string& text);

// The Page and Date elements of the settings text.
std::string PageMacroXml(int index, int offset);
std::string DateMacroXml(int index);

}  // namespace pdsdk
