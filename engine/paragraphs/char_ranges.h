// Lists of character ranges (underlined or struck-out characters of a piece): entries
// hold inclusive start and end indexes, sorted by start and never overlapping; entries
// that only touch ([0, 3] and [4, 6]) stay separate.
#pragma once

#include <vector>

struct CharRange {
    int start = 0;
    int end = 0;  // inclusive

    bool operator==(const CharRange& other) const = default;
};

using CharRanges = std::vector<CharRange>;

// Adds [a, b], absorbing the entries it covers and joining the ones it overlaps. Either bound
// equal to -1 clears the list; other negative bounds change nothing and answer false.
bool AddRange(CharRanges& list, int a, int b);
// Takes [a, b] out of the entry that contains it, cutting or splitting that entry. Either
// bound equal to -1 clears the list. False when no entry contains [a, b].
bool RemoveRange(CharRanges& list, int a, int b);
// The single entry [0, n - 1].
void SetWholeRange(CharRanges& list, int n);
bool IsInRanges(const CharRanges& list, int i);
inline void ClearRanges(CharRanges& list) { list.clear(); }

// The ranges after inserting n characters at index k; carry says whether the inserted
// characters take the decoration.
void ShiftDecorationRanges(CharRanges& list, int k, int n, bool carry);
// Splits the ranges at index k: the part before k stays in list, the part from k on moves
// to tail, renumbered from 0.
void SplitDecorationRanges(CharRanges& list, int k, CharRanges& tail);
