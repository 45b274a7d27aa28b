// Bookkeeping of page indexes that the page view keeps in step with page operations: the
// ascending list of visible pages, the current page after a deletion and the span of pages
// a move touched.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Adds a page to an ascending list without duplicates.
void InsertPageIndex(std::vector<uint32_t>& pages, int index);
void ErasePageIndex(std::vector<uint32_t>& pages, int index);

// After a deletion the current page is the page that now stands at the old position, clamped
// to the pages that are left (0 when none are).
int CurrentPageAfterDeletion(int current, int remainingPageCount);

// The first and last index whose page a move of `moved` to `target` changed, the last one
// capped at the document's last page; nothing when no page moved or the document is empty.
std::optional<std::pair<int, int>> MovedPageSpan(int target, const std::vector<uint32_t>& moved, int pageCount);
