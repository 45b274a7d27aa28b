// Page-range texts of the thumbnails view and its page commands: 1-based pieces "%d," and
// "%d-%d,", each ending with a comma, in ascending order; and the 0-based runs read back
// from them.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// A run of pages: the 0-based first page and how many follow it.
struct PageRun {
    int first = 0;
    int count = 0;
    bool operator==(const PageRun&) const = default;
};

// Which pages of the runs a command keeps.
enum class PageSubset {
    All = 0,
    EvenIndexes = 1,  // 0-based even indexes: the odd page numbers
    OddIndexes = 2,   // 0-based odd indexes: the even page numbers
};

// The selection as a range text: sorted, duplicates dropped, consecutive pages joined. With
// an empty selection the focused page alone (none: focus below 0), else an empty text.
QString BuildSelectionRanges(std::vector<uint32_t> selection, int focus);

// Removes the run of the character at the start.
void TrimLeadingChar(QString& text, QChar character);
// Removes the run of the character at the end.
void TruncateAtChar(QString& text, QChar character);
// A range text as the user typed it, made ready to read: stray hyphens and commas at either
// end removed, then a closing comma added.
QString CleanRangeText(QString text);

// The runs of a range text; a piece not followed by a comma, and a piece that is not a
// number or a "first-last" pair of numbers from 1 with first <= last, is not read.
std::vector<PageRun> ParsePageRanges(const QString& text);

// Every page of the runs that the subset keeps, runs in text order; pages at or beyond the
// page count are left out.
std::vector<uint32_t> PagesOfRuns(const std::vector<PageRun>& runs, PageSubset subset, int pageCount);

// Where each run of an ascending, non-overlapping list starts once the runs before it were
// deleted: the arguments of one deletion call per run.
std::vector<PageRun> DeletionSteps(const std::vector<PageRun>& runs);

// How a run of target pages is replaced by a run of source pages: the first min(target,
// source) pages one for one, and the surplus source pages inserted after the target run.
struct ReplacePlan {
    std::vector<uint32_t> replaced;  // source pages replacing the target run from its start
    int insertAt = 0;                // where the surplus goes: after the target run
    std::vector<uint32_t> inserted;  // surplus source pages, ascending
};
ReplacePlan PlanReplacement(int targetFrom, int targetTo, int sourceFrom, int sourceTo);
