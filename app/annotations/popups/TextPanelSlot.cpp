/*
 * Lends one text tool its style panel: the first Attach creates it, and each later one reloads and
 * hides the same panel before handing it to the group button.
 */
#include "annotations/popups/TextPanelSlot.h"

#include "annotations/popups/TextToolStylePanel.h"
#include "base/host/AppHost.h"
#include "view/ToolGroups.h"

TextPanelSlot::TextPanelSlot() = default;

// Defined where TextToolStylePanel is complete, as unique_ptr needs to delete it.
TextPanelSlot::~TextPanelSlot() = default;

void TextPanelSlot::Attach(AppHost& host, FreeTextTool& tool, int intent) {
    if (!panel_)
        panel_ = std::make_unique<TextToolStylePanel>();
    panel_->SetTool(&tool);
    panel_->SetIntent(intent);
    panel_->hide();
    host.SetToolButtonPopupAllViews(tool_group_buttons::kTextBoxes, panel_.get());
}

void TextPanelSlot::Hide() {
    if (panel_)
        panel_->hide();
}
