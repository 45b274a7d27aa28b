// ShapeStyleBar: the small floating bar over a selected shape (square, circle, stamp,
// ink, line, polygon, polyline, measurements included) that restyles it in place: border
// colour, fill colour (shapes with an inside), border width and opacity in panels that open
// below the bar, then duplicate, comment and delete. Each change is one undo step. The bar
// never takes the focus; it follows its annotation while the view scrolls and hides when the
// annotation is no longer selected in the active document.
#pragma once

#include "annotations/popups/StyleBarWindow.h"

class ShapeStyleBar final : public StyleBarWindow {
public:
    enum Item : int { kBorderItem = 1, kFillItem, kWidthItem, kOpacityItem, kDuplicateItem, kCommentItem, kDeleteItem };
    enum Panel : int { kNoPanel = 0, kBorderPanel, kFillPanel, kWidthPanel, kOpacityPanel };
    static constexpr int kMaxWidth = 8;

    ShapeStyleBar(AnnotWorkspace& workspace, QWidget* view);

    // Shows the bar over the annotation with every panel closed.
    void ShowFor(PageViewItem* item, IPDF_Annot* annotation);
    void Hide() override;

    // Whether the bar offers a fill colour: shapes with an inside and area measurements.
    static bool OffersFill(IPDF_Annot* annotation);
    int OpenPanel() const { return panel_; }
    int BorderColor() const { return borderColor_; }
    int FillColor() const { return fillColor_; }
    int LineWidth() const { return width_; }
    int OpacityPercent() const { return opacity_; }
    int PanelWidth() const;
    // The band a press on the open slider grabs, in bar pixels.
    QRect TrackBand() const;

    void DuplicateAnnot();
    void DeleteAnnot();
    void OpenComment();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void Refit() override;

private:
    void LoadStyle();
    void TogglePanel(int panel);
    void PickCustomColor();
    void ApplyColor(int color);
    void EndDrag();
    int PanelCells() const;
    int SliderFull() const { return panel_ == kWidthPanel ? kMaxWidth : 100; }

    void PaintItems(QPainter& painter) const;
    void PaintPanel(QPainter& painter) const;

    bool offersFill_ = false;
    int borderColor_ = 0;
    int fillColor_ = -1;
    int width_ = 1;
    int opacity_ = 100;
    int hoverItem_ = -1;
    int hoverCell_ = -1;
    int panel_ = kNoPanel;
    bool dragging_ = false;
};
