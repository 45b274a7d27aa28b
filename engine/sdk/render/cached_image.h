// Recording a page's display list so that its images take their pixels from the page's
// render image cache: every image passed on is replaced by a stand-in whose pixels the
// cache supplies, decoding only what it does not hold yet.
#pragma once

#include <mupdf/fitz.h>

class CPDF_PageRenderCache;

namespace pdsdk {

// A device that passes everything on to target, images through stand-ins over cache. The
// cache must outlive every drawing of what target records; closing and dropping target
// stay with the caller. blendsWithBackdrop (kept by the caller while the device records)
// turns true when a group blends in a mode that reads the backdrop other than multiply.
fz_device* NewImageCachingDevice(fz_context* ctx, fz_device* target, CPDF_PageRenderCache* cache,
                                 bool* blendsWithBackdrop);

}  // namespace pdsdk
