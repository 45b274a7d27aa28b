/*
 * Creates the panel on first attach, then reloads and rehangs that same panel each time.
 */
#include "annotations/popups/MeasurePanelSlot.h"

#include "annotations/popups/MeasureToolStylePanel.h"
#include "base/host/AppHost.h"
#include "view/ToolGroups.h"

MeasurePanelSlot::MeasurePanelSlot(int kind) : kind_(kind) {}

// Defined here because destroying the unique_ptr needs the panel's complete type, which the header
// only declares.
MeasurePanelSlot::~MeasurePanelSlot() = default;

void MeasurePanelSlot::Attach(AppHost& host) {
    if (!panel_)
        panel_ = std::make_unique<MeasureToolStylePanel>(host);
    panel_->Load(kind_);
    host.SetToolButtonPopupAllViews(tool_group_buttons::kMeasuring, panel_.get());
}

void MeasurePanelSlot::Hide() {
    if (panel_)
        panel_->hide();
}
