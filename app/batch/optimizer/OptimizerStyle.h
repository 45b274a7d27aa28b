// The colours and the face of the optimizer's screens, derived from the theme
// at every paint (fixed colours where there is no theme).
#pragma once

#include <QString>

#include <cstdint>

struct OptimizerStyle {
    uint32_t background;
    uint32_t panelBackground;
    uint32_t cardBackground;
    uint32_t cardBorder;
    uint32_t border;
    uint32_t accent;
    uint32_t accentStrong;
    uint32_t accentTint;
    // The accent as text on the window and on the accent's tint (a chosen preset).
    uint32_t accentText;
    uint32_t warning;
    uint32_t warningTint;
    uint32_t text;
    uint32_t titleText;
    uint32_t secondaryText;
    uint32_t labelText;
    uint32_t divider;
    uint32_t accentWash;
    uint32_t accentWashLight;
    uint32_t iconTile;
    uint32_t iconColor;
    uint32_t trackColor;
    uint32_t overlayDim;
    QString fontFace;

    // The one style of the process, built on first use. Reload is for the UI
    // thread.
    static OptimizerStyle& Instance();
    static void Reload();
};

// a % of colour a and b % of colour b, per channel, opaque.
uint32_t BlendOptimizerColors(uint32_t a, int percentA, uint32_t b, int percentB);
