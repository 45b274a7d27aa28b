/*
 * Measures and paints the zoom box and runs its menu. Drawing takes its size from the same
 * measurement that callers can use for layout, so both agree on the room needed. The menu reads
 * the view's zoom to set the check mark and writes the choice back through SetZoom. Nothing is
 * kept between calls.
 */
#include "toolbars/pane/ZoomDisplay.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "IPDF_Viewer.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupMenu.h"
#include "view/PdfView.h"

namespace {

constexpr int kBoxHotSlot = 192;
constexpr int kBoxSlot = 417;
constexpr int kTextSlot = 200;
constexpr int kChevronSlot = 208;
constexpr int kMinimumBoxHeight = 32;

struct ZoomLevel {
    int percent;
    int command;
};
constexpr ZoomLevel kLevels[] = {{500, 33095}, {300, 33096}, {200, 33097}, {150, 33098},
                                 {100, 33100}, {75, 33101},  {50, 33102},  {25, 33103}};

struct FitChoice {
    int mode;
    int command;
    const char* text;
};
constexpr FitChoice kFits[] = {{3, 33104, "Fit Page"}, {4, 33105, "Fit Width"}, {5, 33106, "Fit Height"}};

// Logical size, so a high-density icon doesn't widen the box; empty without a theme or icon.
QSize MarkerSize() {
    ThemeManager* theme = ThemeManager::GetInstance();
    const QImage* marker = theme ? theme->GetDropDownArrowIcon() : nullptr;
    return marker ? marker->deviceIndependentSize().toSize() : QSize();
}

}  // namespace

QString ZoomText(int percent) { return QStringLiteral("%1%").arg(percent); }

// Truncates instead of rounding: a zoom of 0.666 gives 66.
int ZoomPercentOf(PdfView& view) { return static_cast<int>(view.GetZoom() * 100); }

// An empty size means the box can't be drawn. The extra 5 and 4 include the 2-pixel border that
// DrawZoomBox adds on each side.
QSize MeasureZoomBox(const QString& text) {
    const QSize marker = MarkerSize();
    ThemeManager* theme = ThemeManager::GetInstance();
    if (marker.isEmpty() || !theme)
        return {};
    const QSize label = MeasureText(text, theme->FaceName(), kZoomBoxTextSize, 0);
    return {marker.width() + label.width() + 5, std::max({label.height(), kMinimumBoxHeight, marker.height()}) + 4};
}

QRect DrawZoomBox(QPainter& painter, const QRect& area, int rightOffset, const QString& text, bool hot) {
    const QSize size = MeasureZoomBox(text);
    if (size.isEmpty())
        return {};
    // Not null here, since a non-empty measurement requires a theme.
    ThemeManager* theme = ThemeManager::GetInstance();
    const int right = area.x() + area.width() - rightOffset;
    const int left = right - size.width() + 4;
    const int top = area.y() + (area.height() - size.height() + 4) / 2;
    // Growing by 2 restores the measured size: 60 x 36 shrinks to 56 x 32 and becomes 60 x 36
    // again, reaching 2 pixels past right.
    const QRect box = QRect(left, top, right - left, size.height() - 4).adjusted(-2, -2, 2, 2);
    const uint32_t fill = theme->Color(hot ? kBoxHotSlot : kBoxSlot);
    DrawRoundRect(painter, box, 6, 1, fill, true, fill);
    const QSize label = MeasureText(text, theme->FaceName(), kZoomBoxTextSize, 0);
    TextBoxFormat format;
    DrawTextInRect(painter, text, QRectF(box.x() + 2, box.y(), label.width(), box.height()), format,
                   theme->Color(kTextSlot), theme->FaceName(), kZoomBoxTextSize, 0);
    // Centres the chevron in the marker's room: with a label 30 wide and a marker 10 wide, it sits
    // 38 into the 45-pixel box.
    const int chevronX = box.x() + 2 + label.width() + MarkerSize().width() / 2 + 1;
    DrawChevronDown(painter, chevronX, box.y() + box.height() / 2, 8, 5, theme->Color(hot ? kTextSlot : kChevronSlot),
                    1.5f);
    return box;
}

void RunZoomMenu(PdfView& view, const QRect& anchor, QWidget* parent) {
    PopupMenu menu(parent);
    for (const ZoomLevel& level : kLevels)
        menu.AppendItem(ZoomText(level.percent), level.command);
    for (const FitChoice& fit : kFits)
        menu.AppendItem(QString::fromUtf8(fit.text), fit.command);
    const int percent = ZoomPercentOf(view);
    int checked = 0;
    for (const ZoomLevel& level : kLevels)
        if (level.percent == percent)
            checked = level.command;
    // A matching percentage wins over the fit mode, so a fitted page at exactly 100 percent checks
    // 100%.
    if (!checked && view.Viewer()) {
        const int mode = view.Viewer()->GetZoomMode();
        for (const FitChoice& fit : kFits)
            if (fit.mode == mode)
                checked = fit.command;
    }
    if (checked)
        menu.SetItemCheck(checked, true);
    const int chosen = menu.TrackPopup(0, anchor.x(), anchor.y() + anchor.height() + 1);
    // Zero leaves the view alone, as does picking the checked entry again.
    if (chosen == 0 || chosen == checked)
        return;
    for (const ZoomLevel& level : kLevels)
        if (level.command == chosen)
            view.SetZoom(1, level.percent / 100.0, 1);
    // The mode selects the fit; the factor passed is a constant 1.0.
    for (const FitChoice& fit : kFits)
        if (fit.command == chosen)
            view.SetZoom(fit.mode, 1.0, 1);
}
