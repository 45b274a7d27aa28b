// The page view's memory picture: an image of the client size with an engine drawing device
// over its pixels, so the viewer's bitmap and engine paths land in the same picture the
// overlays are painted on. The image is never copied while the device holds its pixels.
#pragma once

#include <QImage>
#include <QSize>

#include "base/engine/EngineHandle.h"

class IPDF_WindowsDevice;

class ViewCanvas {
public:
    ViewCanvas();
    ~ViewCanvas();
    ViewCanvas(const ViewCanvas&) = delete;
    ViewCanvas& operator=(const ViewCanvas&) = delete;

    // Makes a new picture when the size or the ratio changed; false when none can be made.
    // The size is in device pixels; painters on the picture draw in device-independent ones.
    bool Prepare(QSize size, double devicePixelRatio);
    QImage& Image() { return image_; }
    // Null until Prepare succeeded.
    IPDF_WindowsDevice* Device() const { return device_.get(); }

private:
    QImage image_;
    EngineHandle<IPDF_WindowsDevice> device_;
};
