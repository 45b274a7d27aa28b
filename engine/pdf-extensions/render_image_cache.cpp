/*
 * Keeps decoded pixmaps per image and level of detail, with a running total of their estimated
 * bytes. GetCachedBitmap answers from the list or decodes and appends, and Trim, ClearStream and
 * ClearAll give memory back through FreeStream, always a whole stream at a time. The cache holds
 * one reference to each listed image and one pixmap reference per entry, so callers drop only the
 * reference they were handed. The time count orders entries by when they were decoded.
 */
#include "pdf-extensions/render_image_cache.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/engine_context.h"

namespace {

constexpr size_t kEntriesKeptWhateverTheirSize = 15;

// The pixmap converted to the colour space; the pixmap is dropped either way. MuPDF errors
// are thrown.
fz_pixmap* ConvertedTo(fz_context* ctx, fz_pixmap* pixmap, fz_colorspace* colours) {
    fz_pixmap* converted = nullptr;
    // fz_try is built on setjmp, so a local assigned inside it needs fz_var to keep its value
    // afterwards.
    fz_var(converted);
    fz_try(ctx) converted = fz_convert_pixmap(ctx, pixmap, colours, nullptr, nullptr, fz_default_color_params, 1);
    fz_always(ctx) fz_drop_pixmap(ctx, pixmap);
    fz_catch(ctx) fz_rethrow(ctx);
    return converted;
}

// A size whose level of detail makes MuPDF decode the image at 1 / 2^l2factor: MuPDF
// subsamples by the largest power of two that keeps the image at least two pixels larger
// than the size it is drawn at.
fz_matrix SizeForLevel(const fz_image* image, int l2factor) {
    if (l2factor <= 0)
        return fz_scale(static_cast<float>(image->w), static_cast<float>(image->h));
    // The 2 taken off provides that margin: a 1000 x 800 image at level 2 gives 248 x 198, from
    // 250 x 200. Tiny images would reach zero or less, so 1 is the floor.
    return fz_scale(static_cast<float>(std::max(1, (image->w >> l2factor) - 2)),
                    static_cast<float>(std::max(1, (image->h >> l2factor) - 2)));
}

bool IsDct(fz_context* ctx, fz_image* image) {
    const fz_compressed_buffer* buffer = fz_compressed_image_buffer(ctx, image);
    return buffer && buffer->params.type == FZ_IMAGE_JPEG;
}

}  // namespace

uint32_t EstimatedBitmapSize(const fz_pixmap* bitmap) {
    if (!bitmap || !bitmap->samples)
        return 0;
    // Multiplied in 64 bits and capped, so a huge bitmap cannot wrap to a small size. A stride of
    // 3000 with 800 rows counts as 2,400,000 bytes.
    const uint64_t size = static_cast<uint64_t>(bitmap->stride) * static_cast<uint64_t>(bitmap->h);
    return static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
}

PageRenderCache::~PageRenderCache() { ClearAll(); }

fz_pixmap* PageRenderCache::GetCachedBitmap(fz_context* ctx, fz_image* image, int l2factor, fz_colorspace* rgbAs) {
    fz_matrix size = SizeForLevel(image, l2factor);
    bool held = false;
    auto stream = streams_.find(image);
    if (stream != streams_.end()) {
        for (const ImageCacheEntry& entry : stream->second.entries) {
            if (entry.level == l2factor) {
                ++timeCount_;
                return fz_keep_pixmap(ctx, entry.cachedBitmap);
            }
        }
    }
    // May throw; nothing of the cache has changed yet.
    fz_pixmap* decoded = fz_get_pixmap_from_image(ctx, image, nullptr, &size, nullptr, nullptr);
    // ConvertedTo uses up the old reference, so decoded again holds exactly one, now to the
    // converted pixmap.
    if (rgbAs && decoded->colorspace == fz_device_rgb(ctx))
        decoded = ConvertedTo(ctx, decoded, rgbAs);
    // MuPDF can answer two levels with the same pixmap from its own store. The second entry then
    // gets size 0, yet still owns a reference of its own.
    if (stream != streams_.end())
        for (const ImageCacheEntry& entry : stream->second.entries)
            held = held || entry.cachedBitmap == decoded;
    ImageCacheEntry entry;
    entry.timeCount = timeCount_;
    entry.cachedBitmap = decoded;
    entry.estimatedSize = held ? 0 : EstimatedBitmapSize(decoded);  // a bitmap counts once
    entry.imageWidth = image->w;
    entry.imageHeight = image->h;
    entry.dct = IsDct(ctx, image);
    entry.level = l2factor;
    entry.decodeWidth = decoded->w;
    entry.decodeHeight = decoded->h;
    ++timeCount_;
    bool cached = false;
    // Running out of memory here costs only the caching, not the drawing.
    try {
        StreamEntries& list = streams_[image];
        if (!list.image)
            list.image = fz_keep_image(ctx, image);
        list.entries.push_back(entry);
        cached = true;
    } catch (const std::bad_alloc&) {
    }
    if (!cached)
        return decoded;  // usable for this drawing, just not kept
    cacheSize_ += entry.estimatedSize;
    // The decode's own reference now belongs to the entry, so the caller gets an extra one.
    return fz_keep_pixmap(ctx, decoded);
}

