// What both drawing devices share: the engine render device they draw through, and the
// operations the two interfaces have in common.
#pragma once

#include <memory>

#include "IPDF_RenderContext.h"
#include "implementation/render/render_device.h"

namespace pdsdk {

// How the engine reaches the render device behind either device interface.
class DeviceBinding {
public:
    // Null until the device has something to draw on.
    virtual RenderDevice* BoundDevice() = 0;

protected:
    ~DeviceBinding() = default;
};

// The render device behind an IPDF_Device; null when it is not an engine device or has
// nothing to draw on.
RenderDevice* BoundDeviceOf(IPDF_Device* device);

// Draws a one-pixel line.
bool DrawHairline(RenderDevice& device, float x1, float y1, float x2, float y2, uint32_t argb);

template <typename Interface>
class CommonDevice : public Interface, public DeviceBinding {
public:
    RenderDevice* BoundDevice() override { return device_.get(); }

    int DrawLine(float x1, float y1, float x2, float y2, uint32_t argb, int, int) override {
        return device_ && DrawHairline(*device_, x1, y1, x2, y2, argb) ? 1 : 0;
    }
    void DrawBitmap(IPDF_DIBitmap* bitmap, int left, int top, int blendType) override;
    int StartRendering() override { return device_ ? 1 : 0; }
    void EndRendering() override {}
    void SaveState() override {
        if (device_)
            device_->SaveState();
    }
    void RestoreState(int keepSaved) override {
        if (device_)
            device_->RestoreState(keepSaved != 0);
    }
    int SetClipRect(const IntRect& rect) override {
        return device_ && device_->SetClipRect(fz_make_irect(rect.left, rect.top, rect.right, rect.bottom)) ? 1 : 0;
    }

protected:
    std::unique_ptr<RenderDevice> device_;
};

void DrawBitmapOn(RenderDevice* device, IPDF_DIBitmap* bitmap, int left, int top, int blendType);

template <typename Interface>
void CommonDevice<Interface>::DrawBitmap(IPDF_DIBitmap* bitmap, int left, int top, int blendType) {
    DrawBitmapOn(device_.get(), bitmap, left, top, blendType);
}

}  // namespace pdsdk
