/*
 * Draws a toolbar button's rounded background, or a tab's underline, around the base class's own
 * painting. The hot, pressed, checked and arrow flags choose the colour, offset and clipping; the
 * background goes down first and PaintBase then puts the base look over it. Tabs call PaintBase
 * directly and so skip the background. A button release is either used up here, by an arrow press
 * or by unchecking, or handed to the base class.
 */
#include "toolbars/framework/ToolbarMenuButtonItem.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

#include "commands/ToolbarCommandTarget.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

constexpr float kCornerDivisor = 4.3f;
constexpr float kBackgroundPen = 2.0f;
constexpr int kPressShift = 2;
constexpr float kUnderlinePen = 4.0f;

// fromRgba keeps the alpha byte, which QColor's plain QRgb constructor would drop.
QColor Argb(uint32_t argb) { return QColor::fromRgba(argb); }

}  // namespace

void DrawRoundRectPath(QPainter& painter, float x, float y, float width, float height, float divisor, uint32_t penColor,
                       float penWidth, bool fill, uint32_t fillColor) {
    // With divisor 4.3, a 60 x 30 box gets radii 6 and 3 and keeps them. A 200 x 30 box gets 23
    // and 3, which differ by 20, so both become 3.
    int rx = static_cast<int>((width / divisor) / 2);
    int ry = static_cast<int>((height / divisor) / 2);
    if (std::abs(rx - ry) > 10)
        rx = ry = std::min(rx, ry);
    QPainterPath path;
    path.moveTo(x + rx, y);
    path.lineTo(x + width - rx, y);
    // Qt counts angles counter-clockwise from three o'clock, so each -90 sweep turns a corner
    // clockwise, in the direction the edges are walked.
    path.arcTo(x + width - 2 * rx, y, 2 * rx, 2 * ry, 90, -90);
    path.lineTo(x + width, y + height - ry);
    path.arcTo(x + width - 2 * rx, y + height - 2 * ry, 2 * rx, 2 * ry, 0, -90);
    path.lineTo(x + rx, y + height);
    path.arcTo(x, y + height - 2 * ry, 2 * rx, 2 * ry, 270, -90);
    path.lineTo(x, y + ry);
    path.arcTo(x, y, 2 * rx, 2 * ry, 180, -90);
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Argb(penColor), penWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    if (fill)
        painter.fillPath(path, Argb((fillColor >> 24) == 0 ? penColor : fillColor));
    painter.restore();
}

void ToolbarMenuButtonItem::Paint(QPainter& painter) {
    if (IsSeparator() || !IsVisible()) {
        PaintBase(painter);
        return;
    }
    uint32_t color = hotBackground_;
    if (checked_)
        color = checkedBackground_;
    else if (!(fillWhenHot_ && hot_))
        color = 0x00FFFFFF;
    const QRect& rect = Rect();
    painter.save();
    // An unchecked split button shows its background only behind the part under the mouse; a
    // checked one only behind its main part. The clip would also cut the base look, hence the
    // restore before PaintBase.
    if (split_ && hot_ && !checked_)
        painter.setClipRect(GetHotPartRect());
    else if (split_ && checked_)
        painter.setClipRect(GetMainPartRect());
    const bool filled = checked_ || (hot_ && fillWhenHot_ && !disabled_);
    if (!pressed_ && filled) {
        DrawRoundRectPath(painter, rect.x(), rect.y(), rect.width(), rect.height(), kCornerDivisor, color,
                          kBackgroundPen, true, color);
    } else if (pressed_ && fillWhenHot_) {
        DrawRoundRectPath(painter, rect.x() + kPressShift, rect.y() + kPressShift, rect.width(), rect.height(),
                          kCornerDivisor, color, kBackgroundPen, true, color);
    }
    painter.restore();
    // The checked pass left the arrow part bare, so a hot arrow gets its own pass in the hot
    // colour.
    if (split_ && checked_ && hot_ && arrowHot_) {
        painter.save();
        painter.setClipRect(ArrowPartRect());
        DrawRoundRectPath(painter, rect.x(), rect.y(), rect.width(), rect.height(), kCornerDivisor, hotBackground_,
                          kBackgroundPen, true, hotBackground_);
        painter.restore();
    }
    PaintBase(painter);
}

void ToolbarMenuButtonItem::OnLButtonUp(QPoint point) {
    if (!IsVisible())
        return;
    // The release that ends an arrow press is swallowed once and sends no command.
    if (arrowPress_) {
        arrowPress_ = false;
        return;
    }
    if (checked_ && uncheckOnClick_) {
        // The state changes before the command goes out, so its handler already finds the button
        // unchecked.
        checked_ = false;
        InvalidateOwner();
        SendToolbarCommand(CommandTarget(), CommandId());
        return;
    }
    ToolbarButtonItem::OnLButtonUp(point);
}

void ToolbarTabButtonItem::Paint(QPainter& painter) {
    PaintBase(painter);
    if (!IsVisible() || !(checked_ || hot_))
        return;
    ThemeManager* theme = ThemeManager::GetInstance();
    const uint32_t color = theme->Color(checked_ ? kUnderlineCheckedSlot : kUnderlineHotSlot);
    const QRect& rect = Rect();
    const int textWidth = MeasureLabel().width();
    // The line is as wide as the label and centred: a 50 wide label in a button at x 10, width 80,
    // gives 25 to 75. Without a label it spans the whole button.
    const int width = textWidth > 0 ? textWidth : rect.width();
    const int left = rect.x() + (rect.width() - width) / 2;
    const int y = Baseline() - 4;
    DrawRoundCapLine(painter, color, kUnderlinePen, left, y, left + width, y);
}
