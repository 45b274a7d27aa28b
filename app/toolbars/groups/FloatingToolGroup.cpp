/*
 * Runs one floating group as a child widget of a page view: it sizes itself from its content plus
 * margins, places and drags itself, and passes painting and mouse input on to the content. The
 * stored state, a dismissed flag and an offset, is read on first need, so each method that uses it
 * calls LoadSettings first. The flag shown_ holds the wanted visibility apart from the widget's
 * own, because reparenting hides a widget. A drag that ends writes the offset, and from then on
 * Reposition restores that offset instead of leaving the place to MoveTo.
 */
#include "toolbars/groups/FloatingToolGroup.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "base/settings/Settings.h"
#include "toolbars/groups/FloatingGroupContent.h"
#include "toolbars/groups/FloatingGroupPlacement.h"
#include "toolbars/strip/TabToolStrip.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeChangedEvent.h"
#include "ui/ThemeManager.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/OverlayShadows.h"

namespace {

constexpr int kBorderSlot = 416;
constexpr int kFillSlot = 417;
constexpr int kMenuItemHeightSlot = 493;
constexpr float kBorderWidth = 2.0f;
// The same text in every language.
constexpr char kCloseText[] = "Close floating toolbar";

// Margins around the content: toolbar metrics B (at least 10) and C, as the tab strip's.
constexpr int kMarginX = std::max(TabToolStrip::kMarginX, 10);
constexpr int kMarginY = TabToolStrip::kMarginY;

// Each channel (9 x border + 11 x fill) / 20, opaque.
uint32_t BorderColor(uint32_t border, uint32_t fill) {
    uint32_t color = 0xFF000000u;
    for (const int shift : {16, 8, 0}) {
        // Integer division drops the fraction: a border channel of 0 over a fill channel of 255
        // gives 2805 / 20 = 140.
        const uint32_t channel = (9 * ((border >> shift) & 0xFF) + 11 * ((fill >> shift) & 0xFF)) / 20;
        color |= channel << shift;
    }
    return color;
}

}  // namespace

FloatingToolGroup::FloatingToolGroup(const setting::FloatBarSettings& settings,
                                     std::unique_ptr<FloatingGroupContent> content, QWidget* parent)
    : QWidget(parent), settings_(settings), content_(std::move(content)) {
    setMouseTracking(true);
    // Without this attribute, a mouse event the group leaves unaccepted would travel on to the
    // page view below it.
    setAttribute(Qt::WA_NoMousePropagation);
    hide();
    if (content_)
        content_->SetOwner(this);
}

// The shadow is registered under this widget's pointer, so the registration must not outlive the
// group.
FloatingToolGroup::~FloatingToolGroup() { UnregisterShadowOwner(this); }

void FloatingToolGroup::LoadSettings() {
    if (settingsLoaded_)
        return;
    // The store is read once; after that the members are the current state and each change is
    // written through to the store at once.
    settingsLoaded_ = true;
    Settings settings;
    dismissed_ = settings.Read(settings_.dismissed) != 0;
    savedX_ = settings.Read(settings_.posX);
    savedY_ = settings.Read(settings_.posY);
}

QSize FloatingToolGroup::GetGroupSize() const {
    if (!content_)
        return {};
    const QSize size = content_->GetSize();
    if (size.isEmpty())
        return {};
    return {size.width() + 2 * kMarginX, std::max(size.height() + 2 * kMarginY, minimumHeight_)};
}

void FloatingToolGroup::Show() {
    // Set before Reposition, which ends by updating the shadow from this flag.
    shown_ = true;
    Reposition(true);
    if (isHidden())
        show();
    UpdateShadow(true);
}

void FloatingToolGroup::Hide() {
    shown_ = false;
    hide();
    UpdateShadow(false);
}

bool FloatingToolGroup::IsDismissed() {
    LoadSettings();
    return dismissed_;
}

bool FloatingToolGroup::IsUserPlaced() {
    LoadSettings();
    // Offset 0, 0 is a real place, the view's top left corner; a negative value in either
    // coordinate leaves the group to the automatic placement.
    return savedX_ >= 0 && savedY_ >= 0;
}

void FloatingToolGroup::SetDismissed(bool dismissed) {
    // Loading first matters: a first load that came later would overwrite the new value with the
    // stored one.
    LoadSettings();
    dismissed_ = dismissed;
    Settings().Write(settings_.dismissed, dismissed ? 1 : 0);
}

void FloatingToolGroup::SetAnchor(QWidget* anchor) {
    if (!anchor || anchor == parentWidget())
        return;
    // The shadow belongs to the old anchor's overlays until the group leaves it.
    UnregisterShadowOwner(this);
    // Qt hides a widget when its parent changes, so a group that should be visible has to be
    // placed and shown again below.
    setParent(anchor);
    if (shown_) {
        Reposition(true);
        show();
    }
    UpdateShadow(shown_);
}

void FloatingToolGroup::SetShadowEnabled(bool enabled) {
    shadowEnabled_ = enabled;
    UpdateShadow(shown_);
}

