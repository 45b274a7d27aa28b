// The steps that turn the characters of one page of both files into its changes and its
// revision stream.
#pragma once

#include <vector>

#include "translate-compare/compare/CompareTypes.h"

// Pairs each old character, in list order, with the unmatched new character of the same key
// whose origin is nearest (within the position tolerance on both axes and the size tolerance
// on both box sides). Sets matched on both and partner on the new one.
void MatchCharsByPosition(std::vector<CompareChar>& oldChars, std::vector<CompareChar>& newChars,
                          const CompareOptions& options);

// The indexes of the characters row by row from the top, each row from the left.
std::vector<int> ReadingOrder(const std::vector<CompareChar>& chars);

// The old characters in reading order, each Same or Deleted, with the unmatched new
// characters inserted after the old ones they follow.
RevisionStream BuildRevisionStream(const std::vector<CompareChar>& oldChars, const std::vector<CompareChar>& newChars);

// Groups the unmatched characters of one side into runs of one line each and appends them.
void BuildChangeRuns(const std::vector<CompareChar>& unmatched, int pageIndex, int kind,
                     std::vector<CompareChange>& changes);

// Turns each deleted run that lies over an added run into one Modified change.
void PairIntoModified(std::vector<CompareChange>& changes);

// Top to bottom by centre, then left to right.
bool CompareChangeLess(const CompareChange& x, const CompareChange& y);

// The whole page: matching, revision stream, runs, pairing, order and counts.
ComparePageResult ComparePage(int pageIndex, std::vector<CompareChar>& oldChars, std::vector<CompareChar>& newChars,
                              const CompareOptions& options, RevisionStream& revision);
