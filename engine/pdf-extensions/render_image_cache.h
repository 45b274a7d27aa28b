// The render image cache of one page: the decoded images of the page's image streams, so
// that drawing the page again does not decode them again, trimmed to a byte budget.
//
// Each image stream (MuPDF's image object for it) has a list of entries, one per size it was
// decoded at. Rendering reaches the cache through the images of the page's display list (see
// implementation/render/cached_image.h); the viewer clears a page's cache when the page leaves the view.
#pragma once

#include <mupdf/fitz.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// One decoded image of an image stream.
struct ImageCacheEntry {
    uint32_t timeCount = 0;  // the cache's time count when the entry was decoded
    fz_pixmap* cachedBitmap = nullptr;
    uint32_t estimatedSize = 0;
    int imageWidth = 0;  // the stream's /Width and /Height
    int imageHeight = 0;
    bool dct = false;     // DCT (JPEG) encoded
    int level = 0;        // asked for at 1 / 2^level of the image's size
    int decodeWidth = 0;  // the size of the cached bitmap (MuPDF may answer a larger one it holds)
    int decodeHeight = 0;
};

class PageRenderCache {
public:
    PageRenderCache() = default;
    ~PageRenderCache();
    PageRenderCache(const PageRenderCache&) = delete;
    PageRenderCache& operator=(const PageRenderCache&) = delete;

    // The image decoded for 1 / 2^l2factor of its size: the cached bitmap when the stream has
    // one for that level, else a new decode that is added to the stream's list. A new
    // reference the caller drops. MuPDF errors are thrown (call inside fz_try). With rgbAs,
    // an image decoded in device RGB is kept in that colour space instead (the order of the
    // pixels it is drawn on), so that drawing it again converts nothing.
    fz_pixmap* GetCachedBitmap(fz_context* ctx, fz_image* image, int l2factor, fz_colorspace* rgbAs = nullptr);

    // Clears the least recently used streams while more than 15 entries are cached, then while
    // the cache holds more than limit bytes.
    void Trim(uint32_t limit);
    void ClearStream(fz_image* image);
    void ClearAll();

    uint32_t CacheSize() const { return cacheSize_; }
    uint32_t TimeCount() const { return timeCount_; }
    // The entries of a stream, in the order they were made; null when it has none.
    const std::vector<ImageCacheEntry>* EntriesOf(fz_image* image) const;
    // Every entry, stream by stream.
    std::vector<ImageCacheEntry> AllEntries() const;

private:
    struct StreamEntries {
        fz_image* image = nullptr;  // kept alive by the cache
        std::vector<ImageCacheEntry> entries;
    };

    void FreeStream(StreamEntries& stream);

    std::map<fz_image*, StreamEntries> streams_;
    uint32_t timeCount_ = 0;
    uint32_t cacheSize_ = 0;
};

// The estimated memory of a decoded bitmap: its rows.
uint32_t EstimatedBitmapSize(const fz_pixmap* bitmap);
