/*
 * Draws a settings panel by hand and turns mouse input on it into saved annotation defaults. Load
 * copies the stored style of one kind into the panel's own values, and painting reads those
 * copies. The mouse handlers turn a point into a hit code with HitTest, and PressOn decodes that
 * code into a colour, a slider drag, a preset list or the pin. The colour, width and opacity
 * setters change the copy and the AnnotSettings entry together, then save. The height depends on
 * the kind and the open list, so code that changes either one must also resize.
 */
#include "annotations/popups/MeasureToolStylePanel.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "IPDF_Annot.h"
#include "annotations/popups/StyleKitPainting.h"
#include "annotations/tools/AnnotSettings.h"
#include "base/host/AppHost.h"
#include "ui/DrawingPrimitives.h"
#include "ui/kit/ColorPopup.h"
#include "ui/ThemeManager.h"

using namespace measure_panel;
using namespace style_kit;

namespace {

constexpr int kMaxWidth = 8;
constexpr int kFullOpacity = 100;
constexpr int kIconSize = 18;
constexpr int kIconInset = 12;
constexpr int kLabelInset = 38;
constexpr int kLabelNarrower = 60;
constexpr int kThumbSize = 14;
constexpr int kTrackHalfBand = 4;
constexpr uint32_t kCheckerDark = 0xFF2A2A2A;
constexpr uint32_t kCheckerLight = 0xFF4A4A4A;
constexpr uint32_t kWhite = 0xFFFFFFFF;
const QString kFont = QStringLiteral("Inter");
constexpr float kLabelPoints = 9.75f;
constexpr float kValuePoints = 9.375f;

// Indexed by kind_ - 1, so the order must follow the kinds 1 to 3.
const char* const kTitles[] = {"Distance tool", "Perimeter tool", "Area tool"};

QString ValueText(int row, int value) {
    return row == kWidthRow ? QStringLiteral("%1 pt").arg(value) : QStringLiteral("%1%").arg(value);
}

}  // namespace

MeasureToolStylePanel::MeasureToolStylePanel(AppHost& host) : host_(host) { ResizeToContent(); }

int MeasureToolStylePanel::AnnotTypeOf(int kind) {
    switch (kind) {
    case kPerimeter: return kAnnotPolyLine;
    case kArea: return kAnnotPolygon;
    default: return kAnnotLine;
    }
}

void MeasureToolStylePanel::Load(int kind) {
    // An unknown kind falls back to distance, so Load(7) edits the Line defaults. PaintTitle
    // indexes its table with kind_ and needs this range to hold.
    kind_ = kind >= kDistance && kind <= kArea ? kind : kDistance;
    expandedRow_ = -1;
    openList_ = kNoList;
    listHover_ = -1;
    const int type = AnnotTypeOf(kind_);
    const AnnotStyleDefaults& entry = AnnotSettings::Entry(type);
    // The host's own colour for this annotation type wins over the saved entry; the entry counts
    // only when the host gives kNoColor. SetColor writes to both places, which keeps them equal
    // after a pick.
    const int picked = host_.GetAnnotKindValue(type);
    borderColor_ = picked != kNoColor ? picked : entry.borderColor;
    fillColor_ = entry.fillColor;
    // An entry of zero or less is shown as 1 pt here, and as 100% for opacity below. The stored
    // entry itself stays unchanged.
    width_ = entry.borderWidth > 0 ? entry.borderWidth : 1;
    opacity_ = entry.opacityPercent > 0 ? entry.opacityPercent : kFullOpacity;
    ResizeToContent();
    update();
}

void MeasureToolStylePanel::ResizeToContent() { setFixedSize(kWidth, Height(kind_, openList_)); }

void MeasureToolStylePanel::SaveEntry() { AnnotSettings::Save(AnnotTypeOf(kind_)); }

void MeasureToolStylePanel::SetColor(int row, int color) {
    AnnotStyleDefaults& entry = AnnotSettings::Entry(AnnotTypeOf(kind_));
    // Only the border colour also goes to the host, because Load asks the host for that colour
    // first. Without that call, the next Load could bring back the earlier colour.
    if (row == kBorderRow) {
        borderColor_ = color;
        host_.SetAnnotKindValue(AnnotTypeOf(kind_), color);
        entry.borderColor = color;
    } else {
        fillColor_ = color;
        entry.fillColor = color;
    }
    SaveEntry();
    update();
}

