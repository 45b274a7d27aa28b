// ProgressiveRenderer: renders a render context's layers onto a device in steps that
// the caller's pause handler bounds.
#pragma once

#include "IPDF_RenderContext.h"
#include "implementation/render/progressive_render.h"
#include "implementation/render/render_pause.h"

// Asks the caller's pause handler whether a rendering should return control now.
class RenderPause final : public IFX_Pause {
public:
    explicit RenderPause(IPDF_PauseHandler* handler) : handler_(handler) {}
    bool NeedToPauseNow() override;

private:
    IPDF_PauseHandler* handler_;
};

class ProgressiveRenderer : public IPDF_ProgressiveRenderer {
public:
    void Release() override { delete this; }
    int GetStatus() override;
    void Start(IPDF_RenderContext* context, IPDF_Device* device, const RenderOptionRecord& options,
               IPDF_PauseHandler* pause, int dropObjects) override;
    void StartOnBitmap(IPDF_RenderContext* context, IPDF_Device* device, const RenderOptionRecord& options,
                       IPDF_PauseHandler* pause, int dropObjects) override;
    void Continue(IPDF_PauseHandler* pause) override;
    void Stop() override;

private:
    pdsdk::ProgressiveRender render_;
};
