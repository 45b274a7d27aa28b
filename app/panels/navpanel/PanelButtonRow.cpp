/*
 * Lays out, hit-tests and paints a row of image buttons that wraps onto further lines. The buttons
 * are plain records, not widgets, so the owner forwards the mouse position and repaints when
 * SetHotAt or ClearHot returns true. Layout sets the rectangles that Bounds, HitTest and Paint
 * rely on, so it has to run after buttons are added and again after a change of visibility, image
 * or menu marker.
 */
#include "panels/navpanel/PanelButtonRow.h"

#include <QPainter>

#include <algorithm>

#include "ui/DrawingPrimitives.h"

namespace {

constexpr float kCornerDiameter = 6;
constexpr double kDisabledOpacity = 0.35;
constexpr int kMenuMarkerWidth = 8;

}  // namespace

PanelButtonRow::PanelButtonRow(int spacing, int padding, int minimumSide)
    : spacing_(spacing), padding_(padding), minimumSide_(minimumSide) {}

// The images are kept as pointers and must outlive the row. Through the returned reference the
// caller can set further fields, such as hasMenu, before Layout.
PanelButton& PanelButtonRow::Add(int command, const QString& tooltip, const QImage* normal, const QImage* hover) {
    PanelButton button;
    button.command = command;
    button.tooltip = tooltip;
    button.normal = normal;
    button.hover = hover;
    buttons_.push_back(button);
    return buttons_.back();
}

// Sizes are in logical pixels, so a 32-pixel image with a device ratio of 2 counts as 16. With
// padding 4 that gives 24 by 24, or 32 by 24 with a menu marker. Without an image the minimum side
// usually decides.
QSize PanelButtonRow::ButtonSize(const PanelButton& button) const {
    QSize image = button.normal ? button.normal->deviceIndependentSize().toSize() : QSize();
    int width = image.width() + 2 * padding_ + (button.hasMenu ? kMenuMarkerWidth : 0);
    int height = image.height() + 2 * padding_;
    return {std::max(width, minimumSide_), std::max(height, minimumSide_)};
}

void PanelButtonRow::Layout(QPoint origin, int wrapWidth) {
    int x = origin.x();
    int y = origin.y();
    int lineExtent = 0;
    for (PanelButton& button : buttons_) {
        if (!button.visible) {
            button.rect = QRect();
            continue;
        }
        const QSize size = ButtonSize(button);
        // The first button of a line is never wrapped, even if it is wider than wrapWidth. With
        // buttons of 24, spacing 4 and wrapWidth 80, the third ends exactly at 80 and fits; the
        // fourth starts the next line, 28 lower. A wrapWidth of 0 keeps one line.
        if (wrapWidth > 0 && x > origin.x() && x + size.width() > origin.x() + wrapWidth) {
            x = origin.x();
            y += lineExtent + spacing_;
            lineExtent = 0;
        }
        button.rect = QRect(QPoint(x, y), size);
        x += size.width() + spacing_;
        lineExtent = std::max(lineExtent, size.height());
    }
}

QRect PanelButtonRow::Bounds() const {
    QRect bounds;
    for (const PanelButton& button : buttons_) {
        if (button.visible)
            bounds |= button.rect;
    }
    return bounds;
}

PanelButton* PanelButtonRow::Find(int command) {
    for (PanelButton& button : buttons_) {
        if (button.command == command)
            return &button;
    }
    return nullptr;
}

const PanelButton* PanelButtonRow::Find(int command) const { return const_cast<PanelButtonRow*>(this)->Find(command); }

PanelButton* PanelButtonRow::HitTest(QPoint point) {
    for (PanelButton& button : buttons_) {
        if (button.visible && button.rect.contains(point))
            return &button;
    }
    return nullptr;
}

void PanelButtonRow::SetEnabled(int command, bool enabled) {
    if (PanelButton* button = Find(command))
        button->enabled = enabled;
}

void PanelButtonRow::SetVisible(int command, bool visible) {
    if (PanelButton* button = Find(command))
        button->visible = visible;
}

// A command of 0 unchecks every button, even one whose own command is 0.
void PanelButtonRow::CheckOnly(int command) {
    for (PanelButton& button : buttons_)
        button.checked = command != 0 && button.command == command;
}

bool PanelButtonRow::SetHotAt(QPoint point) {
    PanelButton* hit = HitTest(point);
    // A disabled button counts as no hit, so moving onto it also clears the highlight of the one
    // left.
    if (hit && !hit->enabled)
        hit = nullptr;
    bool changed = false;
    for (PanelButton& button : buttons_) {
        const bool hot = &button == hit;
        changed |= button.hot != hot;
        button.hot = hot;
    }
    return changed;
}

bool PanelButtonRow::ClearHot() {
    bool changed = false;
    for (PanelButton& button : buttons_) {
        changed |= button.hot;
        button.hot = false;
    }
    return changed;
}

void PanelButtonRow::Paint(QPainter& painter, uint32_t hotFill, uint32_t checkedFill) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const PanelButton& button : buttons_) {
        if (!button.visible || button.rect.isEmpty())
            continue;
        // The checked fill wins over the hot one, and a checked button keeps its normal image
        // under the pointer.
        if (button.checked)
            DrawRoundRect(painter, button.rect, kCornerDiameter, 1, checkedFill, true, checkedFill);
        else if (button.hot && button.enabled)
            DrawRoundRect(painter, button.rect, kCornerDiameter, 1, hotFill, true, hotFill);
        const QImage* image = button.normal;
        if (!button.checked && button.hot && button.enabled && button.hover)
            image = button.hover;
        if (!image || image->isNull())
            continue;
        const QSizeF size = image->deviceIndependentSize();
        // The image is centred in what the menu marker leaves: 32 wide with an image of 16 gives
        // (32 - 8 - 16) / 2 = 4 from the left.
        const int imageLeft =
            button.rect.left() +
            (button.rect.width() - (button.hasMenu ? kMenuMarkerWidth : 0) - static_cast<int>(size.width())) / 2;
        const QRectF target(imageLeft, button.rect.top() + (button.rect.height() - size.height()) / 2, size.width(),
                            size.height());
        painter.setOpacity(button.enabled ? 1.0 : kDisabledOpacity);
        painter.drawImage(target, *image);
        if (button.hasMenu) {
            const int x = button.rect.right() - kMenuMarkerWidth / 2 - 2;
            DrawChevronDown(painter, x, button.rect.center().y(), 6, 3, 0xFF808080, 1.2f);
        }
        // Reset here so that the next button's background is not drawn faded after a disabled one.
        painter.setOpacity(1.0);
    }
    painter.restore();
}
