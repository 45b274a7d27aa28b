// What rendering keeps of one page: the display list of its content, recorded once in page
// space (PDF units, y upwards), and its render image cache. The page owns it
// (PageImpl::RenderState) and drops it when its content changes.
#pragma once

#include <mupdf/fitz.h>

#include <memory>

#include "pdf-extensions/render_image_cache.h"
#include "core/mupdf_guard.h"
#include "implementation/render/cached_image.h"

class PageImpl;

namespace pdsdk {

using DisplayListPtr = MuPtr<fz_display_list, fz_drop_display_list>;

class PageRenderState {
public:
    explicit PageRenderState(PageImpl* page) : page_(page), imageCache_(std::make_shared<PageRenderCache>()) {}

    // The page's content as a display list in page space; recorded on first use. Null when
    // the page cannot be interpreted at all (a page with damaged content keeps what could be
    // read, as MuPDF's own interpreter does).
    fz_display_list* ContentList();
    // Whether the content blends with what is under it in a mode other than normal or
    // multiply, so that it is drawn on a transparent backdrop; records the list if need be.
    bool NeedsBackgroundAlpha();
    // The images of the content list draw from this cache; whoever keeps the list for a
    // drawing keeps the cache too.
    const std::shared_ptr<PageRenderCache>& ImageCache() const { return imageCache_; }

private:
    // The content recorded, groups in device RGB recorded in B G R when rgbGroupsAsBgr; null
    // when the page cannot be interpreted.
    fz_display_list* Record(bool rgbGroupsAsBgr, RecordedBlending* blending);

    PageImpl* page_;
    bool recorded_ = false;
    bool needsBackgroundAlpha_ = false;
    // Declared before the list: the list's images refer to the cache, so the list goes first.
    std::shared_ptr<PageRenderCache> imageCache_;
    DisplayListPtr contentList_;
};

// The matrix from page space to MuPDF's page coordinates (what pdf_run_page and friends
// prepend to the matrix they are given).
fz_matrix PageToMuPdfSpace(fz_context* ctx, pdf_page* page);

}  // namespace pdsdk
