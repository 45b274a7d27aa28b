/*
 * Keeps an ordered list of tabs, each tied to a window, and turns mouse and key input into
 * selection, reordering and signals that carry the window. Selection, hover and press are stored
 * as indices into that list, with -1 for none, so code that reorders or removes tabs must correct
 * them before going on. Relayout passes the counts and sizes to LayoutCaptionTabs and keeps the
 * result, which both painting and hit testing read through TabRect. Closing is only requested by
 * signal; the tab stays until RemoveTab is called.
 */
#include "caption/CaptionTabBar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "ui/ThemeManager.h"
#include "ui/kit/FocusFrame.h"
#include "ui/kit/PopupMenuEntry.h"
#include "ui/kit/PopupMenu.h"

namespace {

// Theme slots of the strip.
constexpr int kTabFillSlot = 344;
constexpr int kTabHotFillSlot = 345;
constexpr int kTabSelectedSlot = 346;
constexpr int kTabTextSlot = 347;
constexpr int kTabTextSizeSlot = 352;
constexpr int kButtonHoverSlot = 23;
constexpr int kNewTabIcon = 2;
constexpr int kTabCorner = 3;
// The first overflow-menu command; entry i selects tab i.
constexpr int kOverflowCommandBase = 1000;

QColor Slot(int slot) { return QColor::fromRgba(ThemeManager::GetInstance()->Color(slot)); }

}  // namespace

CaptionTabBar::CaptionTabBar(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
}

// Cuts at the last dot, so "report.v2.pdf" becomes "report.v2". A dot at position 0, as in ".pdf",
// does not count, since cutting there would leave an empty title.
QString CaptionTabBar::TitleForDocument(const QString& documentTitle) {
    const qsizetype dot = documentTitle.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? documentTitle.left(dot) : documentTitle;
}

QSize CaptionTabBar::sizeHint() const { return QSize(kMaximumTabWidth * 2, kTabHeight); }

// Compares the stored key with the pointer and does not touch the window itself. Null matches
// nothing, so callers get -1 for it.
int CaptionTabBar::IndexOf(const QWidget* window) const {
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (window && tabs_[i].key == window)
            return static_cast<int>(i);
    return -1;
}

QWidget* CaptionTabBar::WindowAt(int index) const {
    return index >= 0 && index < Count() ? tabs_[static_cast<size_t>(index)].window.data() : nullptr;
}

QString CaptionTabBar::TitleAt(int index) const {
    return index >= 0 && index < Count() ? tabs_[static_cast<size_t>(index)].title : QString();
}

int CaptionTabBar::SelectedIndex() const { return selected_; }

// The check for a negative index matters: closeHot_ is -1 when no box is hot, and index -1 would
// otherwise match it.
bool CaptionTabBar::IsCloseBoxHot(int index) const { return index >= 0 && index == closeHot_; }

QRect CaptionTabBar::TabRect(int index) const {
    // Bounded by the stored layout rather than by Count(), because the two can differ between a
    // change of the list and the next Relayout.
    return index >= 0 && index < static_cast<int>(layout_.tabs.size()) ? layout_.tabs[static_cast<size_t>(index)]
                                                                       : QRect();
}

QRect CaptionTabBar::CloseBoxRect(int index) const {
    const QRect tab = TabRect(index);
    if (tab.isEmpty())
        return {};
    // The box starts 22 pixels in from the tab's right edge; the +1 makes up for QRect::right()
    // being the last pixel inside. A tab at x 0 and 100 wide has right() 99, so its box starts at
    // 78.
    return QRect(tab.right() + 1 - 22, tab.top() + (tab.height() - kCloseBoxSize) / 2, kCloseBoxSize, kCloseBoxSize);
}

int CaptionTabBar::TabAt(QPoint point) const {
    for (int i = 0; i < Count(); ++i)
        if (TabRect(i).contains(point))
            return i;
    return -1;
}

