// SwatchRow: one colour row of the annotation popups: a well showing the current colour, six
// preset swatches and the custom-colour button. It knows where its parts lie, which part a
// point hits, which part is pressed and hovered, and paints itself.
#pragma once

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>

class QPainter;

class SwatchRow {
public:
    static constexpr int kPresetCount = 6;
    static constexpr int kCustomIndex = 6;
    static constexpr int kHitCount = 7;
    static constexpr int kNone = -1;

    // A row whose well and first part start at the top-left point, in popup pixels.
    static SwatchRow At(int left, int top);

    // The preset of that index (0 to 5) as 0x00BBGGRR.
    static int PresetColor(int index);
    // Swaps the red and blue bytes and drops the alpha byte: 0xAARRGGBB and 0x00BBGGRR turn
    // into each other.
    static uint32_t ColorRefToRgb(uint32_t color) {
        return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    }

    const QRect& Well() const { return well_; }
    const QRect& Hit(int index) const { return hits_[static_cast<size_t>(index)]; }
    // The part under the point, kNone off every part.
    int HitAt(QPoint point) const;
    // The well and every part.
    QRect Bounds() const;

    int pressed = kNone;
    int hover = kNone;

    // Paints the well in the colour (-1: the no-colour mark) with the icon on it, the two
    // separators, the swatches and the custom-colour button.
    void Paint(QPainter& painter, int color, const QImage& wellIcon) const;

private:
    QRect well_;
    std::array<QRect, kHitCount> hits_{};
};
