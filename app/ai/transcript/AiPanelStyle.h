// AiPanelStyle: the colours, face and text sizes every window of the assistant panel paints
// with, read from the theme once and again after every theme change, so that painting reads
// plain values. Colours are 0xAARRGGBB.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

struct AiPanelStyle {
    uint32_t backgroundColor = 0;
    uint32_t surfaceColor = 0;
    uint32_t borderColor = 0;
    uint32_t borderAltColor = 0;
    uint32_t accentColor = 0;
    uint32_t accentHoverColor = 0;
    uint32_t accentTintColor = 0;
    uint32_t mutedFillColor = 0;
    uint32_t userBubbleColor = 0;
    uint32_t textColor = 0;
    uint32_t secondaryTextColor = 0;
    uint32_t tertiaryTextColor = 0;
    uint32_t faintTextColor = 0;
    uint32_t dividerColor = 0;
    uint32_t disabledInputColor = 0;
    QString fontFace;
    float labelFontSize = 0;
    float captionFontSize = 0;
    float titleFontSize = 0;

    // The process-wide style, read from the theme on first use. UI thread only.
    static const AiPanelStyle& Get();
    // Reads the theme again; without a theme manager nothing changes.
    static void Reload();
};

inline QColor StyleColor(uint32_t argb) { return QColor::fromRgba(argb); }
