// TextPanelSlot: the style panel of one text tool ("Textbox", "TypeWriter" or "Callout"), made
// on the tool's first activation and kept as long as the tool. Each activation loads it for
// the tool's form and hangs it on the text tools' group button in every view.
#pragma once

#include <memory>

class FreeTextTool;
class TextToolStylePanel;
class AppHost;

class TextPanelSlot {
public:
    TextPanelSlot();
    ~TextPanelSlot();
    TextPanelSlot(const TextPanelSlot&) = delete;
    TextPanelSlot& operator=(const TextPanelSlot&) = delete;

    void Attach(AppHost& host, FreeTextTool& tool, int intent);
    void Hide();
    TextToolStylePanel* Panel() const { return panel_.get(); }

private:
    std::unique_ptr<TextToolStylePanel> panel_;
};
