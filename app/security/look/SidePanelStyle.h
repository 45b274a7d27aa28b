// The look the redaction panel, the signatures panel and the Protect tab's drop-downs share:
// their colours, derived from the theme at the moment they are asked for, and the font face.
#pragma once

#include <QColor>
#include <QString>

class ThemeManager;

// Mixes two colours channel by channel: factor 0 gives the first, 1 the second (limited to
// 0..1); the result is opaque.
QColor MixColor(QColor first, QColor second, double factor);

struct SidePanelStyle {
    QColor panelBackground;
    QColor cardBackground;
    QColor cardBorder;
    QColor outline;
    QColor accent;
    QColor accentStrong;
    QColor accentTint;
    QColor accentTintStrong;
    QColor danger;
    QColor dangerTint;
    QColor text;
    QColor titleText;
    QColor secondaryText;
    QColor mutedText;
    QColor bodyText;
    QColor noteText;
    QColor divider;
    QColor hoverFill;
    QColor accentWash;
    QColor iconColor;
    QColor neutralFill;
    QString fontFace;

    // The style of the theme; without one, the built-in light colours.
    static SidePanelStyle FromTheme(const ThemeManager* theme);
    // The style of the running theme.
    static SidePanelStyle Current();
};
