// The colours and the face the scanner dialog draws with, taken from the theme at every
// paint (fixed colours where there is no theme), and the short texts it shows for sizes and
// durations.
#pragma once

#include <QString>

#include <cstdint>

class ThemeManager;

struct ScannerStyle {
    uint32_t windowBackground;
    uint32_t panelBackground;
    uint32_t surface;
    uint32_t border;
    uint32_t textTint10;
    uint32_t divider;
    uint32_t accent;
    uint32_t accentStrong;
    uint32_t accentTint;
    uint32_t danger;
    uint32_t dangerTint;
    uint32_t success;
    uint32_t text;
    uint32_t textStrong;
    uint32_t textMuted;
    uint32_t textSecondary;
    uint32_t textTint10b;
    uint32_t cardBackground;
    uint32_t textTint6;
    uint32_t textTint12;
    uint32_t outline;
    uint32_t textTint5;
    uint32_t textTint38;
    uint32_t white;
    uint32_t textTint22;
    QString fontFace;

    // The style of the theme; with none, the fixed colours and the program's own face.
    static ScannerStyle From(const ThemeManager* theme);
    // The style of the theme of the moment.
    static ScannerStyle Current();
};

// "m:ss", or "h:mm:ss" from one hour on.
QString FormatDuration(uint32_t milliseconds);