void FloatingToolGroup::UpdateShadow(bool show) {
    QWidget* anchor = parentWidget();
    // A shadow needs all three conditions; when one fails, even a call with show set withdraws the
    // registration.
    if (show && shadowEnabled_ && IsRegisteredOverlayOwner(anchor))
        UpdateOwnerShadow(anchor, this, kShadowKind, kShadowRadius);
    else
        UnregisterShadowOwner(this);
}

void FloatingToolGroup::Reposition(bool bringToTop) {
    LoadSettings();
    const QSize size = GetGroupSize();
    if (size.isEmpty())
        return;
    // A group the user never dragged keeps its present geometry here; only its content and shadow
    // are refreshed.
    if (IsUserPlaced() && parentWidget()) {
        const QRect bounds = parentWidget()->rect();
        // In a view 800 wide, a group 120 wide gets the limits 0 and 680 for x. The saved offset
        // itself stays unchanged, so a group pushed inwards by a small view returns to its place
        // when the view grows.
        const int x = KeepInside(bounds.x() + savedX_, bounds.x(), bounds.x() + bounds.width() - size.width());
        const int y = KeepInside(bounds.y() + savedY_, bounds.y(), bounds.y() + bounds.height() - size.height());
        if (geometry() != QRect(x, y, size.width(), size.height()))
            setGeometry(x, y, size.width(), size.height());
        if (bringToTop)
            raise();
    }
    // Called directly because Qt holds back the resize event of a hidden widget until it is shown.
    LayoutContent();
    UpdateShadow(shown_);
}

void FloatingToolGroup::RefreshPlacement() {
    Reposition(true);
    if (shown_ && isHidden())
        show();
    update();
}

void FloatingToolGroup::MoveTo(QPoint point) {
    // The point is taken as it is, without a check for a user's own placement or the anchor's
    // bounds; both are up to the caller.
    const QRect wanted(point, GetGroupSize());
    if (geometry() != wanted)
        setGeometry(wanted);
    raise();
    LayoutContent();
    UpdateShadow(shown_);
}

void FloatingToolGroup::LayoutContent() {
    if (!content_ || rect().isEmpty())
        return;
    const QRect area = rect().adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
    if (!area.isEmpty())
        content_->SetRect(area);
}

void FloatingToolGroup::paintEvent(QPaintEvent*) {
    ThemeManager* theme = ThemeManager::GetInstance();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill is forced opaque so that the page does not show through the group.
    const uint32_t fill = theme->Color(kFillSlot) | 0xFF000000u;
    DrawRoundRect(painter, rect(), kCorner, kBorderWidth, BorderColor(theme->Color(kBorderSlot), fill), true, fill);
    if (content_)
        content_->Paint(painter);
}

void FloatingToolGroup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutContent();
}

void FloatingToolGroup::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !content_)
        return;
    if (content_->IsDragArea(event->position().toPoint())) {
        dragging_ = true;
        // Screen coordinates are kept because the group moves under the cursor, which would shift
        // any position measured inside it.
        dragStartCursor_ = event->globalPosition().toPoint();
        dragStartPosition_ = pos();
    }
}

void FloatingToolGroup::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (dragging_ && parentWidget()) {
        const QRect bounds = parentWidget()->rect();
        // The offset is taken from the start of the drag, not from the last move: a start at 100,
        // 50 and a cursor that went from 500, 300 to 530, 290 give 130, 40.
        const QPoint wanted = dragStartPosition_ + (event->globalPosition().toPoint() - dragStartCursor_);
        move(KeepInside(wanted.x(), bounds.x(), bounds.x() + bounds.width() - width()),
             KeepInside(wanted.y(), bounds.y(), bounds.y() + bounds.height() - height()));
        // The anchor paints the shadow, so moving this widget alone would leave the old shadow
        // behind.
        RepaintMovedShadowArea(this, true);
        return;
    }
    if (content_)
        content_->OnMouseMove(event->position().toPoint());
}

void FloatingToolGroup::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::RightButton) {
        PopupMenu menu(this);
        menu.itemHeight = ThemeManager::GetInstance()->Metric(kMenuItemHeightSlot);
        menu.AppendItem(QString::fromLatin1(kCloseText), kCloseCommand);
        const QPoint at = mapToGlobal(QPoint(0, height()));
        if (menu.TrackPopup(0, at.x(), at.y()) == kCloseCommand)
            CloseFromMenu();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (dragging_) {
        // A press and release on the margin without moving places the group where it is.
        dragging_ = false;
        // As in SetDismissed, the first load must come before the new offset is set, or it would
        // replace it.
        LoadSettings();
        savedX_ = x();
        savedY_ = y();
        Settings settings;
        settings.Write(settings_.posX, savedX_);
        settings.Write(settings_.posY, savedY_);
        return;
    }
    if (content_)
        content_->OnLButtonUp(event->position().toPoint());
}

void FloatingToolGroup::CloseFromMenu() {
    // The state is stored and the group hidden before the callback runs, so the callback already
    // finds the group dismissed.
    SetDismissed(true);
    Hide();
    if (closed_)
        closed_();
}

void FloatingToolGroup::leaveEvent(QEvent* event) {
    if (content_)
        content_->OnMouseLeave();
    update();
    QWidget::leaveEvent(event);
}

bool FloatingToolGroup::event(QEvent* event) {
    if (event->type() == ThemeChangedEventType() || event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QWidget::event(event);
}
