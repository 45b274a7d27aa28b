/*
 * Builds the layers that a RenderDevice replays: a display list, the matrix to run it under and,
 * for pages, an image cache. Page layers share the list held by the page's render state, while
 * form layers record a new one by interpreting the form's stream. Each layer holds its own
 * reference to its list.
 */
#include "implementation/render/render_layers.h"

#include "core/objects/form_object.h"
#include "implementation/page.h"

namespace pdsdk {

// Takes another reference to each display list instead of copying its contents, so the result
// stays usable after the original list is destroyed.
RenderLayerList ShareLayers(const RenderLayerList& layers) {
    RenderLayerList shared;
    shared.pageCache = layers.pageCache;
    for (const RenderLayer& layer : layers.layers) {
        RenderLayer copy;
        if (layer.list)
            copy.list.reset(fz_keep_display_list(Ctx(), layer.list.get()));
        copy.imageCache = layer.imageCache;
        copy.matrix = layer.matrix;
        shared.layers.push_back(std::move(copy));
    }
    return shared;
}

RenderLayer PageContentLayer(PageImpl* page, const fz_matrix& matrix) {
    PageRenderState& state = page->RenderState();
    RenderLayer layer;
    if (fz_display_list* list = state.ContentList())
        layer.list.reset(fz_keep_display_list(Ctx(), list));
    layer.imageCache = state.ImageCache();
    layer.matrix = matrix;
    return layer;
}

RenderLayer FormContentLayer(const FormContentObjects& form, const fz_matrix& matrix) {
    fz_context* ctx = Ctx();
    const fz_rect box = form.BBox();  // in the stream's own space, before /Matrix
    // An empty box means no clipping: the form is recorded whole, in a list with infinite bounds.
    const bool clipped = !fz_is_empty_rect(box);
    fz_display_list* list = nullptr;
    fz_device* recorder = nullptr;
    fz_path* clip = nullptr;
    pdf_processor* interpreter = nullptr;
    const bool ok = TryMu(ctx, [&] {
        list = fz_new_display_list(ctx, clipped ? box : fz_infinite_rect);
        recorder = fz_new_list_device(ctx, list);
        if (clipped) {
            clip = fz_new_path(ctx);
            fz_rectto(ctx, clip, box.x0, box.y0, box.x1, box.y1);
            // The clip is recorded around the content and must be popped before the recorder is
            // closed.
            fz_clip_path(ctx, recorder, clip, 0, fz_identity, fz_infinite_rect);
        }
        interpreter = pdf_new_run_processor(ctx, recorder, fz_identity, "View", nullptr, nullptr, nullptr);
        // MuPDF takes the resources first, then the content stream.
        pdf_process_contents(ctx, interpreter, form.Document(), form.Resources(), form.Stream(), nullptr);
        pdf_close_processor(ctx, interpreter);
        if (clipped)
            fz_pop_clip(ctx, recorder);
        fz_close_device(ctx, recorder);
    });
    pdf_drop_processor(ctx, interpreter);
    fz_drop_path(ctx, clip);
    fz_drop_device(ctx, recorder);
    // After a failure the partial list is dropped and the layer goes out without one, which
    // DrawLayer treats as nothing to draw.
    RenderLayer layer;
    if (ok)
        layer.list.reset(list);
    else
        fz_drop_display_list(ctx, list);
    // Recording used the identity, so both matrices apply at replay: the form's own first, then
    // the caller's.
    layer.matrix = fz_concat(form.FormMatrix(), matrix);
    return layer;
}

}  // namespace pdsdk
