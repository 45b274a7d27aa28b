// Drawing layers on a device in steps. MuPDF cannot stop inside a drawing, so a step draws
// one horizontal band of the device's clip box with one layer; between bands the pause
// object decides whether the step ends.
#pragma once

#include <mupdf/fitz.h>

#include "IPDF_RenderContext.h"
#include "implementation/render/render_device.h"
#include "implementation/render/render_layers.h"
#include "implementation/render/render_options.h"
#include "implementation/render/render_pause.h"

namespace pdsdk {

class ProgressiveRender {
public:
    // PDSDK_RenderStatus.
    int Status() const { return status_; }

    // Starts from Ready; Failed (drawing nothing) when busy, without layers or without a device.
    // Keeps its own hold on the layers; the device must outlive the rendering.
    void Start(const RenderLayerList* layers, RenderDevice* device, const RenderOptions& options, IFX_Pause* pause);
    // Draws at least one band, then goes on until everything is drawn or pause asks to stop.
    void Continue(IFX_Pause* pause);
    // Abandons any rendering and returns to Ready.
    void Clear();

private:
    void Finish(int status);

    int status_ = kRenderReady;
    RenderLayerList layers_;
    RenderDevice* device_ = nullptr;
    RenderOptions options_;
    fz_irect area_ = fz_empty_irect;
    int bandRows_ = 0;
    size_t layer_ = 0;
    int bandTop_ = 0;
    fz_cookie cookie_{};
};

}  // namespace pdsdk
