// Recording a page's display list so that its images take their pixels from the page's
// render image cache: every image passed on is replaced by a stand-in whose pixels the
// cache supplies, decoding only what it does not hold yet.
#pragma once

#include <mupdf/fitz.h>

class PageRenderCache;

namespace pdsdk {

// What a recording saw of how the content blends.
struct RecordedBlending {
    // A group blends in a mode that reads the backdrop, other than multiply.
    bool withBackdrop = false;
    // A group blends in a mode that mixes the colour channels (hue, saturation, colour,
    // luminosity), whose result depends on the order of the channels.
    bool acrossChannels = false;
    // The content gives device RGB a colour space of its own (an output intent, DefaultRGB).
    bool redefinesRgb = false;

    // Whether groups recorded in B G R instead of device RGB draw the same pixels.
    bool SameInEitherOrder() const { return !acrossChannels && !redefinesRgb; }
};

// A device that passes everything on to target, images through stand-ins over cache. The
// cache must outlive every drawing of what target records; closing and dropping target
// stay with the caller. blending (kept by the caller while the device records) collects
// what the groups do. With rgbGroupsAsBgr, groups in device RGB are recorded in device B G R,
// the order of the pixels the engine draws on, so that drawing them converts nothing; a
// recording that turns out not SameInEitherOrder must be made again without.
fz_device* NewImageCachingDevice(fz_context* ctx, fz_device* target, PageRenderCache* cache, RecordedBlending* blending,
                                 bool rgbGroupsAsBgr);

}  // namespace pdsdk
