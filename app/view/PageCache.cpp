/*
 * Keeps page indexes in a list with the latest used at the back, so trimming starts at the front.
 * The release callback both decides and releases, and its answer settles whether an index leaves
 * the list.
 */
#include "view/PageCache.h"

#include <algorithm>

void PageCache::Use(int index) {
    pages_.remove(index);
    pages_.push_back(index);
}

void PageCache::Forget(int index) { pages_.remove(index); }

bool PageCache::Keeps(int index) const { return std::find(pages_.begin(), pages_.end(), index) != pages_.end(); }

bool PageCache::OverBounds(const BytesInUse& bytesInUse) const {
    return pages_.size() > bounds_.mostPages || bytesInUse() > bounds_.mostBytes;
}

int PageCache::Trim(const BytesInUse& bytesInUse, const Release& release) {
    int released = 0;
    // The bounds are checked again after each page. With four pages listed as 4, 7, 9, 1, room for
    // two and 4 refusing, 7 and 9 go.
    for (auto page = pages_.begin(); page != pages_.end() && OverBounds(bytesInUse);) {
        if (release(*page)) {
            page = pages_.erase(page);
            ++released;
        } else {
            ++page;
        }
    }
    return released;
}

int PageCache::ReleaseAll(const Release& release) {
    const size_t before = pages_.size();
    pages_.remove_if([&release](int index) { return release(index); });
    return static_cast<int>(before - pages_.size());
}
