// The theme's table of 787 32-bit slots, addressed by number: colour slots hold 0xAARRGGBB,
// metric slots device-independent pixels, size slots float points. The numbering is shared
// with every window that paints from the theme.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kThemeSlotCount = 787;
using ThemeSlotTable = std::array<uint32_t, kThemeSlotCount>;

namespace theme_slot {

// Colours.
inline constexpr int kAccent = 24;
inline constexpr int kHoverAccent = 25;
inline constexpr int kScrollThumb = 29;
inline constexpr int kScrollThumbHover = 30;
inline constexpr int kWindowBackground = 31;
inline constexpr int kSecondaryButton = 54;
inline constexpr int kSecondaryButtonText = 62;
inline constexpr int kSecondaryButtonTextDisabled = 64;
inline constexpr int kPanelBackground = 65;
inline constexpr int kLine = 66;
inline constexpr int kListRowTextChecked = 80;
inline constexpr int kControlBackground = 106;
inline constexpr int kControlBackgroundDisabled = 107;
inline constexpr int kControlText = 110;
inline constexpr int kControlTextDisabled = 111;
inline constexpr int kPlaceholderText = 112;
inline constexpr int kDialogTitle = 199;
inline constexpr int kText = 200;
inline constexpr int kSecondaryText = 206;
inline constexpr int kTooltipBackground = 473;

// Appearance state.
inline constexpr int kPreset = 781;
inline constexpr int kMode = 782;
inline constexpr int kCustomOn = 783;
inline constexpr int kCustomColor = 784;
inline constexpr int kIconsDark = 785;
inline constexpr int kReady = 786;

}  // namespace theme_slot
