/*
 * Gathers layers from a page, a form or a ready-made RenderLayer, then draws them into a bitmap in
 * one call. The page and form calls fill only an empty list, while AddLayer appends to whatever is
 * there. A one-shot render takes the list away from the context, so layers must be added again
 * before the next one, but the page stays set for its annotations.
 */
#include "implementation/render/render_context.h"

#include "IPDF_DIBitmap.h"
#include "IPDF_Matrix.h"
#include "implementation/dibitmap.h"
#include "implementation/matrix.h"
#include "core/objects/form_object.h"
#include "implementation/page.h"
#include "implementation/page_object.h"
#include "implementation/render/annotation_pass.h"
#include "implementation/render/progressive_render.h"
#include "implementation/render/render_device.h"

namespace {

// One-shot renders keep at most this many bytes of decoded images when the options ask.
constexpr uint32_t kOneShotImageCacheLimit = 30000000;

const FormContentObjects* FormOf(IPDF_FormObject* form) {
    const PageObject* object = static_cast<PageObjectImpl*>(form)->Object();
    if (!object || object->GetType() != PageObject::kForm)
        return nullptr;
    return static_cast<const PageFormObject*>(object)->Form();
}

}  // namespace

void RenderContext::AddPageLayer(IPDF_Page* page, IPDF_Matrix* matrix) {
    auto* enginePage = dynamic_cast<PageImpl*>(page);
    if (!enginePage || !matrix)
        return;
    // The page is recorded even when a layer already exists, so a later call can change whose
    // annotations are drawn without changing the content.
    page_ = enginePage;
    if (layers_)
        return;
    auto layers = std::make_unique<pdsdk::RenderLayerList>();
    layers->layers.push_back(pdsdk::PageContentLayer(enginePage, MatrixImpl::ValueOf(*matrix)));
    // Names the cache that ProgressiveRender trims after a successful rendering; a form's list
    // sets none, so nothing is trimmed for it.
    layers->pageCache = layers->layers.back().imageCache;
    layers_ = std::move(layers);
}

void RenderContext::AddFormLayer(IPDF_FormObject* form, IPDF_Matrix* matrix) {
    if (!form || !matrix || layers_)
        return;
    const FormContentObjects* contents = FormOf(form);
    if (!contents)
        return;
    auto layers = std::make_unique<pdsdk::RenderLayerList>();
    layers->layers.push_back(pdsdk::FormContentLayer(*contents, MatrixImpl::ValueOf(*matrix)));
    layers_ = std::move(layers);
}

void RenderContext::AddLayer(pdsdk::RenderLayer layer) {
    if (!layers_)
        layers_ = std::make_unique<pdsdk::RenderLayerList>();
    layers_->layers.push_back(std::move(layer));
}

void RenderContext::RenderToBitmap(IPDF_DIBitmap* target, IPDF_Matrix* annotMatrix, const RenderOptionRecord& record) {
    auto* bitmap = dynamic_cast<EngineBitmap*>(target);
    if (!layers_ || !bitmap || !annotMatrix)
        return;
    const pdsdk::RenderOptions options = pdsdk::RenderOptions::FromRecord(record, kOneShotImageCacheLimit);
    // Moving the list out empties the context on every path from here, whether or not the drawing
    // succeeds.
    const std::unique_ptr<pdsdk::RenderLayerList> layers = std::move(layers_);
    pdsdk::RenderDevice device(pdsdk::PixelTarget::Of(*bitmap));
    // The same bands as a progressive rendering, without pauses: both give the same pixels.
    pdsdk::ProgressiveRender render;
    // With a null pause, Start returns only when all bands are drawn or one has failed, so the
    // annotations land on top of the content.
    render.Start(layers.get(), &device, options, nullptr);
    pdsdk::DrawPageAnnotations(device, page_, MatrixImpl::ValueOf(*annotMatrix), options);
}
