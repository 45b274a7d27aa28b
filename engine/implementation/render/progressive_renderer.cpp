/*
 * Puts a ProgressiveRender behind the public interface, handing it the context's layers, the bound
 * device and the caller's pause handler. The handler is wrapped afresh for each call and not kept
 * between calls. Once a rendering has finished or failed, another Start fails until Stop has
 * returned the renderer to ready.
 */
#include "implementation/render/progressive_renderer.h"

#include "IPDF_Progress.h"
#include "implementation/render/device_common.h"
#include "implementation/render/render_context.h"

bool RenderPause::NeedToPauseNow() { return handler_ && handler_->ShouldPause() != 0; }

// Any status other than ready, to be continued or failed is reported as done.
int ProgressiveRenderer::GetStatus() {
    const int status = render_.Status();
    return status == kRenderReady || status == kRenderToBeContinued || status == kRenderFailed ? status : kRenderDone;
}

// A null context gives null layers, which render_.Start answers with a failed status.
void ProgressiveRenderer::Start(IPDF_RenderContext* context, IPDF_Device* device, const RenderOptionRecord& record,
                                IPDF_PauseHandler* pause, int) {
    // Rendering reads the recorded content, never the page objects, so nothing is dropped.
    const pdsdk::RenderLayerList* layers = context ? RenderContext::From(context)->Layers() : nullptr;
    RenderPause adapter(pause);
    render_.Start(layers, pdsdk::BoundDeviceOf(device),
                  pdsdk::RenderOptions::FromRecord(record, pdsdk::kDefaultImageCacheLimit), &adapter);
}

void ProgressiveRenderer::StartOnBitmap(IPDF_RenderContext* context, IPDF_Device* device,
                                        const RenderOptionRecord& options, IPDF_PauseHandler* pause, int dropObjects) {
    Start(context, device, options, pause, dropObjects);
}

void ProgressiveRenderer::Continue(IPDF_PauseHandler* pause) {
    RenderPause adapter(pause);
    render_.Continue(&adapter);
}

void ProgressiveRenderer::Stop() { render_.Clear(); }
