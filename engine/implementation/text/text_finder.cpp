/*
 * Collects the matches of a needle from left to right in one pass, then steps through the stored
 * positions. The needle becomes a pattern in which a run of white space is a single element, so a
 * phrase is also found where it wraps over a line break. Before the first step a cursor marks
 * where to begin; after it the current match decides.
 */
#include "implementation/text/text_finder.h"

#include <algorithm>

#include "IPDF_PageText.h"
#include "implementation/text/text_classes.h"

namespace pdsdk::text {
namespace {

// A pattern element: one code unit to compare, or (space) a run of white space.
struct Element {
    // Already folded when case is ignored; not compared for a space element.
    char16_t unit;
    bool space;
};

std::vector<Element> Compile(std::u16string_view needle, bool matchCase) {
    std::vector<Element> pattern;
    for (const char16_t c : needle) {
        if (IsSpace(c)) {
            // Runs must collapse, because one space element consumes all the white space in the
            // text and a second would find none left.
            if (pattern.empty() || !pattern.back().space)
                pattern.push_back(Element{u' ', true});
        } else {
            pattern.push_back(Element{matchCase ? c : FoldCase(c), false});
        }
    }
    return pattern;
}

// The length of the match of pattern at position p, or 0.
int MatchAt(std::u16string_view text, const std::vector<Element>& pattern, size_t p, bool matchCase) {
    size_t k = p;
    for (const Element& e : pattern) {
        if (k >= text.size())
            return 0;
        if (e.space) {
            if (!IsSpace(text[k]))
                return 0;
            // A match can therefore be longer than the needle: "a b" matches a, CR, LF, b with
            // length 4.
            while (k < text.size() && IsSpace(text[k]))
                ++k;
        } else {
            if ((matchCase ? text[k] : FoldCase(text[k])) != e.unit)
                return 0;
            ++k;
        }
    }
    return static_cast<int>(k - p);
}

// Two letters of a word-forming script meet without a boundary; an ideograph is a word by
// itself, so it has a boundary on both sides.
bool IsBoundary(std::u16string_view text, size_t p) {
    if (p == 0 || p >= text.size())
        return true;
    // "cat" in "cats" fails as a whole word, since t and s are both word letters.
    return !(IsWordLetter(text[p - 1]) && IsWordLetter(text[p]));
}

}  // namespace

bool TextFinder::Start(std::u16string_view text, std::u16string_view needle, int flags, int startIndex) {
    matches_.clear();
    current_ = -1;
    const bool matchCase = (flags & kFindMatchCase) != 0;
    const bool wholeWord = (flags & kFindWholeWord) != 0;
    const std::vector<Element> pattern = Compile(needle, matchCase);
    if (!pattern.empty()) {
        for (size_t p = 0; p < text.size();) {
            const int length = MatchAt(text, pattern, p, matchCase);
            if (length > 0 && (!wholeWord || (IsBoundary(text, p) && IsBoundary(text, p + length)))) {
                matches_.push_back(Match{static_cast<int>(p), length});
                // Skipping the whole match keeps matches apart: "aa" in "aaaa" is found at 0 and
                // 2, not at 1.
                p += length;
            } else {
                ++p;
            }
        }
    }
    const int count = static_cast<int>(matches_.size());
    // A negative start puts the cursor behind the last match, so Prev begins there and Next has
    // nothing to give.
    if (startIndex < 0) {
        cursor_ = count;
        return count > 0;
    }
    // With matches at 3, 8 and 15 and a start of 5 the cursor is 1: a first Next gives 8, a first
    // Prev gives 3.
    cursor_ = static_cast<int>(std::lower_bound(matches_.begin(), matches_.end(), startIndex,
                                                [](const Match& m, int index) { return m.index < index; }) -
                               matches_.begin());
    return cursor_ < count;
}

bool TextFinder::Next() {
    const int slot = current_ >= 0 ? current_ + 1 : cursor_;
    // A step past either end fails and leaves the current match as it was.
    if (slot >= static_cast<int>(matches_.size()))
        return false;
    current_ = slot;
    return true;
}

bool TextFinder::Prev() {
    const int slot = current_ >= 0 ? current_ - 1 : cursor_ - 1;
    if (slot < 0)
        return false;
    current_ = slot;
    return true;
}

// The pointer refers into matches_, so it must not be kept across another Start.
const TextFinder::Match* TextFinder::Current() const { return current_ >= 0 ? &matches_[current_] : nullptr; }

}  // namespace pdsdk::text
