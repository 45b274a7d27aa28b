// TextToolStylePanel: the popup of the text tools' tool-strip button. It sets the
// style new text boxes, typewriter texts or callouts get: text colour, border colour and
// background colour (the typewriter has only the text colour), font and size. Each choice is
// written at once into the form's defaults (kept until the program ends) and goes on to the
// text tool, so a box being edited follows it too. A colour row shows its swatches while the
// mouse is on it and scrolls them with the wheel. The panel hides itself once the mouse has
// gone from it and from the button above, unless it is pinned.
#pragma once

#include <array>

#include "annotations/popups/StyleFontFaces.h"
#include "annotations/popups/ToolStylePanel.h"
#include "annotations/popups/TextToolPanelLayout.h"

class FreeTextTool;

class TextToolStylePanel final : public ToolStylePanel {
public:
    TextToolStylePanel();

    // The tool that receives the changes; null for none.
    void SetTool(FreeTextTool* tool) { tool_ = tool; }
    // Shows the form's style (0 text box, 1 typewriter, 2 callout; others are 0), every row
    // collapsed and no list open, sized for the form.
    void SetIntent(int intent);
    // Sends the form's current value of the kind to the tool.
    void ForwardChange(int kind);

    int Intent() const { return intent_; }
    int ExpandedRow() const { return expandedRow_; }
    int SwatchOffset(int row) const { return offsets_[static_cast<size_t>(row)]; }
    int OpenList() const { return openList_; }
    int FontScroll() const { return fontScroll_; }
    const style_kit::FontFaces& Faces() const { return faces_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void OnHidden() override;

private:
    void PressOn(int hit);
    void SetColor(int kind, int color);
    void PickCustomColor(int row);
    void ToggleList(int list);
    void ResizeToContent();
    int CurrentColor(int kind) const;

    void PaintTitle(QPainter& painter) const;
    void PaintRow(QPainter& painter, int row) const;
    void PaintBoxes(QPainter& painter) const;
    void PaintList(QPainter& painter) const;

    FreeTextTool* tool_ = nullptr;
    int intent_ = 0;
    int hover_ = text_panel::kHitNothing;
    int expandedRow_ = -1;
    std::array<int, 3> offsets_{};
    int openList_ = text_panel::kNoList;
    int listHover_ = -1;
    int fontScroll_ = 0;
    style_kit::FontFaces faces_;
};
