/*
 * Renders one page into a bitmap of its size at the given resolution and then releases everything,
 * so the caller gets no pixels back, only the work done.
 */
#include "support/engine_drawing.h"

#include <cmath>

#include "IPDF_DIBitmap.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"

namespace bench {

namespace {

constexpr float kPointsPerInch = 72;
constexpr RenderOptionRecord kOptions{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};

}  // namespace

void EngineDrawPage(IPDF_Page& page, float dpi) {
    // Sizes are taken as points, 72 to the inch, and rounded to the nearest pixel: 612 points at
    // 144 dpi give 612 * 144 / 72 = 1224 pixels.
    const int width = static_cast<int>(std::lround(page.GetWidth() * dpi / kPointsPerInch));
    const int height = static_cast<int>(std::lround(page.GetHeight() * dpi / kPointsPerInch));
    IPDF_DIBitmap* bitmap = PDSDK_NewDIBitmap(kBitmapRgb, width, height);
    bitmap->Clear(0xFFFFFFFF);
    IPDF_Matrix* matrix = PDSDK_NewMatrix(1, 0, 0, 1, 0, 0);
    page.GetDisplayMatrix(matrix, 0, 0, width, height, 0);
    IPDF_RenderContext* context = PDSDK_NewRenderContext();
    context->AddPageLayer(&page, matrix);
    context->RenderToBitmap(bitmap, matrix, kOptions);
    context->Release();
    matrix->Release();
    bitmap->Release();
}

}  // namespace bench
