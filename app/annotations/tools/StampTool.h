// StampTool: the "Stamp" tool places the standard stamp chosen in the stamp menu
// where the user clicks: a Stamp annotation 56 units high, centred on the click, with its
// text, its look and a second line of author and date. Until then the stamp's picture follows
// the pointer. The placing is one undo step, and "Hand" becomes current again.
#pragma once

#include <QImage>

#include "base/host/StampChooser.h"
#include "base/host/ToolInterface.h"
#include "pdsdk_types.h"

class IPDF_Annot;

class StampTool final : public ToolInterface, public StampChooser {
public:
    static constexpr char kName[] = "Stamp";

    void SetHost(AppHost* host) override { host_ = host; }
    void Release() override {}
    const char* GetName() override { return kName; }
    void Activate(int argument) override;
    // The picture under the pointer goes with the tool.
    void Deactivate(ToolInterface* replacement) override;
    int OnLButtonDown(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) override;
    int DrawOverlay(PageViewItem* item, QPainter* painter) override;

    // StampChooser
    int StampCount() const override;
    StampLook GetStampLook(int index) const override;
    void ChooseStamp(int index, QImage preview) override;

    int StampIndex() const { return stampIndex_; }

    // Places the chosen stamp centred on the device point of the item's page, records the
    // step and tells the panels; the stamp, or null when the page cannot hold one.
    IPDF_Annot* PlaceStamp(PageViewItem* item, const IntPoint& point);

private:
    AppHost* host_ = nullptr;
    int stampIndex_ = 0;
    QImage preview_;
    IntPoint hover_{0, 0};
    bool hoverValid_ = false;
};
