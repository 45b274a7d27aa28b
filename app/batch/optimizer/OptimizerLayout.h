// Where the optimizer dialog's parts lie, in device-independent pixels of its
// 880 x 690 client area.
#pragma once

#include <QRect>

namespace optimizer_layout {

inline QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

inline const QRect kHeader = Edges(0, 0, 880, 52);
inline const QRect kCloseButtonRect = Edges(844, 10, 870, 36);
inline const QRect kCaptionDragArea = Edges(0, 0, 832, 52);
inline const QRect kPresetBand = Edges(0, 52, 880, 122);
inline const QRect kCategoryColumn = Edges(0, 122, 210, 588);
inline const QRect kCategoryPage = Edges(210, 122, 880, 588);
inline const QRect kAnalysisBand = Edges(0, 588, 880, 632);
inline const QRect kFooter = Edges(0, 632, 880, 690);
inline const QRect kAnalysisCardRect = Edges(130, 85, 750, 605);
inline const QRect kProgressCardRect = Edges(200, 130, 680, 560);
inline const QRect kResultCardRect = Edges(180, 180, 700, 510);

// The confirmation card with n warnings, centred in the height.
inline QRect ConfirmCardRect(int warnings) {
    const int top = (484 - 34 * warnings) / 2;
    return Edges(200, top, 680, top + 206 + 34 * warnings);
}

}  // namespace optimizer_layout
