/*
 * Binds the device to an engine bitmap and fills single pixels and rectangles on it.
 */
#include "implementation/render/fxge_device.h"

#include "implementation/dibitmap.h"

int BitmapDevice::AttachBitmap(IPDF_DIBitmap* bitmap) {
    const auto* engineBitmap = dynamic_cast<EngineBitmap*>(bitmap);
    if (!engineBitmap)
        return 0;
    const pdsdk::PixelTarget target = pdsdk::PixelTarget::Of(*engineBitmap);
    if (!target.IsValid())
        return 0;
    // Reached only after both checks, so a refused bitmap leaves the earlier binding in place.
    device_ = std::make_unique<pdsdk::RenderDevice>(target);
    return 1;
}

int BitmapDevice::SetPixel(int x, int y, uint32_t argb, int) {
    if (!device_)
        return 0;
    if (device_->SetPixel(x, y, argb))
        return 1;
    // When the direct write is refused, the pixel is filled as a rectangle one pixel wide and
    // high: (5, 7) becomes (5, 7, 6, 8).
    return device_->FillRect(fz_make_irect(x, y, x + 1, y + 1), argb) ? 1 : 0;
}

int BitmapDevice::FillRect(const IntRect& rect, uint32_t argb, int) {
    return device_ && device_->FillRect(fz_make_irect(rect.left, rect.top, rect.right, rect.bottom), argb) ? 1 : 0;
}
