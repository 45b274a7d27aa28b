// Theme slots read by the kit's buttons and edits (numbering of ui/ThemeSlots.h).
#pragma once

namespace button_slot {

// Dialog buttons: fill and border, then text, each normal, hover, disabled.
inline constexpr int kPrimaryFill[3] = {51, 52, 53};
inline constexpr int kPrimaryText[3] = {59, 60, 61};
inline constexpr int kSecondaryFill[3] = {54, 55, 56};
inline constexpr int kSecondaryText[3] = {62, 63, 64};
inline constexpr int kFocusRing = 24;

// Radio button: fill and border normal, hover, checked; the unchecked inner disc.
inline constexpr int kRadioMark[3] = {35, 36, 37};
inline constexpr int kRadioCentre = 34;
// Check box.
inline constexpr int kCheckBorder[3] = {39, 40, 41};
inline constexpr int kCheckFill[3] = {42, 43, 44};
// Disabled marks: unchecked fill, border, checked fill. The checked fill is the muted grey
// of disabled text, so that the white dot or tick stays visible on it.
inline constexpr int kMarkDisabledFill = 45;
inline constexpr int kMarkDisabledBorder = 46;
inline constexpr int kMarkDisabledCheckedFill = 43;
// An unchecked check box is filled like any other control's background.
inline constexpr int kCheckUncheckedFill = 106;
// Segment button: fill, border and text normal, hover, checked; the accent bar.
inline constexpr int kSegmentFill[3] = {91, 92, 93};
inline constexpr int kSegmentBorder[3] = {94, 95, 96};
inline constexpr int kSegmentText[3] = {97, 98, 99};
inline constexpr int kSegmentAccentBar = 100;

// Edit frames: normal, hot, focused, disabled.
inline constexpr int kEditFrame = 102;
inline constexpr int kEditFrameHot = 103;
inline constexpr int kEditFrameFocused = 104;
inline constexpr int kEditFrameDisabled = 105;
inline constexpr int kReadOnlyBackground = 108;
inline constexpr int kMutedText = 208;

// Image buttons: plate normal, hover, checked, the border and the caption.
inline constexpr int kImagePlateChecked = 127;
inline constexpr int kImagePlateHover = 128;
inline constexpr int kImageBorder = 66;
inline constexpr int kImageCaption = 347;

// Toast tip: background and text.
inline constexpr int kToastBackground = 345;
inline constexpr int kToastText = 347;

// Text sizes, points.
inline constexpr int kCheckableTextSize = 101;
inline constexpr int kButtonTextSize = 170;

}  // namespace button_slot
