/*
 * Keeps sorted page lists by binary search and limits indexes to the pages that exist. The insert
 * and erase functions rely on the list already being ascending; a negative index is ignored before
 * the unsigned cast could make it huge.
 */
#include "view/PageIndexLists.h"

#include <algorithm>

void InsertPageIndex(std::vector<uint32_t>& pages, int index) {
    if (index < 0)
        return;
    const auto value = static_cast<uint32_t>(index);
    const auto at = std::lower_bound(pages.begin(), pages.end(), value);
    if (at == pages.end() || *at != value)
        pages.insert(at, value);
}

void ErasePageIndex(std::vector<uint32_t>& pages, int index) {
    if (index < 0)
        return;
    const auto value = static_cast<uint32_t>(index);
    const auto at = std::lower_bound(pages.begin(), pages.end(), value);
    if (at != pages.end() && *at == value)
        pages.erase(at);
}

int CurrentPageAfterDeletion(int current, int remainingPageCount) {
    if (remainingPageCount <= 0)
        return 0;
    return std::clamp(current, 0, remainingPageCount - 1);
}

std::optional<std::pair<int, int>> MovedPageSpan(int target, const std::vector<uint32_t>& moved, int pageCount) {
    if (moved.empty() || pageCount <= 0)
        return std::nullopt;
    const auto [lowest, highest] = std::minmax_element(moved.begin(), moved.end());
    // Moving pages 5 and 6 to target 2 of ten pages gives (2, 6).
    const int low = std::max(0, std::min(target, static_cast<int>(*lowest)));
    const int high = std::min(std::max(target, static_cast<int>(*highest)), pageCount - 1);
    // Happens when every index lies past the end, such as page 12 moved to 12 of ten pages.
    if (low > high)
        return std::nullopt;
    return std::make_pair(low, high);
}
