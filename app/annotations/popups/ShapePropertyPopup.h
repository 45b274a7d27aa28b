// ShapePropertyPopup: the look of squares, circles and polygons: a border colour row,
// a fill colour row (whose no-colour choice leaves the shape unfilled), opacity and
// thickness. Tool mode and annotation mode as the stroke popup. A row acts only when the
// button goes up over the swatch of that row where it went down.
#pragma once

#include <array>

#include "annotations/popups/StrokeControlsPopup.h"
#include "annotations/popups/SwatchRow.h"

class ShapePropertyPopup final : public StrokeControlsPopup {
public:
    static constexpr int kDialogId = 535;
    static constexpr int kBorderLabelId = 1481;
    static constexpr int kFillLabelId = 1482;
    static constexpr int kBorderRow = 0;
    static constexpr int kFillRow = 1;

    ShapePropertyPopup(AnnotPopupTarget target, QWidget* owner);

    int BorderColor() const { return colors_[kBorderRow]; }
    int FillColor() const { return colors_[kFillRow]; }
    const SwatchRow& Row(int row) const { return rows_[static_cast<size_t>(row)]; }
    void ApplyBorderColor(int color);
    void ApplyFillColor(int color);

protected:
    void ReadValues() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Apply(int row, int color);

    std::array<SwatchRow, 2> rows_;
    std::array<QRect, 2> labels_;
    std::array<QString, 2> labelTexts_;
    std::array<int, 2> colors_{0x0029EAFF, -1};
};
