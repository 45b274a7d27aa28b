// RenderContext: collects one layer and renders it into a bitmap, followed by the
// annotations of the page it was last given.
#pragma once

#include <memory>

#include "IPDF_RenderContext.h"
#include "implementation/render/render_layers.h"

class PageImpl;

class RenderContext : public IPDF_RenderContext {
public:
    void Release() override { delete this; }
    void AddFormLayer(IPDF_FormObject* form, IPDF_Matrix* matrix) override;
    void AddPageLayer(IPDF_Page* page, IPDF_Matrix* matrix) override;
    void RenderToBitmap(IPDF_DIBitmap* target, IPDF_Matrix* annotMatrix, const RenderOptionRecord& options) override;

    // What was added since the last render; null when nothing was.
    const pdsdk::RenderLayerList* Layers() const { return layers_.get(); }
    // Adds a layer after those collected, starting the list when there is none.
    void AddLayer(pdsdk::RenderLayer layer);

    static RenderContext* From(IPDF_RenderContext* context) { return static_cast<RenderContext*>(context); }

private:
    PageImpl* page_ = nullptr;  // whose annotations are drawn; kept after renders
    std::unique_ptr<pdsdk::RenderLayerList> layers_;
};
