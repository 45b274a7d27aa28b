// Drawing one annotation on a device or a bitmap, or adding it to a render context.
#include "IPDF_DIBitmap.h"
#include "implementation/annotations/annot.h"
#include "implementation/dibitmap.h"
#include "implementation/matrix.h"
#include "implementation/page.h"
#include "implementation/render/annotation_pass.h"
#include "implementation/render/device_common.h"
#include "implementation/render/render_context.h"

using namespace pdsdk;

int AnnotImpl::DrawToDevice(IPDF_Page* page, IPDF_Device* device, IPDF_Matrix* matrix, int mode,
                            const RenderOptionRecord* options) {
    // The cast gives null both for a null page and for a page of another class, so the one test
    // below covers both cases.
    auto* enginePage = dynamic_cast<PageImpl*>(page);
    RenderDevice* target = BoundDeviceOf(device);
    if (!dict_ || !enginePage || !target || !matrix || !options)
        return 0;
    // The record is turned into a local value that outlives the call below, which receives only
    // its address.
    const RenderOptions renderOptions = RenderOptions::FromRecord(*options, kDefaultImageCacheLimit);
    return DrawAnnotation(*target, enginePage, this, mode, MatrixImpl::ValueOf(*matrix), &renderOptions) ? 1 : 0;
}

void AnnotImpl::DrawToBitmap(IPDF_Page* page, IPDF_DIBitmap* bitmap, IPDF_Matrix* matrix, int mode) {
    auto* enginePage = dynamic_cast<PageImpl*>(page);
    auto* target = dynamic_cast<EngineBitmap*>(bitmap);
    if (!dict_ || !enginePage || !target || !matrix)
        return;
    // The device exists only for this call and targets the bitmap's own pixels. No render options
    // are passed on, and the drawing result is dropped because the method has nothing to return.
    RenderDevice device(PixelTarget::Of(*target));
    DrawAnnotation(device, enginePage, this, mode, MatrixImpl::ValueOf(*matrix), nullptr);
}

int AnnotImpl::DrawToContext(IPDF_Page* page, IPDF_RenderContext* context, IPDF_Matrix* matrix, int mode) {
    auto* enginePage = dynamic_cast<PageImpl*>(page);
    if (!dict_ || !enginePage || !context || !matrix)
        return 0;
    // Nothing is painted here: the annotation becomes a layer that is moved into the context.
    // Without a layer the answer is 0 and the context gains nothing.
    std::optional<RenderLayer> layer = AnnotationLayer(enginePage, this, mode, MatrixImpl::ValueOf(*matrix));
    if (!layer)
        return 0;
    RenderContext::From(context)->AddLayer(std::move(*layer));
    return 1;
}
