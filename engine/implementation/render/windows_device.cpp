/*
 * Binds a device to the caller's pixel buffer and strokes or fills paths on it. Each drawing call
 * builds a MuPDF path and stroke inside TryMu, hands both to holders, and passes them to the
 * attached device's DrawPath. AttachDC has to succeed first, since the other methods here give 0
 * or null without a device.
 */
#include "implementation/render/windows_device.h"

#include <vector>

#include "IPDF_Matrix.h"
#include "implementation/dibitmap.h"
#include "implementation/matrix.h"
#include "implementation/render/device_paths.h"
#include "implementation/render/styled_stroke.h"

int PixelBufferDevice::AttachDC(const PDSDK_DeviceContext* dc) {
    if (!dc)
        return 0;
    pdsdk::PixelTarget target;
    target.buffer = dc->buffer;
    target.width = dc->width;
    target.height = dc->height;
    target.pitch = dc->pitch;
    target.type = dc->bitmapType;
    // A refused buffer returns before device_ is touched, so a device attached earlier stays in
    // use.
    if (!target.IsValid())
        return 0;
    device_ = std::make_unique<pdsdk::RenderDevice>(target);
    return 1;
}

IPDF_DIBitmap* PixelBufferDevice::GetBitmap() {
    if (!device_)
        return nullptr;
    const pdsdk::PixelTarget& t = device_->Target();
    return EngineBitmap::Borrow(t.type, t.width, t.height, t.pitch, t.buffer);
}

int PixelBufferDevice::DrawPolygon(const PathPoint* points, int count, int lineWidth, uint32_t strokeArgb,
                                   uint32_t fillArgb, int fillMode) {
    // A single point is accepted here, whereas the styled lines need two.
    if (!device_ || !points || count < 1)
        return 0;
    fz_context* ctx = pdsdk::Ctx();
    fz_path* path = nullptr;
    fz_stroke_state* stroke = nullptr;
    const std::vector<float> solid;
    const bool built = pdsdk::TryMu(ctx, [&] {
        path = pdsdk::NewPathFromPoints(ctx, points, count);
        stroke = pdsdk::NewStroke(ctx, static_cast<float>(lineWidth), solid);
    });
    // The holders take both pointers even when built is false: if NewStroke throws after the path
    // was made, the path still has an owner to drop it.
    const pdsdk::PathPtr heldPath(path);
    const pdsdk::StrokePtr heldStroke(stroke);
    return built && device_->DrawPath(path, fz_identity, fillMode, fillArgb, stroke, strokeArgb) ? 1 : 0;
}

int PixelBufferDevice::DrawStyledLine(FloatPoint from, FloatPoint to, uint32_t argb, int scale, int kind, int dashStyle,
                                      int, int, int, float width, IPDF_Matrix* matrix) {
    const FloatPoint* points[2] = {&from, &to};
    return StrokeStyled(points, 2, argb, scale, kind, dashStyle, width, matrix);
}

int PixelBufferDevice::DrawStyledPolyline(const FloatPoint* const* points, int count, uint32_t argb, int scale,
                                          int kind, int dashStyle, int, int, int, float width, IPDF_Matrix* matrix) {
    return StrokeStyled(points, count, argb, scale, kind, dashStyle, width, matrix);
}

// With a matrix that doubles, the point (10, 20) lands on pixel (20, 40), while a kind 5 line of
// width 3 at scale 1 stays about 4 pixels wide.
int PixelBufferDevice::StrokeStyled(const FloatPoint* const* points, int count, uint32_t argb, int scale, int kind,
                                    int dashStyle, float width, IPDF_Matrix* matrix) {
    pdsdk::StyledStroke style;
    if (!device_ || !points || count < 2 || !pdsdk::StyledStrokeFor(kind, dashStyle, width, scale, &style))
        return 0;
    // The points go to device pixels first, so that widths and dashes are device units.
    const fz_matrix toDevice = matrix ? MatrixImpl::ValueOf(*matrix) : fz_identity;
    std::vector<PathPoint> path;
    for (int i = 0; i < count; ++i) {
        // A null point ends the call before anything is drawn, so no partial line is left behind.
        if (!points[i])
            return 0;
        const fz_point p = fz_transform_point(fz_make_point(points[i]->x, points[i]->y), toDevice);
        path.push_back(PathPoint{p.x, p.y, i == 0 ? kPathMoveTo : kPathLineTo});
    }
    fz_context* ctx = pdsdk::Ctx();
    fz_path* line = nullptr;
    fz_stroke_state* stroke = nullptr;
    const bool built = pdsdk::TryMu(ctx, [&] {
        line = pdsdk::NewPathFromPoints(ctx, path.data(), count);
        stroke = pdsdk::NewStroke(ctx, style.width, style.dashes);
    });
    const pdsdk::PathPtr heldPath(line);
    const pdsdk::StrokePtr heldStroke(stroke);
    // The points already went through the matrix above, so the path is drawn under identity;
    // passing the matrix again would apply it twice.
    return built && device_->DrawPath(line, fz_identity, 0, 0, stroke, argb) ? 1 : 0;
}
