// AnnotColorPopup: the small popup in which the user picks the colour of a note or a
// text-markup annotation: a well showing the current colour, six preset swatches and a
// custom-colour button. A colour is chosen by pressing and releasing on the same swatch.
// In tool mode it hangs on the tool's strip button and sets the colour of the tool's next
// annotations; in annotation mode it recolours one annotation (one undo step a change),
// which also becomes the default colour of its type.
#pragma once

#include "annotations/popups/AnnotPopupWindow.h"
#include "annotations/popups/SwatchRow.h"

class AnnotColorPopup final : public AnnotPopupWindow {
public:
    static constexpr int kDialogId = 529;
    static constexpr int kColorLabelId = 1481;

    AnnotColorPopup(AnnotPopupTarget target, QWidget* owner);

    // The colour in the well, 0x00BBGGRR, -1 for none.
    int CurrentColor() const { return color_; }
    const SwatchRow& Row() const { return row_; }
    // Makes the colour current and applies it to the target.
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
