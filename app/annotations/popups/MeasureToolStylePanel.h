// MeasureToolStylePanel: the popup of the measuring tools' tool-strip button. It sets
// the border colour, the fill colour (area only), the width and the opacity that new
// distance, perimeter or area annotations get, and saves each choice at once in the
// defaults of the kind's annotation type (Line, PolyLine, Polygon). A colour row shows its
// swatches while the mouse is on it; the width and opacity rows have a slider and a list of
// presets. The panel hides itself once the mouse has gone from it and from the button above,
// unless it is pinned.
#pragma once

#include "annotations/popups/MeasurePanelLayout.h"
#include "annotations/popups/ToolStylePanel.h"

class AppHost;

class MeasureToolStylePanel final : public ToolStylePanel {
public:
    explicit MeasureToolStylePanel(AppHost& host);

    // Shows the values of the kind (1 distance, 2 perimeter, 3 area; anything else is 1) with
    // every row collapsed and no list open, sized for the kind.
    void Load(int kind);

    // The annotation type whose defaults a kind edits.
    static int AnnotTypeOf(int kind);

    int Kind() const { return kind_; }
    int BorderColor() const { return borderColor_; }
    int FillColor() const { return fillColor_; }
    int LineWidth() const { return width_; }
    int OpacityPercent() const { return opacity_; }
    int OpenList() const { return openList_; }
    int ExpandedRow() const { return expandedRow_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void OnHidden() override;
    // A slider drag keeps the panel shown.
    bool HoldsOpen() const override { return draggedRow_ != 0; }

private:
    void PressOn(int hit);
    void PickCustomColor(int row);
    void SetColor(int row, int color);
    void SetWidth(int width);
    void SetOpacity(int percent);
    void SaveEntry();
    void Collapse();
    void ToggleList(int list);
    void ResizeToContent();

    void PaintTitle(QPainter& painter) const;
    void PaintColorRow(QPainter& painter, int row) const;
    void PaintSliderRow(QPainter& painter, int row) const;
    void PaintList(QPainter& painter) const;

    AppHost& host_;
    int kind_ = measure_panel::kDistance;
    int hover_ = measure_panel::kHitNothing;
    int expandedRow_ = -1;
    int openList_ = measure_panel::kNoList;
    int listHover_ = -1;
    // The slider row being dragged, 0 none.
    int draggedRow_ = 0;
    int borderColor_ = 0;
    int fillColor_ = -1;
    int width_ = 1;
    int opacity_ = 100;
};