bool CaptionTabBar::HitTestCloseBox(QPoint point) const {
    const int tab = TabAt(point);
    // The target is two pixels larger on each side than the box, the same area as the hover disc.
    // The tab is found first, so a point beyond the tab's edge does not count.
    return tab >= 0 && CloseBoxRect(tab).adjusted(-2, -2, 2, 2).contains(point);
}

// Null and already listed windows are ignored. The new tab becomes the selected one, but
// TabActivated is not emitted.
void CaptionTabBar::AddTab(QWidget* window, const QString& title) {
    if (!window || ContainsWindow(window))
        return;
    tabs_.push_back({window, window, title});
    selected_ = Count() - 1;
    Relayout();
}

void CaptionTabBar::RemoveTab(QWidget* window) {
    const int index = IndexOf(window);
    if (index < 0)
        return;
    tabs_.erase(tabs_.begin() + index);
    // Removing the selected tab leaves no selection, and choosing another is up to the caller. A
    // selection further right shifts down: with tab 3 selected, removing tab 1 makes it 2.
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    // These indices may now mean a different tab, so hover, press and drag are dropped; a removal
    // during a drag ends it.
    hot_ = closeHot_ = -1;
    pressed_ = -1;
    dragging_ = false;
    Relayout();
}

void CaptionTabBar::SetTabTitle(QWidget* window, const QString& title) {
    const int index = IndexOf(window);
    if (index < 0)
        return;
    tabs_[static_cast<size_t>(index)].title = title;
    // A repaint is enough, because the layout input holds no titles and tab widths do not depend
    // on them.
    update();
}

// Changes the selection without emitting TabActivated, unlike Activate, so the owner can follow a
// window change without being called back.
void CaptionTabBar::SelectTabOfWindow(QWidget* window) {
    const int index = IndexOf(window);
    if (index < 0 || index == selected_)
        return;
    selected_ = index;
    Relayout();
}

void CaptionTabBar::DeselectAll() {
    selected_ = -1;
    update();
}

void CaptionTabBar::MoveTab(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    const Tab moved = tabs_[static_cast<size_t>(from)];
    // After the erase, inserting at "to" puts the tab at that final index in both directions, so
    // no correction is needed when moving right.
    tabs_.erase(tabs_.begin() + from);
    tabs_.insert(tabs_.begin() + to, moved);
    // Gives the new index of a tab after the move. From 1 to 3, index 1 becomes 3, 2 becomes 1, 3
    // becomes 2, and 0 and 4 stay. A selection of -1 falls through unchanged.
    auto follow = [from, to](int index) {
        if (index == from)
            return to;
        if (from < to && index > from && index <= to)
            return index - 1;
        if (to < from && index >= to && index < from)
            return index + 1;
        return index;
    };
    selected_ = follow(selected_);
    if (pressed_ >= 0)
        pressed_ = follow(pressed_);
    hot_ = closeHot_ = -1;
    Relayout();
    emit TabMoved(from, to);
}

void CaptionTabBar::Relayout() {
    CaptionTabLayoutInput input;
    input.tabCount = Count();
    input.selected = selected_;
    input.firstVisible = firstVisible_;
    input.left = 0;
    input.top = (height() - kTabHeight) / 2;
    input.availableWidth = width();
    input.tabHeight = kTabHeight;
    input.maximumTabWidth = kMaximumTabWidth;
    input.minimumTabWidth = kMinimumTabWidth;
    input.gap = kTabGap;
    input.newTabButtonWidth = kNewTabButtonWidth;
    input.overflowButtonWidth = kOverflowButtonWidth;
    layout_ = LayoutCaptionTabs(input);
    // The layout may choose another first visible tab than the one passed in; storing it makes the
    // next layout start from there.
    firstVisible_ = layout_.firstVisible;
    update();
}

// The signal goes out even when the tab is already selected; only the relayout is skipped.
// Selection and layout are up to date before the slots run.
void CaptionTabBar::Activate(int index) {
    if (index < 0 || index >= Count())
        return;
    if (index != selected_) {
        selected_ = index;
        Relayout();
    }
    emit TabActivated(WindowAt(index));
}

void CaptionTabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

void CaptionTabBar::PaintTab(QPainter& painter, int index) const {
    const QRect tab = TabRect(index);
    if (tab.isEmpty())
        return;
    const bool selected = index == selected_;
    const bool hot = !selected && index == hot_;
    QPainterPath plate;
    // The half-pixel inset puts the one-pixel outline on pixel centres, so its straight edges stay
    // sharp under antialiasing.
    plate.addRoundedRect(QRectF(tab).adjusted(0.5, 0.5, -0.5, -0.5), kTabCorner, kTabCorner);
    painter.fillPath(plate, Slot(selected ? kTabSelectedSlot : hot ? kTabHotFillSlot : kTabFillSlot));
    painter.setPen(QPen(Slot(selected || hot ? kTabSelectedSlot : kTabFillSlot), 1));
    painter.drawPath(plate);

    QFont font = this->font();
    font.setPointSizeF(ThemeManager::GetInstance()->FontSize(kTabTextSizeSlot));
    painter.setFont(font);
    painter.setPen(Slot(kTabTextSlot));
    // The text starts 9 pixels in and is 31 narrower than the tab, so it ends 22 pixels from the
    // right edge, exactly where the close box begins.
    const QRect text(tab.left() + 9, tab.top() + 1, tab.width() - 31, tab.height() - 1);
    painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(TitleAt(index), Qt::ElideRight, text.width()));

    const QRectF box = CloseBoxRect(index);
    if (index == closeHot_) {
        painter.setBrush(Slot(kButtonHoverSlot));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(box.adjusted(-2, -2, 2, 2));
    }
    painter.setPen(QPen(Slot(kTabTextSlot), 1.4, Qt::SolidLine, Qt::RoundCap));
    const QRectF cross = box.adjusted(3.5, 3.5, -3.5, -3.5);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());

    // One widget holds the keyboard focus for both tabs and new-tab button; newTabFocused_ decides
    // which of them shows the frame.
    if (selected && hasFocus() && !newTabFocused_)
        focus_frame::Paint(painter, QRectF(tab).adjusted(1, 1, -1, -1), kTabCorner);
}

void CaptionTabBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < Count(); ++i)
        if (i != pressed_ || !dragging_)
            PaintTab(painter, i);
    if (dragging_ && pressed_ >= 0)
        PaintTab(painter, pressed_);  // the dragged tab over its neighbours

    const QColor glyph = Slot(kTabTextSlot);
    auto paintButton = [&](const QRect& button, bool hot) {
        if (!hot)
            return;
        QPainterPath plate;
        plate.addRoundedRect(QRectF(button).adjusted(2, 2, -2, -2), 4, 4);
        painter.fillPath(plate, Slot(kButtonHoverSlot));
    };
    const QRect newTab = NewTabButtonRect();
    paintButton(newTab, newTabHot_);
    if (newTabFocused_ && hasFocus())
        focus_frame::Paint(painter, QRectF(newTab).adjusted(2, 2, -2, -2));
    const QImage* icon = ThemeManager::GetInstance()->GetCaptionIcon(kNewTabIcon);
    if (icon && !icon->isNull()) {
        const QSizeF size = icon->deviceIndependentSize();
        painter.drawImage(
            QPointF(newTab.center().x() + 1 - size.width() / 2, newTab.center().y() + 1 - size.height() / 2), *icon);
    } else {
        painter.setPen(QPen(glyph, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = QRectF(newTab).center();
        painter.drawLine(c - QPointF(6, 0), c + QPointF(6, 0));
        painter.drawLine(c - QPointF(0, 6), c + QPointF(0, 6));
    }
    const QRect overflow = OverflowButtonRect();
    // An empty rectangle means the layout has no overflow button, so nothing is drawn for it.
    if (!overflow.isEmpty()) {
        painter.setPen(QPen(glyph, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = QRectF(overflow).center();
        for (const double dx : {-3.0, 2.0}) {
            painter.drawLine(c + QPointF(dx - 2, -4), c + QPointF(dx + 2, 0));
            painter.drawLine(c + QPointF(dx + 2, 0), c + QPointF(dx - 2, 4));
        }
    }
}

void CaptionTabBar::SetHover(int hot, int closeHot, bool newTabHot) {
    // Only the tab's own hover is dropped; closeHot is kept, so the close box of the selected tab
    // still lights up.
    if (hot == selected_)
        hot = -1;  // the selected tab shows no hover
    // Runs for each mouse move without a drag, so an unchanged state returns before asking for a
    // repaint.
    if (hot == hot_ && closeHot == closeHot_ && newTabHot == newTabHot_)
        return;
    hot_ = hot;
    closeHot_ = closeHot;
    newTabHot_ = newTabHot;
    update();
}

void CaptionTabBar::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (NewTabButtonRect().contains(at)) {
        emit NewTabRequested(mapToGlobal(NewTabButtonRect().bottomLeft()));
        return;
    }
    if (OverflowButtonRect().contains(at)) {
        ShowOverflowMenu();
        return;
    }
    const int tab = TabAt(at);
    if (tab < 0) {
        // The gaps of the strip belong to the caption: they move the window.
        if (window()->windowHandle() && !window()->isMaximized())
            window()->windowHandle()->startSystemMove();
        return;
    }
    // The press is recorded before Activate emits its signal, so that a slot that removes a tab
    // also clears it through RemoveTab.
    pressed_ = tab;
    pressPoint_ = at;
    dragging_ = false;
    pressedOnCloseBox_ = HitTestCloseBox(at);
    // A press on the close box does not select the tab; the close request waits for the release.
    if (!pressedOnCloseBox_)
        Activate(tab);
}

void CaptionTabBar::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (pressed_ >= 0 && !pressedOnCloseBox_ && (event->buttons() & Qt::LeftButton)) {
        const QPoint moved = at - pressPoint_;
        const bool outOfStrip = at.y() < 0 || at.y() >= height();
        // Only a mostly vertical pull that leaves the strip before a sideways drag has begun
        // counts. Once dragging_ is set, straying above or below the strip no longer moves the
        // window.
        if (!dragging_ && outOfStrip && std::abs(moved.y()) > std::abs(moved.x())) {
            // Pulled out of the strip: the tab lets the user drag the whole window.
            pressed_ = -1;
            if (window()->windowHandle())
                window()->windowHandle()->startSystemMove();
            return;
        }
        if (!dragging_ && std::abs(moved.x()) >= QApplication::startDragDistance())
            dragging_ = true;
        if (dragging_) {
            // Uses the height of the dragged tab's centre instead of the pointer's, so vertical
            // drift during the drag does not lose the target.
            const int target = TabAt(QPoint(at.x(), TabRect(pressed_).center().y()));
            if (target >= 0 && target != pressed_) {
                const QRect over = TabRect(target);
                // The swap waits until the pointer passes the neighbour's middle. Moving right
                // over a tab that spans x 200 to 299, whose centre is 249, it happens from x 250.
                // MoveTab then updates pressed_, so the drag goes on with the same tab, and
                // TabMoved is emitted for each swap.
                const bool pastMiddle = target > pressed_ ? at.x() > over.center().x() : at.x() < over.center().x();
                if (pastMiddle)
                    MoveTab(pressed_, target);
            }
            update();
        }
        return;
    }
    const int tab = TabAt(at);
    SetHover(tab, tab >= 0 && HitTestCloseBox(at) ? tab : -1, NewTabButtonRect().contains(at));
}

void CaptionTabBar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // Copied and cleared before the signal, so no press is left over when a slot removes the tab.
    const int pressed = pressed_;
    const bool onCloseBox = pressedOnCloseBox_;
    pressed_ = -1;
    pressedOnCloseBox_ = false;
    dragging_ = false;
    update();
    // The release must land on the close box of the tab that was pressed; sliding off it cancels
    // the close.
    if (pressed >= 0 && onCloseBox && TabAt(at) == pressed && HitTestCloseBox(at))
        emit TabCloseRequested(WindowAt(pressed));
}

