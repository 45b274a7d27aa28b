// PageCache: which pages of a view keep their engine page (its parsed content, display list
// and text) while the reader looks elsewhere. Pages are listed in the order they were last
// used. Once more pages are kept than the bound allows, or the engine holds more bytes than
// its budget, the least recently used pages that may go are released; when the view goes
// idle, every page that may go is released. Whether a page may go (it is out of view and
// holds nothing a tool or an edit depends on) is for the caller to answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>

class PageCache {
public:
    struct Bounds {
        size_t mostPages = 0;
        int64_t mostBytes = 0;
    };
    // Releases the page of the index when it may go; true when it went.
    using Release = std::function<bool(int index)>;
    // The bytes the engine holds now.
    using BytesInUse = std::function<int64_t()>;

    explicit PageCache(Bounds bounds) : bounds_(bounds) {}

    // The page of the index was bound or drawn now.
    void Use(int index);
    // The page of the index was released by someone else.
    void Forget(int index);
    // The indexes no longer name the same pages (pages were moved, added or removed).
    void Clear() { pages_.clear(); }

    // While over the bounds, releases the least recently used pages that may go; answers how
    // many went.
    int Trim(const BytesInUse& bytesInUse, const Release& release);
    // Releases every page that may go; answers how many went.
    int ReleaseAll(const Release& release);

    size_t KeptCount() const { return pages_.size(); }
    bool Keeps(int index) const;

private:
    bool OverBounds(const BytesInUse& bytesInUse) const;

    Bounds bounds_;
    std::list<int> pages_;  // least recently used first
};
