// TextPanelSlot: the style panel of one text tool ("Textbox", "TypeWriter" or "Callout"), made
// on the tool's first activation and kept as long as the tool. Each activation loads it for
// the tool's form and hangs it on the text tools' group button in every view.
#pragma once

#include <memory>

class CVktEdt_FreeTextTool;
class CVktEdt_TextToolStylePanel;
class iVktEdt_AppHost;

class TextPanelSlot {
public:
    TextPanelSlot();
    ~TextPanelSlot();
    TextPanelSlot(const TextPanelSlot&) = delete;
    TextPanelSlot& operator=(const TextPanelSlot&) = delete;

    void Attach(iVktEdt_AppHost& host, CVktEdt_FreeTextTool& tool, int intent);
    void Hide();
    CVktEdt_TextToolStylePanel* Panel() const { return panel_.get(); }

private:
    std::unique_ptr<CVktEdt_TextToolStylePanel> panel_;
};
