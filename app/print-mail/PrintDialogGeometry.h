// Where the print dialog's parts lie, in dialog pixels.
#pragma once

#include <QRect>

namespace print_dlg_geometry {

inline constexpr int kRight = 530;  // left edge of the settings column
// The column ends at 530 + 430 = 960, so the 980 pixel wide dialog keeps the same 20 pixel margin
// on the right as the preview frame has on the left.
inline constexpr int kColumnWidth = 430;

inline constexpr QRect kPreviewFrame{20, 64, 490, 606};
inline constexpr QRect kViewSeparator{30, 74, 470, 20};
// Inset 10 pixels from the frame's sides; it ends at y 610, 12 pixels above the stepper.
inline constexpr QRect kPreview{30, 100, 470, 510};
inline constexpr int kStepperTop = 622;

inline constexpr QRect kPrinter{kRight, 64, kColumnWidth, 30};
// Shortened by the 86 pixel button and a 6 pixel gap: the field ends at x 868 and Browse fills 874
// to 960.
inline constexpr QRect kFile{kRight, 100, kColumnWidth - 92, 30};
inline constexpr QRect kBrowse{kRight + kColumnWidth - 86, 100, 86, 30};
inline constexpr QRect kCopiesLabel{kRight, 140, 60, 30};
inline constexpr QRect kCopies{kRight + 64, 140, 90, 30};
// A 22 pixel check box sits 4 pixels lower than the 30 pixel control in its row, so both centre on
// y 155.
inline constexpr QRect kCollate{kRight + 170, 144, 120, 22};
inline constexpr QRect kGrayscale{kRight, 180, 180, 22};
inline constexpr QRect kPrintAsImage{kRight + 190, 180, 180, 22};
inline constexpr QRect kTitleSeparator{kRight, 208, kColumnWidth, 8};
inline constexpr QRect kPagesHeader{kRight, 220, kColumnWidth, 24};
inline constexpr QRect kRangeKind{kRight, 250, 150, 30};
inline constexpr QRect kRange{kRight + 160, 250, 220, 30};
inline constexpr QRect kTip{kRight + 390, 250, 30, 30};
inline constexpr QRect kOddEvenLabel{kRight, 288, 130, 30};
inline constexpr QRect kOddEven{kRight + 134, 288, 170, 30};
inline constexpr QRect kReverse{kRight + 314, 292, 116, 22};
inline constexpr QRect kHandlingHeader{kRight, 330, kColumnWidth, 24};
inline constexpr int kTabTop = 360;
inline constexpr int kTabWidth = 100;
inline constexpr int kTabHeight = 32;
// Tab width plus a 6 pixel gap: four tabs take 3 * 106 + 100 = 418 of the column's 430 pixels.
inline constexpr int kTabStep = 106;
inline constexpr QRect kLayoutPage{kRight, 394, kColumnWidth, 130};
inline constexpr QRect kPrintWhat{kRight, 534, 230, 30};
inline constexpr QRect kPaperLabel{kRight, 570, 70, 30};
inline constexpr QRect kPaperSize{kRight + 72, 570, 140, 30};
inline constexpr QRect kDirectionLabel{kRight + 218, 570, 74, 30};
inline constexpr QRect kDirection{kRight + 294, 570, 136, 30};
inline constexpr QRect kAutoRotate{kRight, 610, 140, 22};
inline constexpr QRect kAutoCenter{kRight + 150, 610, 140, 22};
inline constexpr QRect kBothSided{kRight, 644, 120, 22};
inline constexpr QRect kFlip{kRight + 130, 640, 220, 30};
inline constexpr int kButtonWidth = 96;
inline constexpr int kButtonHeight = 30;
// The buttons end at y 712, 12 pixels short of the dialog's height of 724.
inline constexpr int kButtonTop = 682;
// Room kept above the buttons when they stay in view under scrolled settings.
inline constexpr int kButtonBandGap = 8;

}  // namespace print_dlg_geometry
