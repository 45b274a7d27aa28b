// TextBoxStyleBar: the floating bar over a selected text box, typewriter text or
// callout, or over the one the text tool edits: text colour, font and size, border colour,
// background colour and thickness (not for typewriter text), opacity, duplicate and delete.
// Every choice leaves as one style change: the text tool applies it to the box it edits (to
// its selection, or to the next typed text), otherwise it changes the whole box; each is one
// undo step. The bar never takes the focus, follows its box and hides when the box is neither
// selected in the active document nor being edited.
#pragma once

#include "annotations/popups/StyleBarWindow.h"
#include "annotations/popups/StyleFontFaces.h"
#include "annotations/tools/FreeTextStyle.h"

class FreeTextTool;

class TextBoxStyleBar final : public StyleBarWindow {
public:
    TextBoxStyleBar(AnnotWorkspace& workspace, QWidget* view);

    void ShowFor(PageViewItem* item, IPDF_Annot* annotation);
    void Hide() override;
    // Reads the box's style again and repaints.
    void Refresh();

    const FreeTextStyle& Style() const { return style_; }
    int OpenPanel() const { return panel_; }
    int FontScroll() const { return fontScroll_; }
    int PanelWidth() const;
    // The row of the family table the font panel checks; -1 none.
    int CheckedFontRow() const;
    const style_kit::FontFaces& Faces() const { return faces_; }

    // Sends one change to the text tool or the box.
    void ApplyChange(const FreeTextStyleChange& change);
    void DuplicateAnnot();
    void DeleteAnnot();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool StillWanted(DocumentInterface* document, IPDF_Annot* annotation) const override;
    void Refit() override;

private:
    // The text tool when it edits this bar's box.
    FreeTextTool* EditingTool() const;
    void LoadStyle();
    void TogglePanel(int panel);
    void PressOnPanel(QPoint point);
    void PickCustomColor(int cell);
    void EndDrags();

    void PaintItems(QPainter& painter) const;
    void PaintPanel(QPainter& painter) const;
    void PaintFontRows(QPainter& painter, int width) const;
    void PaintValueCells(QPainter& painter) const;
    void PaintSliders(QPainter& painter, int width) const;
    void PaintThicknessPresets(QPainter& painter, int width) const;

    int intent_ = 0;
    FreeTextStyle style_;
    style_kit::FontFaces faces_;
    int hoverItem_ = -1;
    int panel_ = 0;
    int panelHover_ = -1;
    int fontScroll_ = 0;
    bool opacityDrag_ = false;
    bool thicknessDrag_ = false;
};
