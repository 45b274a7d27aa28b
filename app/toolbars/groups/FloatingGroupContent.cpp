/*
 * Draws one clickable box for a floating group and opens a menu under it. Paint stores the box it
 * drew, and the mouse handlers test against that, so nothing is hit before the first Paint.
 * Subclasses supply the text and the menu through Text and OpenMenu. The pane and the owner window
 * are held as QPointers that turn null when their objects die, which is why they are tested again
 * at each use.
 */
#include "toolbars/groups/FloatingGroupContent.h"

#include <QPainter>
#include <QWidget>

#include "base/lang/LanguageLayer.h"
#include "toolbars/framework/ToolbarButtonGroup.h"
#include "toolbars/framework/ToolbarButtonItem.h"
#include "toolbars/pane/MainToolPane.h"
#include "toolbars/pane/ZoomDisplay.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupMenu.h"

namespace {

constexpr int kMenuItemHeightSlot = 493;
constexpr int kMenuGap = 2;
constexpr int kDefaultZoomPercent = 100;

int MenuItemHeight() { return ThemeManager::GetInstance()->Metric(kMenuItemHeightSlot); }

}  // namespace

FloatingGroupContent::FloatingGroupContent(MainToolPane& pane) : pane_(&pane) {}

FloatingGroupContent::~FloatingGroupContent() = default;

bool FloatingGroupContent::SetOwner(QWidget* owner) {
    owner_ = owner;
    return owner != nullptr;
}

QSize FloatingGroupContent::GetSize() { return owner_ ? MeasureZoomBox(Text()) : QSize(); }

void FloatingGroupContent::Paint(QPainter& painter) {
    // Until a non-empty area is set, the box is laid out in the owner's whole client area.
    const QRect area = area_.isEmpty() && owner_ ? owner_->rect() : area_;
    box_ = DrawZoomBox(painter, area, 0, Text(), hot_);
}

void FloatingGroupContent::OnLButtonUp(QPoint point) {
    if (!owner_ || !HitTest(point))
        return;
    // box_ is in the owner's coordinates, while menus are placed on the screen.
    OpenMenu(QRect(owner_->mapToGlobal(box_.topLeft()), box_.size()));
    // The owner is tested again because it may be destroyed while the menu runs. The hot look is
    // cleared here without waiting for a mouse move or leave.
    if (hot_ && owner_) {
        hot_ = false;
        owner_->update();
    }
}

void FloatingGroupContent::OnMouseMove(QPoint point) {
    const bool hot = HitTest(point);
    // Repaints only when the mouse crosses the box's edge, not on every move.
    if (hot != hot_) {
        hot_ = hot;
        if (owner_)
            owner_->update();
    }
}

void FloatingGroupContent::OnMouseLeave() {
    if (hot_) {
        hot_ = false;
        if (owner_)
            owner_->update();
    }
}

LabelledGroupContent::LabelledGroupContent(MainToolPane& pane, unsigned labelString)
    : FloatingGroupContent(pane), labelString_(labelString), label_(LoadLangString(labelString)) {}

QString LabelledGroupContent::Text() {
    // A label that came back empty is asked for again at each call until the text is there.
    if (label_.isEmpty())
        label_ = LoadLangString(labelString_);
    return label_;
}

void FileGroupContent::OpenMenu(const QRect& screenBox) {
    // The menu starts 2 pixels under the box: a box at y 100 with height 24 opens it at y 126.
    if (pane_)
        pane_->ShowFileMenu(QPoint(screenBox.x(), screenBox.y() + screenBox.height() + kMenuGap));
    if (Owner())
        Owner()->update();
}

ZoomGroupContent::ZoomGroupContent(MainToolPane& pane) : FloatingGroupContent(pane) {}

QString ZoomGroupContent::Text() {
    // Shows 100 percent once the pane is gone.
    return ZoomText(pane_ ? pane_->GetCurrentZoomPercent(kDefaultZoomPercent) : kDefaultZoomPercent);
}

void ZoomGroupContent::OpenMenu(const QRect& screenBox) {
    if (pane_)
        pane_->ShowZoomMenu(screenBox, Owner());
}

void TabGroupContent::OpenMenu(const QRect& screenBox) {
    ToolbarButtonRow* tabs = pane_ ? pane_->TabGroup() : nullptr;
    if (!tabs || !Owner())
        return;
    PopupMenu menu(Owner());
    menu.minimumWidth = kMenuWidth;
    menu.itemHeight = MenuItemHeight();
    for (int i = 0; i < tabs->GetCount(); ++i) {
        const ToolbarButtonItem* tab = tabs->GetItem(i);
        // Hidden and unlabelled tabs are left out, so a row in the menu is not the tab's index;
        // the command id links the two.
        if (!tab->IsVisible() || tab->Text().isEmpty())
            continue;
        menu.AppendItem(tab->Text(), tab->CommandId());
        if (i == pane_->CurrentTabIndex())
            menu.SetItemCheck(tab->CommandId(), true);
    }
    const int chosen = menu.TrackPopup(0, screenBox.x(), screenBox.y() + screenBox.height() + kMenuGap);
    // The pane may have gone while the menu was open.
    if (chosen == 0 || !pane_)
        return;
    // The chosen tab is looked up again by command id in the current row, so an index from before
    // the menu opened is not relied on.
    for (int i = 0; i < pane_->TabGroup()->GetCount(); ++i) {
        if (pane_->TabGroup()->GetItem(i)->CommandId() == chosen) {
            pane_->ClickTab(i);
            break;
        }
    }
}
