// How the colour slots follow the appearance choice: default light (preset 0, no custom
// accent, light), tinted light (every other light choice) and dark.
#pragma once

#include <cstdint>

#include "ui/ThemeSlots.h"

enum class ThemeRegime { DefaultLight, TintedLight, Dark };

// Rewrites every colour slot the theme derives from the accent; fixed colours, metrics and
// sizes are left as they are.
void DerivePalette(ThemeSlotTable& table, uint32_t accent, ThemeRegime regime);
