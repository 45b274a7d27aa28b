#include "annotations/popups/TextPanelSlot.h"

#include "annotations/popups/CVktEdt_TextToolStylePanel.h"
#include "base/host/iVktEdt_AppHost.h"
#include "view/ToolGroups.h"

TextPanelSlot::TextPanelSlot() = default;

TextPanelSlot::~TextPanelSlot() = default;

void TextPanelSlot::Attach(iVktEdt_AppHost& host, CVktEdt_FreeTextTool& tool, int intent) {
    if (!panel_)
        panel_ = std::make_unique<CVktEdt_TextToolStylePanel>();
    panel_->SetTool(&tool);
    panel_->SetIntent(intent);
    panel_->hide();
    host.SetToolButtonPopupAllViews(tool_group_buttons::kTextBoxes, panel_.get());
}

void TextPanelSlot::Hide() {
    if (panel_)
        panel_->hide();
}
