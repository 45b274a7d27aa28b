/*
 * Makes the picture and its drawing device as a pair and reuses both while size and pixel ratio
 * stay the same.
 */
#include "view/ViewCanvas.h"

#include "IPDF_DIBitmap.h"
#include "IPDF_RenderContext.h"
#include "pdsdk.h"

ViewCanvas::ViewCanvas() = default;

ViewCanvas::~ViewCanvas() = default;

bool ViewCanvas::Prepare(QSize size, double devicePixelRatio) {
    if (size.isEmpty())
        return false;
    if (device_ && image_.size() == size && image_.devicePixelRatio() == devicePixelRatio)
        return true;
    // The old device refers to the old image's pixels, so it goes before the image is replaced.
    device_.reset();
    image_ = QImage(size, QImage::Format_RGB32);
    if (image_.isNull())
        return false;
    image_.setDevicePixelRatio(devicePixelRatio);
    EngineHandle<IPDF_WindowsDevice> device(PDSDK_CreateWindowsDevice());
    const PDSDK_DeviceContext context{image_.bits(), image_.width(), image_.height(),
                                      static_cast<int>(image_.bytesPerLine()), kBitmapRgb32};
    if (!device || !device->AttachDC(&context))
        return false;
    // Stored only once attached, so after a failure Device() is null and the next Prepare tries
    // again.
    device_ = std::move(device);
    return true;
}
