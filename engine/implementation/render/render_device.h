// The engine's render device: draws on pixels it does not own, through MuPDF's draw device,
// inside a clip box that SaveState and RestoreState keep on a stack.
#pragma once

#include <mupdf/fitz.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/mupdf_guard.h"
#include "implementation/render/pixel_target.h"
#include "implementation/render/render_layers.h"
#include "implementation/render/render_options.h"

class EngineBitmap;

namespace pdsdk {

class RenderDevice {
public:
    explicit RenderDevice(const PixelTarget& target);

    const PixelTarget& Target() const { return target_; }
    fz_irect ClipBox() const { return clip_; }

    void SaveState();
    // Back to the last saved clip (the whole device when none was saved); keepSaved leaves
    // that state saved.
    void RestoreState(bool keepSaved);
    // Narrows the clip to rect.
    bool SetClipRect(const fz_irect& rect);

    // Sets one pixel inside the clip to the colour (0xAARRGGBB) without blending.
    bool SetPixel(int x, int y, uint32_t argb);
    bool FillRect(const fz_irect& rect, uint32_t argb);
    // Fills (fillArgb, when fillMode is 1 even-odd or 2 winding) and strokes (strokeArgb, when
    // stroke is given) a path under ctm.
    bool DrawPath(const fz_path* path, const fz_matrix& ctm, int fillMode, uint32_t fillArgb,
                  const fz_stroke_state* stroke, uint32_t strokeArgb);
    // Composites a bitmap at (left, top); blendType as IPDF_FxgeDevice::DrawBitmap.
    bool DrawBitmap(const EngineBitmap& bitmap, int left, int top, int blendType);
    // Draws a layer on the part of the device inside area.
    bool DrawLayer(const RenderLayer& layer, const fz_irect& area, const RenderOptions& options, fz_cookie* cookie);

    // Runs draw(ctx, device) with MuPDF's draw device over the part of the device inside area
    // and the clip; draw runs under fz_try and must hold nothing with a destructor. With
    // options that translate colours, draw lands on a transparent layer that is translated and
    // then composited. False when MuPDF failed.
    template <typename Draw>
    bool DrawWithMuPdf(const fz_irect& area, const RenderOptions* options, Draw&& draw);

private:
    bool Run(const fz_irect& area, const RenderOptions* options, void (*draw)(fz_context*, fz_device*, void*),
             void* closure);

    PixelTarget target_;
    fz_irect clip_;
    std::vector<fz_irect> saved_;
};

template <typename Draw>
bool RenderDevice::DrawWithMuPdf(const fz_irect& area, const RenderOptions* options, Draw&& draw) {
    return Run(
        area, options,
        [](fz_context* ctx, fz_device* device, void* closure) {
            (*static_cast<std::remove_reference_t<Draw>*>(closure))(ctx, device);
        },
        &draw);
}

// A colour 0xAARRGGBB as MuPDF's RGB components and alpha.
struct MuColor {
    float rgb[3];
    float alpha;
};
MuColor ToMuColor(uint32_t argb);

}  // namespace pdsdk
