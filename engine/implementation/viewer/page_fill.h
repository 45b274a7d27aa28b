// Small helpers the viewer's pieces share: rectangles between the public and MuPDF forms,
// and the colour a page is filled with before its content is drawn.
#pragma once

#include <mupdf/fitz.h>

#include <cstdint>

#include "pdsdk_types.h"
#include "implementation/render/render_options.h"
#include "implementation/viewer/view_state.h"

inline fz_irect ToIrect(const IntRect& r) { return fz_make_irect(r.left, r.top, r.right, r.bottom); }

// White, or the render options' background colour (0x00BBGGRR) as opaque 0xAARRGGBB when
// the view uses a custom page colour.
inline uint32_t PageFillColor(const pdsdk::RenderOptions& options, const ViewState& state) {
    if (!state.customPageColor)
        return 0xFFFFFFFFu;
    const uint32_t c = options.backgroundColor;
    return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}
