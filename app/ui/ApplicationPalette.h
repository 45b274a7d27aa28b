// The theme's colours as the palette of the whole application, so that the windows Qt draws
// itself (menus, menu bar, tab bar, dialogs, message boxes, the empty main window) follow
// light and dark like the owner-drawn ones.
#pragma once

#include <QPalette>

#include "ui/ThemeSlots.h"

// The palette for the colours the table holds now.
QPalette ApplicationPaletteFor(const ThemeSlotTable& table);

// Makes the palette the application's, with tooltips, under the Fusion style (which draws
// from the palette wherever a platform style might not). Nothing without a QApplication.
void ApplyApplicationPalette(const QPalette& palette);
