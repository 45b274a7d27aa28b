/*
 * Draws a page into an engine bitmap of the wanted size and copies such bitmaps into images that
 * own their pixels. The two steps are separate, and the copied image stays valid after the bitmap
 * is released.
 */
#include "base/engine/PageRendering.h"

#include <cstring>

#include "IPDF_Matrix.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

}  // namespace

EngineHandle<IPDF_DIBitmap> RenderPageToSize(IPDF_Page& page, int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(1, 0, 0, 1, 0, 0));
    EngineHandle<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapArgb, width, height));
    EngineHandle<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    if (!matrix || !bitmap || !context)
        return nullptr;
    // Maps the page onto the whole bitmap, so its proportions follow width and height rather than
    // the page.
    page.GetDisplayMatrix(matrix.get(), 0, 0, width, height, 0);
    bitmap->Clear(kWhite);
    context->AddPageLayer(&page, matrix.get());
    const RenderOptionRecord options{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};
    context->RenderToBitmap(bitmap.get(), matrix.get(), options);
    return bitmap;
}

QImage CopyBitmapPixels(const IPDF_DIBitmap& bitmap) {
    const uint8_t* source = bitmap.GetBuffer();
    if (!source)
        return {};
    QImage image(bitmap.GetWidth(), bitmap.GetHeight(), QImage::Format_ARGB32);
    // Copies row by row because the bitmap's pitch may exceed the pixel bytes: a row of 3 pixels
    // takes 12 bytes, whatever the pitch.
    const auto rowBytes = static_cast<size_t>(bitmap.GetWidth()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(image.scanLine(y), source + static_cast<size_t>(y) * static_cast<size_t>(bitmap.GetPitch()),
                    rowBytes);
    return image;
}
