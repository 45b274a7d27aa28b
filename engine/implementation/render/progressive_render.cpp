#include "implementation/render/progressive_render.h"

#include <algorithm>

namespace pdsdk {
namespace {

// About this many pixels a band. Every band walks the whole display list and scales its
// images again, so a page on screen or at 150 dpi is drawn in one band; a page printed at a
// high resolution still pauses within itself.
constexpr int kBandPixels = 4194304;
constexpr int kMinBandRows = 16;

}  // namespace

void ProgressiveRender::Start(const RenderLayerList* layers, RenderDevice* device, const RenderOptions& options,
                              IFX_Pause* pause) {
    if (status_ != kRenderReady || !layers || !device) {
        status_ = kRenderFailed;
        return;
    }
    layers_ = ShareLayers(*layers);
    device_ = device;
    options_ = options;
    device_->SaveState();
    area_ = fz_intersect_irect(device_->ClipBox(), device_->Target().Bounds());
    const int width = std::max(1, area_.x1 - area_.x0);
    bandRows_ = std::max(kMinBandRows, kBandPixels / width);
    layer_ = 0;
    bandTop_ = area_.y0;
    cookie_ = fz_cookie{};
    status_ = kRenderToBeContinued;
    Continue(pause);
}

void ProgressiveRender::Continue(IFX_Pause* pause) {
    while (status_ == kRenderToBeContinued) {
        if (layer_ >= layers_.layers.size() || fz_is_empty_irect(area_)) {
            Finish(kRenderDone);
            return;
        }
        const fz_irect band = fz_make_irect(area_.x0, bandTop_, area_.x1, std::min(bandTop_ + bandRows_, area_.y1));
        if (!device_->DrawLayer(layers_.layers[layer_], band, options_, &cookie_)) {
            Finish(kRenderFailed);
            return;
        }
        bandTop_ = band.y1;
        if (bandTop_ >= area_.y1) {
            ++layer_;
            bandTop_ = area_.y0;
        }
        const bool more = layer_ < layers_.layers.size();
        if (more && pause && pause->NeedToPauseNow())
            return;
    }
}

void ProgressiveRender::Finish(int status) {
    status_ = status;
    device_->RestoreState(false);
    if (status == kRenderDone && options_.LimitsImageCache() && layers_.pageCache)
        layers_.pageCache->Trim(options_.imageCacheLimit);
    layers_ = RenderLayerList{};
}

void ProgressiveRender::Clear() {
    cookie_.abort = 1;
    if (status_ == kRenderToBeContinued)
        device_->RestoreState(false);
    layers_ = RenderLayerList{};
    device_ = nullptr;
    status_ = kRenderReady;
}

}  // namespace pdsdk
