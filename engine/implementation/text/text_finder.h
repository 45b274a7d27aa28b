// Search in a page's text, with match case and whole word options.
//
// A run of white space in the search text matches any run of white space on the page,
// line breaks included, so a phrase is found across lines. Matches do not overlap.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pdsdk::text {

class TextFinder {
public:
    struct Match {
        int index;
        int length;
    };

    // Finds every match in text and places the cursor before the first match at or after
    // startIndex, or after the last match for a start index of -1. Answers whether FindNext
    // (or, from -1, FindPrev) has a match to give.
    bool Start(std::u16string_view text, std::u16string_view needle, int flags, int startIndex);
    bool Next();
    bool Prev();
    // The current match (a failed step keeps it), or null before the first match found.
    const Match* Current() const;

private:
    std::vector<Match> matches_;
    int cursor_ = 0;    // slot of the match FindNext gives when there is no current match
    int current_ = -1;  // slot of the current match
};

}  // namespace pdsdk::text
