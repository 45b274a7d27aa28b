// ColorPickerPopup: the small popup of the appearance popup in which the user drags a knob
// along a hue bar; every hue chosen becomes the custom accent at once (saved and sent to
// every window). Left/Right move the hue by one degree (Shift: ten), Esc closes it.
#pragma once

#include <QWidget>

class ColorPickerPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 337;
    static constexpr int kHeight = 158;
    static constexpr int kDefaultHue = 120;

    // The picker starts at the custom colour's hue when the custom colour is on.
    explicit ColorPickerPopup(QWidget* owner);

    // Places the picker with its top-left corner at the screen point, kept 8 pixels inside
    // the work area.
    void OpenAt(QPoint global);
    static QPoint Place(QPoint global, const QRect& workArea);

    int Hue() const { return hue_; }
    void SetHueFromX(int x);
    void SetHue(int hue);
    QRect CloseBox() const { return QRect(306, 10, 20, 20); }
    QRect BarRect() const { return QRect(20, 88, 297, 10); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* owner_;
    int hue_ = kDefaultHue;
    bool dragging_ = false;
    bool closeHot_ = false;
};
