// PixelBufferDevice: draws on pixels the caller owns, with polygons and styled (dashed)
// lines on top of what both devices do.
#pragma once

#include "implementation/render/device_common.h"

// Works on one attached buffer at a time, whose memory the caller must keep alive while drawing.
// Both styled-line calls end in StrokeStyled, while polygons build their own plain stroke.
class PixelBufferDevice : public pdsdk::CommonDevice<IPDF_WindowsDevice> {
public:
    // The object deletes itself, so it must come from new.
    void Release() override { delete this; }
    int AttachDC(const PDSDK_DeviceContext* dc) override;
    IPDF_DIBitmap* GetBitmap() override;
    int DrawPolygon(const PathPoint* points, int count, int lineWidth, uint32_t strokeArgb, uint32_t fillArgb,
                    int fillMode) override;
    // The three unnamed ints have no effect on the line.
    int DrawStyledLine(FloatPoint from, FloatPoint to, uint32_t argb, int scale, int kind, int dashStyle, int, int, int,
                       float width, IPDF_Matrix* matrix) override;
    int DrawStyledPolyline(const FloatPoint* const* points, int count, uint32_t argb, int scale, int kind,
                           int dashStyle, int, int, int, float width, IPDF_Matrix* matrix) override;

private:
    int StrokeStyled(const FloatPoint* const* points, int count, uint32_t argb, int scale, int kind, int dashStyle,
                     float width, IPDF_Matrix* matrix);
};