const std::vector<ImageCacheEntry>* PageRenderCache::EntriesOf(fz_image* image) const {
    const auto stream = streams_.find(image);
    return stream == streams_.end() ? nullptr : &stream->second.entries;
}

std::vector<ImageCacheEntry> PageRenderCache::AllEntries() const {
    std::vector<ImageCacheEntry> all;
    for (const auto& [image, stream] : streams_)
        all.insert(all.end(), stream.entries.begin(), stream.entries.end());
    return all;
}

void PageRenderCache::FreeStream(StreamEntries& stream) {
    fz_context* ctx = pdsdk::Ctx();
    for (ImageCacheEntry& entry : stream.entries) {
        // The min keeps the unsigned total from wrapping below zero.
        cacheSize_ -= std::min(cacheSize_, entry.estimatedSize);
        fz_drop_pixmap(ctx, entry.cachedBitmap);
    }
    stream.entries.clear();
    // Comes after the pixmaps and releases the reference that kept the image, and so the map's
    // key, alive. Callers then erase the map entry or clear the map.
    fz_drop_image(ctx, stream.image);
    stream.image = nullptr;
}

void PageRenderCache::ClearStream(fz_image* image) {
    const auto stream = streams_.find(image);
    if (stream == streams_.end())
        return;
    FreeStream(stream->second);
    streams_.erase(stream);
}

void PageRenderCache::ClearAll() {
    for (auto& [image, stream] : streams_)
        FreeStream(stream);
    streams_.clear();
    cacheSize_ = 0;
    timeCount_ = 0;
}

void PageRenderCache::Trim(uint32_t limit) {
    if (cacheSize_ <= limit)
        return;
    struct Aged {
        uint32_t timeCount;
        fz_image* image;
        size_t index;
    };
    std::vector<Aged> byAge;
    // A stream appears once per entry, and its oldest entry decides when it is reached. Later
    // mentions are harmless, as ClearStream ignores an image it no longer finds.
    for (const auto& [image, stream] : streams_)
        for (size_t i = 0; i < stream.entries.size(); ++i)
            byAge.push_back(Aged{stream.entries[i].timeCount, image, i});
    std::stable_sort(byAge.begin(), byAge.end(),
                     [](const Aged& a, const Aged& b) { return a.timeCount < b.timeCount; });
    if (timeCount_ == UINT32_MAX) {
        // Renumbers without changing the order: counts 10, 500 and 900 become 0, 1 and 2, and the
        // next entry gets 3.
        for (size_t order = 0; order < byAge.size(); ++order)
            streams_[byAge[order].image].entries[byAge[order].index].timeCount = static_cast<uint32_t>(order);
        timeCount_ = static_cast<uint32_t>(byAge.size());
    }
    const auto entryCount = [this] {
        size_t count = 0;
        for (const auto& [image, stream] : streams_)
            count += stream.entries.size();
        return count;
    };
    size_t next = 0;
    // Whole streams go, so the count can fall below 15: with 18 entries, 4 of them in the oldest
    // stream, one step leaves 14. The byte loop carries on from the same position.
    while (entryCount() > kEntriesKeptWhateverTheirSize && next < byAge.size())
        ClearStream(byAge[next++].image);
    while (cacheSize_ > limit && next < byAge.size())
        ClearStream(byAge[next++].image);
}
