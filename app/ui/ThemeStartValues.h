// The theme's start-up values: colours no theme changes, text sizes and layout metrics.
#pragma once

#include "ui/ThemeSlots.h"

// Writes the fixed colours, the light values of the slots only the dark regime changes,
// every size slot (float points) and every metric slot (device-independent pixels).
void FillThemeStartValues(ThemeSlotTable& table);

// The float held by a size slot.
float SlotAsFloat(uint32_t word);
