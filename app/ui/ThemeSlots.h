// The theme's table of 787 32-bit slots, addressed by number: colour slots hold 0xAARRGGBB,
// metric slots device-independent pixels, size slots float points. The numbering is shared
// with every window that paints from the theme.
#pragma once

#include <array>
#include <cstdint>

// One more than the highest slot, 786 (kReady), so valid slot numbers run from 0 to 786. The
// palette's rule index and its record of finished slots have this size too, and indexing a
// std::array with [] checks nothing, so a slot added past 786 needs this number raised first.
inline constexpr int kThemeSlotCount = 787;
using ThemeSlotTable = std::array<uint32_t, kThemeSlotCount>;

namespace theme_slot {

// Colours.
inline constexpr int kAccent = 24;
// Computed from the accent handed to DerivePalette, not read back from slot 24, so writing slot 24
// by hand leaves this one as it was.
inline constexpr int kHoverAccent = 25;
inline constexpr int kScrollThumb = 29;
inline constexpr int kScrollThumbHover = 30;
// A source for other slots: kTooltipBackground and several more copy it, slots 91 and 92 follow it
// through slot 83, and kAccentText is darkened or lightened until it reads on it. Changing the
// rule of 31 moves them all.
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
// The accent as text: readable on the window and on accent-washed fills.
inline constexpr int kAccentText = 205;
// Has its own pair of greys, 595959 and 9AA0A6, and does not follow the palette's shared Secondary
// rule.
inline constexpr int kSecondaryText = 206;
inline constexpr int kTooltipBackground = 473;

// Metrics, device-independent pixels.
inline constexpr int kCaptionLogoIcon = 5;
// Metric slots hold plain integers, 20 here, and must be read as such: SlotAsFloat would turn 20
// into a number next to zero.
inline constexpr int kCaptionNewFileIcon = 6;
inline constexpr int kCaptionButtonIcon = 7;
inline constexpr int kHomePageIcon = 9;
inline constexpr int kHomePageBadgeIcon = 10;
inline constexpr int kHomePageListButtonIcon = 11;
inline constexpr int kHomePageFileIcon = 12;
inline constexpr int kHomePageMoreIcon = 13;
inline constexpr int kQuickActionIcon = 14;
inline constexpr int kPageMarkSourceIcon = 133;
inline constexpr int kPageMarkKindIcon = 134;
inline constexpr int kPageMarkAlignmentIcon = 135;
inline constexpr int kNavPanelTabIcon = 354;
inline constexpr int kNavPanelColumnWidth = 355;
inline constexpr int kNavPanelButtonSize = 356;
inline constexpr int kNavPanelEmptyPicture = 357;
inline constexpr int kPanelHeaderIcon = 358;
inline constexpr int kCommentListIcon = 361;
inline constexpr int kCommentListChevronBox = 362;
inline constexpr int kPanelAnnotationToolIcon = 363;
inline constexpr int kToolbarIcon = 424;
inline constexpr int kToolPaneButton = 425;
inline constexpr int kToolPaneHorizontalPadding = 426;
inline constexpr int kToolPaneVerticalPadding = 427;
inline constexpr int kPageNavIcon = 441;
inline constexpr int kPageNavButton = 442;
inline constexpr int kPageNavBadgeIcon = 443;
inline constexpr int kPageNavStripWidth = 444;
inline constexpr int kAnnotationPropertyIcon = 449;
inline constexpr int kPasswordDialogIcon = 471;
inline constexpr int kMenuIcon = 488;
inline constexpr int kViewToolbarButton = 499;
inline constexpr int kViewToolbarDivider = 500;
inline constexpr int kViewToolbarButtonGap = 502;
inline constexpr int kViewToolbarImageTextGap = 503;
inline constexpr int kImageObjectBarIcon = 516;

// Appearance state.
inline constexpr int kPreset = 781;
// Slots 781 to 786 have neither a start value nor a palette rule, so FillThemeStartValues and
// DerivePalette leave them as they find them.
inline constexpr int kMode = 782;
inline constexpr int kCustomOn = 783;
inline constexpr int kCustomColor = 784;
inline constexpr int kIconsDark = 785;
inline constexpr int kReady = 786;

}  // namespace theme_slot