void MeasureToolStylePanel::SetWidth(int width) {
    // Keeps the width within 0 to 8, so 12 becomes 8, and the clamped value is also the one saved.
    width_ = std::clamp(width, 0, kMaxWidth);
    AnnotSettings::Entry(AnnotTypeOf(kind_)).borderWidth = width_;
    SaveEntry();
    update();
}

void MeasureToolStylePanel::SetOpacity(int percent) {
    opacity_ = std::clamp(percent, 0, kFullOpacity);
    AnnotSettings::Entry(AnnotTypeOf(kind_)).opacityPercent = opacity_;
    SaveEntry();
    update();
}

void MeasureToolStylePanel::Collapse() {
    expandedRow_ = -1;
    update();
}

// Asking for the list that is already open closes it, and asking for the other one replaces it.
// The hover index is dropped because it counted rows of the previous list.
void MeasureToolStylePanel::ToggleList(int list) {
    openList_ = openList_ == list ? kNoList : list;
    listHover_ = -1;
    ResizeToContent();
    update();
}

void MeasureToolStylePanel::PickCustomColor(int row) {
    const QRect cell = CustomCellRect(RowRect(kind_, row));
    ColorPopup picker(this, QRect(mapToGlobal(cell.topLeft()), cell.size()), false);
    // Either row's dialog starts from the fill colour, white when there is none.
    picker.SetColor(fillColor_ == kNoColor ? QColor(Qt::white) : QColor::fromRgba(OpaqueOf(fillColor_)));
    if (picker.DoModal() == QDialog::Accepted && picker.Color().isValid())
        SetColor(row, ColorValueOf(picker.Color()));
}

// Decodes a hit code. Apart from the pin, the codes form ranges that are told apart by their lower
// bound alone, so the tests must run from the highest range down; testing kHitPreview first would
// swallow the colour cells and everything above them.
void MeasureToolStylePanel::PressOn(int hit) {
    if (hit == kHitPin) {
        TogglePin();
    } else if (hit >= kHitListRow) {
        const int entry = hit - kHitListRow;
        if (openList_ == kWidthList)
            SetWidth(kBorderWidths[static_cast<size_t>(entry)]);
        else
            SetOpacity(kOpacityPresets[static_cast<size_t>(entry)]);
        // Passing the open list to its own toggle closes it after the choice.
        ToggleList(openList_);
    } else if (hit >= kHitValueBox) {
        ToggleList(hit - kHitValueBox == kWidthRow ? kWidthList : kOpacityList);
    } else if (hit >= kHitTrack) {
        // Starts the drag only. mousePressEvent sees draggedRow_ set on return and takes the first
        // value from the press point. The grab keeps move and release events coming when the mouse
        // leaves the panel.
        draggedRow_ = hit - kHitTrack;
        grabMouse();
    } else if (hit >= kHitColorCell) {
        // A colour cell is coded as row times 100 plus cell, so an offset of 203 means row 2, cell
        // 3.
        const int row = (hit - kHitColorCell) / 100;
        const int cell = (hit - kHitColorCell) % 100;
        // The custom cell follows the presets, so its number is also their count, as PaintColorRow
        // uses it. It must be tested first, since the tables are read for the other cells only.
        const int custom = row == kBorderRow ? kBorderCustomCell : kFillCustomCell;
        if (cell == custom)
            PickCustomColor(row);
        else
            SetColor(row, row == kBorderRow ? kStrokeColors[static_cast<size_t>(cell)]
                                            : kFillColors[static_cast<size_t>(cell)]);
    } else if (hit >= kHitPreview && hit - kHitPreview != expandedRow_) {
        expandedRow_ = hit - kHitPreview;
        update();
    }
}

void MeasureToolStylePanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    PressOn(HitTest(kind_, expandedRow_, openList_, point));
    if (draggedRow_ != 0) {
        (draggedRow_ == kWidthRow ? width_ : opacity_) =
            SliderValue(point.x(), draggedRow_ == kWidthRow ? kMaxWidth : kFullOpacity);
        update();
    }
}

void MeasureToolStylePanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (draggedRow_ != 0) {
        // Only the panel follows the drag; the value is saved when the button comes up.
        (draggedRow_ == kWidthRow ? width_ : opacity_) =
            SliderValue(point.x(), draggedRow_ == kWidthRow ? kMaxWidth : kFullOpacity);
        update();
        return;
    }
    const int hit = HitTest(kind_, expandedRow_, openList_, point);
    // Hovering a row's preview expands that row, but not while a list is open. An expanded row
    // closes again once the point is outside its band, unless the mouse is on the pin or on a hit
    // code from kHitColorCell up.
    if (hit >= kHitPreview && hit < kHitColorCell && openList_ == kNoList && hit - kHitPreview != expandedRow_) {
        expandedRow_ = hit - kHitPreview;
        update();
    } else if (expandedRow_ > 0 && hit < kHitColorCell && hit != kHitPin &&
               !RowRect(kind_, expandedRow_).contains(point)) {
        Collapse();
    }
    const int listHover = openList_ != kNoList && hit >= kHitListRow ? hit - kHitListRow : -1;
    if (hit != hover_ || listHover != listHover_) {
        hover_ = hit;
        listHover_ = listHover;
        update();
    }
}

void MeasureToolStylePanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || draggedRow_ == 0)
        return;
    // The row is copied first, because clearing draggedRow_ is what ends the drag and lets
    // HoldsOpen return false. The value is measured again at the release point and saved by the
    // setter, so a long drag writes the settings a single time.
    const int row = draggedRow_;
    draggedRow_ = 0;
    releaseMouse();
    const int value = SliderValue(event->position().toPoint().x(), row == kWidthRow ? kMaxWidth : kFullOpacity);
    if (row == kWidthRow)
        SetWidth(value);
    else
        SetOpacity(value);
}

void MeasureToolStylePanel::leaveEvent(QEvent*) {
    hover_ = kHitNothing;
    listHover_ = -1;
    update();
}

// Puts the panel back to its collapsed state for the next showing. Kind and values are kept. Only
// an open list changes the height, so the resize is needed in that case alone.
void MeasureToolStylePanel::OnHidden() {
    expandedRow_ = -1;
    if (openList_ != kNoList) {
        openList_ = kNoList;
        listHover_ = -1;
        ResizeToContent();
    }
}

void MeasureToolStylePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(ThemeSlotColor(kBackgroundSlot)));
    // The half-pixel inset puts the one-pixel stroke on pixel centres, so it does not smear over
    // two pixels when antialiased.
    StrokeRoundRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, ThemeSlotColor(kOutlineSlot), 1);
    PaintTitle(painter);
    for (const int row : RowsOf(kind_)) {
        if (row == kBorderRow || row == kFillRow)
            PaintColorRow(painter, row);
        else
            PaintSliderRow(painter, row);
    }
    PaintList(painter);
}

void MeasureToolStylePanel::PaintTitle(QPainter& painter) const {
    PaintTitleBand(painter, QString::fromLatin1(kTitles[kind_ - 1]), kWidth, PinRect(), hover_ == kHitPin);
}

void MeasureToolStylePanel::PaintColorRow(QPainter& painter, int row) const {
    const QRect band = RowRect(kind_, row);
    const bool expanded = row == expandedRow_;
    if (expanded)
        FillRoundRect(painter, band, 7, ThemeSlotColor(kHoverSlot));
    const QRectF icon(band.left() + kIconInset, band.center().y() - kIconSize / 2.0, kIconSize, kIconSize);
    DrawStyleIcon(painter, row == kBorderRow ? kIconBorderColor : kIconFillColor, icon, ThemeSlotColor(kTextSlot));
    const int current = row == kBorderRow ? borderColor_ : fillColor_;
    if (!expanded) {
        TextBoxFormat format;
        format.ellipsis = true;
        format.singleLine = true;
        DrawTextInRect(painter, row == kBorderRow ? QStringLiteral("Border color") : QStringLiteral("Fill color"),
                       QRectF(band.left() + kLabelInset, band.top(), band.width() - kLabelNarrower, band.height()),
                       format, ThemeSlotColor(kTextSlot), kFont, kLabelPoints, kFontRegular);
        DrawColorSwatch(painter, PreviewRect(band), current, row == kBorderRow && current != kNoColor, false);
        return;
    }
    const int cells = row == kBorderRow ? kBorderCustomCell : kFillCustomCell;
    for (int cell = 0; cell < cells; ++cell) {
        if (!SwatchShown(band, cell))
            continue;
        const int color =
            row == kBorderRow ? kStrokeColors[static_cast<size_t>(cell)] : kFillColors[static_cast<size_t>(cell)];
        DrawColorSwatch(painter, SwatchRect(band, cell), color, false, color == current);
    }
    DrawCustomColorWheel(painter, CustomCellRect(band));
}

