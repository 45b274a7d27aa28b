/*
 * Finds the engine device behind a public device interface by a cast across to DeviceBinding, and
 * turns the line and bitmap calls shared by the devices into engine drawing.
 */
#include "implementation/render/device_common.h"

#include "implementation/dibitmap.h"
#include "implementation/render/device_paths.h"

namespace pdsdk {

RenderDevice* BoundDeviceOf(IPDF_Device* device) {
    auto* binding = dynamic_cast<DeviceBinding*>(device);
    return binding ? binding->BoundDevice() : nullptr;
}

bool DrawHairline(RenderDevice& device, float x1, float y1, float x2, float y2, uint32_t argb) {
    const PathPoint points[2] = {{x1, y1, kPathMoveTo}, {x2, y2, kPathLineTo}};
    // An empty dash list gives an unbroken line.
    const std::vector<float> solid;
    fz_context* ctx = Ctx();
    fz_path* path = nullptr;
    fz_stroke_state* stroke = nullptr;
    const bool built = TryMu(ctx, [&] {
        path = NewPathFromPoints(ctx, points, 2);
        stroke = NewStroke(ctx, 1.0f, solid);
    });
    // Both are taken over even after a failure: if the stroke throws, the path already made is
    // still dropped.
    const PathPtr heldPath(path);
    const StrokePtr heldStroke(stroke);
    return built && device.DrawPath(path, fz_identity, 0, 0, stroke, argb);
}

void DrawBitmapOn(RenderDevice* device, IPDF_DIBitmap* bitmap, int left, int top, int blendType) {
    const auto* source = dynamic_cast<EngineBitmap*>(bitmap);
    if (device && source)
        device->DrawBitmap(*source, left, top, blendType);
}

}  // namespace pdsdk
