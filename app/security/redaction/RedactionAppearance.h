// How new redaction marks and the cover blocks that applying leaves look: the fill, and the
// overlay text with its font, size, colour and alignment. Each start of the program begins
// with these defaults; nothing is stored.
#pragma once

#include <QString>

// Colours here are Windows colour values: red in the lowest byte, then green, then blue.
constexpr int WindowsRgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }
// A Windows colour value as 0xRRGGBB, the way page objects take colours.
constexpr int WindowsColorToRgb(int color) {
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

struct RedactionAppearance {
    // The empty swatch of the panel: its low 24 bits give white.
    static constexpr int kNoFill = -1;
    static constexpr int kDefaultFontSize = 10;
    enum Alignment { kLeft = 0, kCentre = 1, kRight = 2 };

    int fillColor = WindowsRgb(17, 19, 24);
    bool overlayEnabled = false;
    QString overlayText = QStringLiteral("Redacted");
    QString fontName = QStringLiteral("Helvetica");
    int fontSize = kDefaultFontSize;
    int textColor = WindowsRgb(255, 255, 255);
    int alignment = kCentre;

    // The size the overlay text is written in: values below 1 count as the default.
    int EffectiveFontSize() const { return fontSize < 1 ? kDefaultFontSize : fontSize; }
};