void MeasureToolStylePanel::PaintSliderRow(QPainter& painter, int row) const {
    const QRect band = RowRect(kind_, row);
    const QRectF icon(band.left() + kIconInset, band.center().y() - kIconSize / 2.0, kIconSize, kIconSize);
    DrawStyleIcon(painter, row == kWidthRow ? kIconLineWidth : kIconOpacity, icon, ThemeSlotColor(kTextSlot));
    const double centre = band.top() + band.height() / 2.0;
    const int value = row == kWidthRow ? width_ : opacity_;
    const double full = row == kWidthRow ? kMaxWidth : kFullOpacity;
    if (row == kWidthRow) {
        QPen pen(QColor::fromRgba(ThemeSlotColor(kValueBoxOutlineSlot)), 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(kTrackLeft, centre), QPointF(kTrackRight, centre));
    } else {
        FillCheckerTrack(painter,
                         QRectF(kTrackLeft, centre - kTrackHalfBand, kTrackRight - kTrackLeft, 2 * kTrackHalfBand),
                         kCheckerDark, kCheckerLight);
    }
    // Width 4 of 8 gives 0.5 and puts the thumb in the middle of the track. The clamp holds the
    // thumb at the right end for a stored width above 8, while the box still shows the real
    // number.
    const double fraction = std::clamp(value / full, 0.0, 1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ThemeSlotColor(kAccentSlot)));
    painter.drawEllipse(QPointF(kTrackLeft + (kTrackRight - kTrackLeft) * fraction, centre), kThumbSize / 2.0,
                        kThumbSize / 2.0);
    const QRect box = ValueBox(band);
    FillRoundRect(painter, box, 7, ThemeSlotColor(kValueBoxSlot));
    StrokeRoundRect(painter, QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 7, ThemeSlotColor(kValueBoxOutlineSlot), 1);
    TextBoxFormat format;
    format.singleLine = true;
    DrawTextInRect(painter, ValueText(row, value), QRectF(box.left() + 9, box.top(), box.width() - 28, box.height()),
                   format, ThemeSlotColor(kTextSlot), kFont, kValuePoints, kFontRegular);
    // QRect::right() is one less than the true edge, hence the + 1. The 12-pixel chevron starts 20
    // pixels before the edge and leaves 8 free.
    DrawStyleIcon(painter, kIconChevron, QRectF(box.right() + 1 - 20, box.center().y() - 6, 12, 12),
                  ThemeSlotColor(kSecondaryTextSlot));
}

void MeasureToolStylePanel::PaintList(QPainter& painter) const {
    if (openList_ == kNoList)
        return;
    const QRect box = ListRect(kind_, openList_);
    FillRoundRect(painter, box, 10, ThemeSlotColor(kBackgroundSlot));
    StrokeRoundRect(painter, QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 10, ThemeSlotColor(kOutlineSlot), 1);
    const int current = openList_ == kWidthList ? width_ : opacity_;
    const int row = openList_ == kWidthList ? kWidthRow : kOpacityRow;
    for (int entry = 0; entry < ListEntries(openList_); ++entry) {
        const QRect line = ListRowRect(kind_, openList_, entry);
        const int value = openList_ == kWidthList ? kBorderWidths[static_cast<size_t>(entry)]
                                                  : kOpacityPresets[static_cast<size_t>(entry)];
        uint32_t text = ThemeSlotColor(kTextSlot);
        // The current value takes precedence over the hover highlight. A slider value between two
        // presets matches no row, so none is marked.
        if (value == current) {
            FillRoundRect(painter, line, 6, ThemeSlotColor(kAccentSlot));
            text = kWhite;
        } else if (entry == listHover_) {
            FillRoundRect(painter, line, 6, ThemeSlotColor(kHoverSlot));
        }
        TextBoxFormat format;
        format.singleLine = true;
        DrawTextInRect(painter, ValueText(row, value),
                       QRectF(line.left() + 10, line.top(), line.width() - 20, line.height()), format, text, kFont,
                       kValuePoints, kFontRegular);
    }
}
