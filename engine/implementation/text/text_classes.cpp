/*
 * Sorts single UTF-16 code units into classes by fixed tables and comparisons, without any state.
 * The two large classes share a binary search over ranges. Because a unit is judged without its
 * neighbours, both halves of a surrogate pair count as word letters and pass through case folding
 * unchanged.
 */
#include "implementation/text/text_classes.h"

#include <mupdf/fitz.h>

#include <algorithm>
#include <iterator>

namespace pdsdk::text {
namespace {

struct Range {
    char16_t first;
    char16_t last;
};

// Sorted, inclusive.
constexpr Range kWordLetters[] = {
    {u'0', u'9'},     {u'A', u'Z'},     {u'a', u'z'},     {0x00AA, 0x00AA}, {0x00B5, 0x00B5}, {0x00BA, 0x00BA},
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x02AF}, {0x0300, 0x036F}, {0x0370, 0x037D}, {0x037F, 0x0386},
    {0x0388, 0x03FF}, {0x0400, 0x0481}, {0x0483, 0x052F}, {0x0531, 0x0588}, {0x0591, 0x05BD}, {0x05BF, 0x05BF},
    {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05F2}, {0x0610, 0x061A}, {0x0620, 0x0669}, {0x066E, 0x06D3},
    {0x06D5, 0x06FF}, {0x0700, 0x07BF}, {0x0900, 0x0DFF}, {0x0E00, 0x0EFF}, {0x10A0, 0x10FF}, {0x1100, 0x11FF},
    {0x1E00, 0x1FFF}, {0xAC00, 0xD7A3}, {0xD800, 0xDFFF}, {0xFB00, 0xFB4F}, {0xFB50, 0xFDFF}, {0xFE70, 0xFEFF},
    {0xFF10, 0xFF19}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A},
};

// Must stay sorted and free of overlaps for InRanges. No range here meets one of kWordLetters, so
// a unit is not in both classes.
constexpr Range kIdeographs[] = {
    {0x2E80, 0x2FDF}, {0x3005, 0x3007}, {0x3021, 0x3029}, {0x3040, 0x30FF}, {0x3100, 0x312F},
    {0x31A0, 0x31FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFF66, 0xFF9F},
};

constexpr char16_t kSeparators[] = {u',', u'.', 0x060C, 0x06D4, 0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF61, 0xFF64};

template <size_t N>
bool InRanges(const Range (&ranges)[N], char16_t c) {
    // Finds the first range that starts after c; only the one before it can hold c. For '[' that
    // is a to z, and the range before it ends at Z, so the answer is false.
    const auto* it = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                                      [](char16_t value, const Range& r) { return value < r.first; });
    return it != std::begin(ranges) && c <= std::prev(it)->last;
}

}  // namespace

bool IsWordLetter(char16_t c) { return InRanges(kWordLetters, c); }

bool IsIdeograph(char16_t c) { return InRanges(kIdeographs, c); }

bool IsSpace(char16_t c) {
    // The no-break, ideographic and zero-width spaces count too, so a plain space in a search
    // needle matches them.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x00A0 || (c >= 0x2000 && c <= 0x200B) ||
           c == 0x3000;
}

bool IsSeparator(char16_t c) {
    return std::find(std::begin(kSeparators), std::end(kSeparators), c) != std::end(kSeparators);
}

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

char16_t FoldCase(char16_t c) {
    // Half of a surrogate pair is not a character that could be lowered on its own.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    return static_cast<char16_t>(fz_tolower(c));
}

}  // namespace pdsdk::text
