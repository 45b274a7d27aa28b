/*
 * Sizes, highlights and tracks the buttons of a vertical column on top of the toolbar framework.
 * An item's size comes from its picture and padding, while the group sets the spacing and the
 * smallest side. Checked and hot are states held by the items themselves: the group's methods
 * change them, and Paint reads them to choose the block behind each button.
 */
#include "panels/navpanel/NavPanelButtonGroup.h"

#include <QPainter>

#include "toolbars/framework/ToolbarPaint.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

constexpr int kHotSlot = 368;
constexpr int kCheckedSlot = 369;
constexpr float kCornerDiameter = 6;

}  // namespace

void NavPanelButtonItem::SetImagePadding(int horizontal, int vertical) {
    paddingX_ = horizontal;
    paddingY_ = vertical;
}

// The normal picture is measured whatever the button's state. A 24 x 24 picture with the default
// padding gives 24 + 2 * 4 = 32 each way.
QSize NavPanelButtonItem::CalcSize(bool) const {
    const QSize image = ImageSize(NormalImage());
    if (image.isEmpty())
        return {0, 0};
    return {image.width() + 2 * paddingX_, image.height() + 2 * paddingY_};
}

NavPanelButtonGroup::NavPanelButtonGroup(QWidget* owner, int minimumSide) : ToolbarButtonGroup(owner, true) {
    SetSpacing(kSpacing);
    SetMinimumItemSize(minimumSide, minimumSide);
}

void NavPanelButtonGroup::Paint(QPainter& painter) {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    for (int i = 0; i < GetCount(); ++i) {
        const ToolbarButtonItem* item = GetItem(i);
        if (!item->IsVisible() || item->Rect().isEmpty())
            continue;
        if (item->IsChecked() || item->IsHot()) {
            // Checked outranks hot, so the checked button keeps its colour under the pointer.
            const uint32_t fill = theme.Color(item->IsChecked() ? kCheckedSlot : kHotSlot);
            DrawRoundRect(painter, item->Rect(), kCornerDiameter, 1, fill, true, fill);
        }
    }
    // The base class draws the buttons last, as the blocks would otherwise cover their pictures.
    ToolbarButtonGroup::Paint(painter);
}

void NavPanelButtonGroup::CentreHorizontally(int left, int right) {
    for (int i = 0; i < GetCount(); ++i) {
        ToolbarButtonItem* item = GetItem(i);
        if (!item->IsVisible())
            continue;
        QRect rect = item->Rect();
        // Only the left edge moves: between 0 and 48, a 32-wide button goes to 8.
        rect.moveLeft(left + (right - left - rect.width()) / 2);
        item->SetRect(rect);
    }
}

void NavPanelButtonGroup::CheckOnly(int id) {
    for (int i = 0; i < GetCount(); ++i) {
        ToolbarButtonItem* item = GetItem(i);
        // The test for 0 keeps an item whose own command is 0 from being checked when none is
        // wanted.
        item->SetChecked(id != 0 && item->CommandId() == id);
    }
}

bool NavPanelButtonGroup::SetHotAt(QPoint point) {
    ToolbarButtonItem* hit = HitTest(point);
    // A disabled button counts as no hit, so moving onto one still takes the hot state from the
    // previous button.
    if (hit && hit->IsDisabled())
        hit = nullptr;
    bool changed = false;
    for (int i = 0; i < GetCount(); ++i) {
        ToolbarButtonItem* item = GetItem(i);
        if (item == hit && !item->IsHot()) {
            item->OnMouseEnter();
            changed = true;
        } else if (item != hit && item->IsHot()) {
            item->OnMouseLeave();
            changed = true;
        }
    }
    return changed;
}

// Uses a point meant to hit no button, so whichever one is hot is told it was left.
bool NavPanelButtonGroup::ClearHot() { return SetHotAt(QPoint(-1, -1)); }