void CaptionTabBar::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool onGap = TabAt(at) < 0 && !NewTabButtonRect().contains(at) && !OverflowButtonRect().contains(at);
    // Qt reports the second press of a quick pair as a double-click. Passing it on as an ordinary
    // press keeps fast clicks on tabs, close boxes and buttons from being lost.
    if (event->button() != Qt::LeftButton || !onGap)
        return mousePressEvent(event);
    // Like the rest of the caption band, a gap maximises or restores the window.
    QWidget* top = window();
    if (top->isMaximized())
        top->showNormal();
    else
        top->showMaximized();
}

void CaptionTabBar::leaveEvent(QEvent* event) {
    SetHover(-1, -1, false);
    QWidget::leaveEvent(event);
}

void CaptionTabBar::contextMenuEvent(QContextMenuEvent* event) {
    int tab = -1;
    QPoint global = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        tab = selected_;
        // The menu key has no useful pointer position, so the menu goes to the selected tab's
        // lower left corner. With no selection the check below stops the signal.
        global = mapToGlobal(TabRect(tab).bottomLeft());
    } else {
        tab = TabAt(event->pos());
    }
    if (tab >= 0)
        emit TabContextMenuRequested(WindowAt(tab), global);
}

void CaptionTabBar::keyPressEvent(QKeyEvent* event) {
    const int count = Count();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // With no selection the arrow keys count from tab 0.
    const int current = selected_ < 0 ? 0 : selected_;
    if (newTabFocused_) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: emit NewTabRequested(mapToGlobal(NewTabButtonRect().bottomLeft())); return;
        case Qt::Key_Left:
        case Qt::Key_Home:
            newTabFocused_ = false;
            update();
            if (count > 0)
                Activate(event->key() == Qt::Key_Home ? 0 : count - 1);
            return;
        // Keys not handled here continue to the general switch, so Delete and Ctrl+W still act on
        // the selected tab.
        default: break;
        }
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Right on the last tab, or in an empty strip, moves on to the new-tab button. With Ctrl
        // held it does not: the clamped target equals the current tab and MoveTab does nothing.
        if (!ctrl && event->key() == Qt::Key_Right && (count == 0 || current == count - 1)) {
            newTabFocused_ = true;
            update();
            return;
        }
        if (count == 0)
            break;
        const int step = event->key() == Qt::Key_Left ? -1 : 1;
        const int next = std::clamp(current + step, 0, count - 1);
        if (ctrl)
            MoveTab(current, next);
        else
            Activate(next);
        return;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        if (count > 0)
            Activate(event->key() == Qt::Key_Home ? 0 : count - 1);
        return;
    case Qt::Key_Delete:
        if (selected_ >= 0)
            emit TabCloseRequested(WindowAt(selected_));
        return;
    case Qt::Key_W:
        if (ctrl && selected_ >= 0) {
            emit TabCloseRequested(WindowAt(selected_));
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void CaptionTabBar::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Cleared so that the focus comes back to the tabs, not to the new-tab button.
    newTabFocused_ = false;
    update();
}

void CaptionTabBar::ShowOverflowMenu() {
    PopupMenu menu(this);
    // Lists each tab, whether it is visible in the strip or not. Tab 2 gets command 1002, and
    // subtracting the base gives the index back.
    for (int i = 0; i < Count(); ++i)
        menu.AppendItem(TitleAt(i), kOverflowCommandBase + i);
    if (selected_ >= 0)
        menu.SetItemCheck(kOverflowCommandBase + selected_, true);
    const QPoint at = mapToGlobal(OverflowButtonRect().bottomLeft());
    const int chosen = menu.TrackPopup(0, at.x(), at.y());
    // A result outside the commands handed out, as when nothing was chosen, is ignored; Count() is
    // read afresh after the menu has closed.
    if (chosen >= kOverflowCommandBase && chosen < kOverflowCommandBase + Count())
        Activate(chosen - kOverflowCommandBase);
}
