// The theme slots and fonts the compare windows paint with.
#pragma once

#include <QColor>
#include <QFont>

namespace compare_look {

inline constexpr int kAccent = 24;
inline constexpr int kTopBar = 26;
inline constexpr int kViewBackground = 28;
inline constexpr int kWindowBackground = 31;
inline constexpr int kBarLine = 65;
inline constexpr int kLine = 66;
inline constexpr int kSelectedFill = 91;
inline constexpr int kSelectedOutline = 102;
inline constexpr int kControl = 106;
inline constexpr int kOddRow = 127;
inline constexpr int kGroup = 128;
inline constexpr int kStrongText = 199;
inline constexpr int kMutedText = 208;
inline constexpr int kSidePanel = 366;
inline constexpr int kSelectedRow = 374;

// The theme's colour of the slot, opaque.
QColor Slot(int slot);
// The theme's UI face at the pixel size and weight.
QFont Font(int pixelSize, int weight = QFont::Normal);

}  // namespace compare_look
