/*
 * Edits sorted lists of inclusive index ranges in place and answers lookups on them. The edits
 * find entries by linear search and rely on the order and non-overlap left by earlier ones.
 * SplitDecorationRanges sends the second half through AddRange, so it merges with whatever the
 * tail list already holds.
 */
#include "paragraphs/char_ranges.h"

#include <algorithm>
#include <iterator>

bool AddRange(CharRanges& list, int a, int b) {
    if (a == -1 || b == -1) {
        list.clear();
        return true;
    }
    if (a < 0 || b < 0)
        return false;
    // Where a new entry goes: where the first absorbed entry stood, else before the first
    // entry that starts after a.
    std::ptrdiff_t insertAt = -1;
    // Once the covered entries are gone, at most one entry can still hold a and one hold b, which
    // the joins below count on.
    for (auto it = list.begin(); it != list.end();) {
        if (it->start >= a && it->end <= b) {
            if (insertAt < 0)
                insertAt = std::distance(list.begin(), it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    auto containing = [&](int i) {
        return std::find_if(list.begin(), list.end(), [i](const CharRange& r) { return r.start <= i && i <= r.end; });
    };
    if (auto head = containing(a); head != list.end()) {
        // Both ends fall in different entries: adding [3, 9] to [2, 4], [8, 10] leaves [2, 10].
        // The end is copied before the erase, which invalidates tail.
        if (auto tail = containing(b); tail != list.end() && tail != head) {
            head->end = tail->end;
            list.erase(tail);
        } else {
            // The max keeps the entry whole when b lies inside it too.
            head->end = std::max(head->end, b);
        }
        return true;
    }
    if (auto tail = containing(b); tail != list.end()) {
        tail->start = a;
        return true;
    }
    if (insertAt < 0) {
        auto after = std::find_if(list.begin(), list.end(), [a](const CharRange& r) { return r.start > a; });
        insertAt = std::distance(list.begin(), after);
    }
    list.insert(list.begin() + insertAt, CharRange{a, b});
    return true;
}

bool RemoveRange(CharRanges& list, int a, int b) {
    if (a == -1 || b == -1) {
        list.clear();
        return true;
    }
    auto it = std::find_if(list.begin(), list.end(), [a, b](const CharRange& r) { return r.start <= a && b <= r.end; });
    if (it == list.end())
        return false;
    if (it->start == a && it->end == b) {
        list.erase(it);
    } else if (it->start == a) {
        it->start = b + 1;
    } else {
        // The old end is kept because the cut overwrites it: taking [4, 6] out of [2, 9] leaves
        // [2, 3] and inserts [7, 9] right behind it.
        const int oldEnd = it->end;
        it->end = a - 1;
        if (b < oldEnd)
            list.insert(it + 1, CharRange{b + 1, oldEnd});
    }
    return true;
}

void SetWholeRange(CharRanges& list, int n) { list.assign(1, CharRange{0, n - 1}); }

bool IsInRanges(const CharRanges& list, int i) {
    return std::any_of(list.begin(), list.end(), [i](const CharRange& r) { return r.start <= i && i <= r.end; });
}

void ShiftDecorationRanges(CharRanges& list, int k, int n, bool carry) {
    // Found before the loop, which moves the ends it tests. When one entry ends at k - 1 and
    // another starts at k, only the first takes the new characters: [0, 3], [4, 6] with k = 4, n =
    // 2 and carry become [0, 5], [6, 8].
    const bool endsBefore = std::any_of(list.begin(), list.end(), [k](const CharRange& r) { return r.end == k - 1; });
    for (CharRange& r : list) {
        if ((r.start < k && k <= r.end) || (carry && r.end == k - 1) || (carry && r.start == k && !endsBefore)) {
            r.end += n;
        } else if (r.start >= k) {
            r.start += n;
            r.end += n;
        }
    }
}

void SplitDecorationRanges(CharRanges& list, int k, CharRanges& tail) {
    CharRanges head;
    for (const CharRange& r : list) {
        if (r.end < k) {
            head.push_back(r);
        } else if (r.start < k) {
            head.push_back({r.start, k - 1});
            // An entry across k is cut in two: [2, 7] at k = 5 leaves [2, 4] here and gives [0, 2]
            // to tail. Here r.end is at least k, so the bound cannot become the -1 that clears a
            // list.
            AddRange(tail, 0, r.end - k);
        } else {
            AddRange(tail, r.start - k, r.end - k);
        }
    }
    list = std::move(head);
}
