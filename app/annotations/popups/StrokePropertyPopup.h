// StrokePropertyPopup: the look of lines, polylines and ink: a colour row, opacity
// and thickness. In tool mode it hangs on the drawing tool's strip button and sets the style
// of the tool's next annotations; in annotation mode it changes one annotation (one undo
// step a change) and the defaults of its type.
#pragma once

#include "annotations/popups/StrokeControlsPopup.h"
#include "annotations/popups/SwatchRow.h"

class StrokePropertyPopup final : public StrokeControlsPopup {
public:
    static constexpr int kDialogId = 533;
    static constexpr int kColorLabelId = 1481;

    StrokePropertyPopup(AnnotPopupTarget target, QWidget* owner);

    int CurrentColor() const { return color_; }
    const SwatchRow& Row() const { return row_; }
    void ApplyColor(int color);

protected:
    void ReadValues() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    SwatchRow row_;
    QRect label_;
    QString labelText_;
    int color_ = 0x0029EAFF;
};
