// What a render context collects for one rendering: layers of recorded content, each
// drawn under its own matrix, and the page cache to trim afterwards.
#pragma once

#include <mupdf/fitz.h>

#include <memory>
#include <vector>

#include "pdf-extensions/render_image_cache.h"
#include "implementation/render/page_render_state.h"

class PageImpl;
class FormContentObjects;

namespace pdsdk {

struct RenderLayer {
    DisplayListPtr list;                          // kept for as long as the layer lives
    std::shared_ptr<PageRenderCache> imageCache;  // what the list's images draw from
    fz_matrix matrix = fz_identity;               // from the list's space to device pixels
};

struct RenderLayerList {
    // The page cache of a page layer's list, trimmed after renders that limit it; null for forms.
    std::shared_ptr<PageRenderCache> pageCache;
    std::vector<RenderLayer> layers;
};

// Another holder of the same layers (the lists and caches are shared, not copied).
RenderLayerList ShareLayers(const RenderLayerList& layers);

// The page's content under matrix (page space to device pixels); a layer without a list
// when the page cannot be interpreted.
RenderLayer PageContentLayer(PageImpl* page, const fz_matrix& matrix);

// The content of a form XObject, clipped to its box, under matrix (from the space of the
// form's objects, after the form's own /Matrix, to device pixels). Recorded for this layer
// only; a layer without a list when the form cannot be interpreted.
RenderLayer FormContentLayer(const FormContentObjects& form, const fz_matrix& matrix);

}  // namespace pdsdk
