// ColorSwatchButton: a colour swatch that opens the colour popup when clicked (by the
// pointer, Space or Enter); the dialog writes the chosen colour back with SetColor. The
// swatch is framed in orange while the pointer is over it and in blue while it has the
// keyboard focus; the pointer's frame wins.
#pragma once

#include <QAbstractButton>

#include <cstdint>

class ColorSwatchButton : public QAbstractButton {
public:
    explicit ColorSwatchButton(QWidget* parent = nullptr);

    // An opaque 0xFFRRGGBB colour.
    void SetColor(uint32_t argb);
    uint32_t GetColor() const { return color_; }
    bool IsHot() const { return hot_; }

    // The rectangle the colour fills, inside the swatch's frame.
    QRect SwatchRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    uint32_t color_ = 0xFF000000u;
    bool hot_ = false;
};
