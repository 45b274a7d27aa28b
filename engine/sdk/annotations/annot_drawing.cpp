// Drawing one annotation on a device or a bitmap.
#include "IPDF_DIBitmap.h"
#include "sdk/annotations/annot.h"
#include "sdk/dibitmap.h"
#include "sdk/matrix.h"
#include "sdk/page.h"
#include "sdk/render/annotation_pass.h"
#include "sdk/render/device_common.h"

using namespace pdsdk;

int CPDSDK_AnnotImpl::DrawToDevice(IPDF_Page* page, IPDF_Device* device, IPDF_Matrix* matrix, int mode,
                                   const RenderOptionRecord* options) {
    // dynamic_cast also gives null for a null pointer or a page of another class, so one test
    // covers both. Returns 0 without drawing when the dictionary or an argument is missing.
    auto* enginePage = dynamic_cast<CPDSDK_PageImpl*>(page);
    RenderDevice* target = BoundDeviceOf(device);
    if (!dict_ || !enginePage || !target || !matrix || !options)
        return 0;
    // The caller's plain record is converted here, with the default image cache limit added.
    const RenderOptions renderOptions = RenderOptions::FromRecord(*options, kDefaultImageCacheLimit);
    return DrawAnnotation(*target, enginePage, this, mode, CPDSDK_Matrix::ValueOf(*matrix), &renderOptions) ? 1 : 0;
}

void CPDSDK_AnnotImpl::DrawToBitmap(IPDF_Page* page, IPDF_DIBitmap* bitmap, IPDF_Matrix* matrix, int mode) {
    auto* enginePage = dynamic_cast<CPDSDK_PageImpl*>(page);
    auto* target = dynamic_cast<CPDSDK_DIBitmap*>(bitmap);
    // The method returns nothing, so a caller cannot tell this early exit from a drawn annotation.
    if (!dict_ || !enginePage || !target || !matrix)
        return;
    RenderDevice device(PixelTarget::Of(*target));
    // A null options pointer is passed because this entry point takes none.
    DrawAnnotation(device, enginePage, this, mode, CPDSDK_Matrix::ValueOf(*matrix), nullptr);
}

// A render context draws the annotations of its page itself, after the page's layers.
int CPDSDK_AnnotImpl::DrawToContext(IPDF_Page*, IPDF_RenderContext*, IPDF_Matrix*, int) { return 0; }
