/*
 * Breaks a hit's text into lines by a width function the caller supplies, and marks in each line
 * the parts that belong to the search word. The occurrences are found once in the whole text and
 * then cut to each line, so a word split by a line break is marked on both lines. Indexes refer to
 * the whole text throughout and ranges include their last character.
 */
#include "view/find/ResultLayout.h"

#include <algorithm>

namespace {

// Folds A to Z alone, one unit to one unit, so an index in the lowered copy is also valid in the
// original text.
char16_t Lower(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c - u'A' + u'a');
    return c;
}

std::u16string Lowered(const std::u16string& text) {
    std::u16string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

bool IsBreak(char16_t c) {
    switch (c) {
    case u' ':
    case u'!':
    case u',':
    case u'.':
    case u':':
    case u';':
    case u'?':
    case u'\u3002':
    case u'\uFF01':
    case u'\uFF0C':
    case u'\uFF1A':
    case u'\uFF1F': return true;
    default: return false;
    }
}

ResultLine LineOf(int first, int last, const std::vector<std::pair<int, int>>& occurrences) {
    ResultLine line{first, last, {}};
    for (const auto& [start, end] : occurrences) {
        const int from = std::max(start, first);
        const int to = std::min(end, last);
        if (from <= to)
            line.highlights.emplace_back(from, to);
    }
    return line;
}

}  // namespace

std::vector<std::pair<int, int>> FindOccurrences(const std::u16string& text, const std::u16string& word) {
    std::vector<std::pair<int, int>> found;
    if (word.empty())
        return found;
    const std::u16string haystack = Lowered(text);
    const std::u16string needle = Lowered(word);
    // The search goes on behind the match, not one character on: "aa" in "aaaa" gives (0,1) and
    // (2,3), without (1,2).
    for (size_t at = haystack.find(needle); at != std::u16string::npos; at = haystack.find(needle, at + needle.size()))
        found.emplace_back(static_cast<int>(at), static_cast<int>(at + needle.size()) - 1);
    return found;
}

std::vector<ResultLine> WrapResultText(const std::u16string& text, const std::u16string& word, int width,
                                       const TextWidth& measure) {
    const std::vector<std::pair<int, int>> occurrences = FindOccurrences(text, word);
    const int count = static_cast<int>(text.size());
    std::vector<ResultLine> lines;
    const std::u16string_view all(text);
    if (measure(all) <= width) {
        lines.push_back(LineOf(0, count - 1, occurrences));
        return lines;
    }
    int first = 0;
    for (int current = 0; current < count; ++current) {
        // With 10 pixels a character and a width of 50, "ab cdefg" reaches the width at index 4.
        // The walk back finds the space at 2, so the first line is 0..2. The next line starts at 3
        // and reaches the width at 7 without a break, so it is cut as 3..6, and the rest, 7..7, is
        // added after the loop.
        if (measure(all.substr(first, current - first + 1)) < width)
            continue;
        int k = current - 1;
        // The bound is tested first, so text[k] is not read with k at -1.
        while (k >= first && !IsBreak(text[k]))
            --k;
        if (k >= first) {
            lines.push_back(LineOf(first, k, occurrences));
            first = k + 1;
        } else if (current > first) {
            lines.push_back(LineOf(first, current - 1, occurrences));
            first = current;
        } else {
            // A single character wider than the line stands alone.
            lines.push_back(LineOf(first, current, occurrences));
            first = current + 1;
        }
    }
    if (first < count)
        lines.push_back(LineOf(first, count - 1, occurrences));
    return lines;
}

FloatRect FirstLineOfHit(const std::vector<PageRect>& rects) {
    if (rects.empty())
        return FloatRect{0, 0, 0, 0};
    FloatRect merged{rects[0].left, rects[0].bottom, rects[0].right, rects[0].top};
    for (size_t i = 1; i < rects.size(); ++i) {
        const PageRect& next = rects[i];
        const float middle = (next.top + next.bottom) / 2;
        // Page coordinates grow upward. With 10..50 across and 700..712 up merged so far, a
        // rectangle 52..80 at 701..711 has its middle at 706 and joins, giving 10..80; one at
        // 686..698 has its middle at 692, below 700, and ends the line.
        if (middle < merged.bottom || next.left < merged.right)
            break;
        merged.left = std::min(merged.left, next.left);
        merged.right = std::max(merged.right, next.right);
        merged.bottom = std::min(merged.bottom, next.bottom);
        merged.top = std::max(merged.top, next.top);
    }
    return merged;
}
