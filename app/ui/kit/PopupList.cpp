/*
 * Shows a popup column of rows, follows mouse and keyboard over it and reports through Finished
 * how it ended. Open places and shows the window; input then moves the highlight, scrolls, opens a
 * sub-list or chooses a row. Row rectangles are kept unscrolled, and scrollOffset_, which is 0 or
 * negative, is applied when drawing and hit testing. Sub-lists form a chain through parentList_
 * and child_, and a choice in one of them ends the chain from its top list. The ended_ flag keeps
 * each opening to a single Finished.
 */
#include "ui/kit/PopupList.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <functional>

#include "ui/DrawingHelpers.h"
#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

constexpr int kBackgroundSlot = 73;
constexpr int kBorderSlot = 74;
constexpr int kRowNormalSlot = 75;
constexpr int kRowHighlightedSlot = 76;
constexpr int kRowCheckedSlot = 77;
constexpr int kTextNormalSlot = 78;
constexpr int kTextHighlightedSlot = 79;
constexpr int kTextCheckedSlot = 80;
constexpr int kTextDisabledSlot = 81;
constexpr int kTextSizeSlot = 82;
constexpr int kThumbSlot = 152;
constexpr int kTopMargin = 8;
constexpr int kSideMargin = 6;
constexpr int kSeparatorHeight = 8;
constexpr int kVisibleRows = 8;
constexpr int kMinThumb = 24;

}  // namespace

PopupList::PopupList(QWidget* owner) : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), owner_(owner) {
    // Without tracking, moves arrive only while a button is held, and rows would not light up
    // under the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the window before painting, so PaintBackground, overrides included, has
    // to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PopupList::~PopupList() = default;

DropDownItem* PopupList::AddItem(const QString& text) {
    // Held by unique_ptr so that the raw pointers in items_ stay valid when the vector grows.
    ownedItems_.push_back(std::make_unique<DropDownItem>(text));
    AddSharedItem(ownedItems_.back().get());
    return items_.back();
}

// Colours and text size are copied now, so ApplyThemeColors affects only rows added after it. The
// list keeps just the pointer: a lent row must outlive its use here.
void PopupList::AddSharedItem(DropDownItem* item) {
    item->rowNormal = rowNormal_;
    item->rowHighlighted = rowHighlighted_;
    item->rowChecked = rowChecked_;
    item->textNormal = textNormal_;
    item->textHighlighted = textHighlighted_;
    item->textChecked = textChecked_;
    item->textDisabled = textDisabled_;
    item->textSize = textSize_;
    items_.push_back(item);
}

void PopupList::ApplyThemeColors() {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    background_ = theme.Color(kBackgroundSlot);
    border_ = theme.Color(kBorderSlot);
    rowNormal_ = theme.Color(kRowNormalSlot);
    rowHighlighted_ = theme.Color(kRowHighlightedSlot);
    rowChecked_ = theme.Color(kRowCheckedSlot);
    textNormal_ = theme.Color(kTextNormalSlot);
    textHighlighted_ = theme.Color(kTextHighlightedSlot);
    textChecked_ = theme.Color(kTextCheckedSlot);
    textDisabled_ = theme.Color(kTextDisabledSlot);
    textSize_ = theme.FontSize(kTextSizeSlot);
}

void PopupList::SetAnchor(QPoint global, bool upwards, int boxHeight) {
    anchor_ = global;
    upwards_ = upwards;
    boxHeight_ = std::max(boxHeight, 0);
}

DropDownItem* PopupList::Item(int index) const { return index >= 0 && index < Count() ? items_[index] : nullptr; }

// Rows start at y = 8. As QRect::bottom() is the last pixel inside, bottom + 2 leaves a one-pixel
// gap: three 32-pixel rows start at 8, 41 and 74. The last ends at 105, the added 8 makes that
// 113, and the content height is 106.
void PopupList::Layout() {
    int y = kTopMargin;
    widest_ = 0;
    content_ = QRect();
    const int rowWidth = width() - 2 * kSideMargin;
    for (DropDownItem* item : items_) {
        if (item->separator) {
            item->rect = QRect(kSideMargin, y, rowWidth, kSeparatorHeight);
            y += kSeparatorHeight;
        } else {
            const QSize size = item->Measure();
            widest_ = std::max(widest_, size.width() + 12);
            item->rect = QRect(kSideMargin, y, rowWidth, std::max(size.height(), rowHeight_));
            y = item->rect.bottom() + 2;
        }
        content_ = content_.united(item->rect);
    }
    if (!content_.isNull())
        content_.setBottom(content_.bottom() + 8);
}

// Lays out twice: the first pass finds the widest row and the content height that the window size
// is built from, the second stretches the rows to the width just set.
void PopupList::Place() {
    Layout();
    const int w = std::max(requestedWidth_ + 12, widest_ + 24);
    // At most about eight rows show: with 32-pixel rows the height stops at 32 * 8 + 24 = 280, and
    // the rest scrolls.
    int h = std::min(rowHeight_ * kVisibleRows + 24, content_.height() + 16);
    QPoint anchor = anchor_;
    bool upwards = upwards_;
    if (const QScreen* screen = QGuiApplication::screenAt(anchor_)) {
        const QRect area = screen->availableGeometry();
        // The box's top and bottom edges, whichever side the list was asked to open on.
        const int boxTop = upwards ? anchor.y() : anchor.y() - boxHeight_;
        const int boxBottom = upwards ? anchor.y() + boxHeight_ : anchor.y();
        const int roomAbove = boxTop - area.top();
        const int roomBelow = area.bottom() + 1 - boxBottom;
        const int room = upwards ? roomAbove : roomBelow;
        const int otherRoom = upwards ? roomBelow : roomAbove;
        // Example: a 30-pixel box with its bottom at 900 on an area from 0 to 1000 leaves 100
        // below and 870 above. A 280-pixel list asked to open downwards flips, its anchor moves to
        // 870 and it covers 590 to 870. Without a box height it never flips.
        if (boxHeight_ > 0 && room < h && otherRoom > room) {
            upwards = !upwards;
            anchor.setY(upwards ? boxTop : boxBottom);
        }
        // When neither side has enough room the list shrinks to what there is; Overflow works from
        // the window height, so the hidden rows can be scrolled to.
        h = std::clamp(upwards ? roomAbove : roomBelow, 0, h);
    }
    const QPoint topLeft = upwards ? anchor - QPoint(0, h) : anchor;
    setGeometry(QRect(topLeft, QSize(w, h)));
    Layout();
}

void PopupList::Open() {
    ended_ = false;
    Place();
    // A popup takes the keyboard without being made the active window: activating it would
    // leave no active window once it hides, and the application, inactive for that moment,
    // closes every popup, the one it was opened from too.
    show();
    raise();
    setFocus(Qt::PopupFocusReason);
}

int PopupList::DoModal() {
    int result = kCancel;
    QEventLoop loop;
    // Connected before Open, so that an end during opening is caught too.
    const auto connection = connect(this, &PopupList::Finished, &loop, [&](int r) {
        result = r;
        loop.quit();
    });
    Open();
    // A quit sent before exec has no effect, so entering the loop after the list has already ended
    // would wait for a Finished that has gone by.
    if (!ended_)
        loop.exec();
    disconnect(connection);
    return result;
}

// Searches depth first in row order, so a checked row is returned before any checked row beneath
// it.
DropDownItem* PopupList::GetChosenItem() const {
    std::function<DropDownItem*(DropDownItem*)> search = [&](DropDownItem* item) {
        if (item->checked)
            return item;
        for (const auto& sub : item->subItems)
            if (DropDownItem* found = search(sub.get()))
                return found;
        return static_cast<DropDownItem*>(nullptr);
    };
    for (DropDownItem* item : items_)
        if (DropDownItem* found = search(item))
            return found;
    return nullptr;
}

// An index that matches no row, such as -1, clears all the checks. Sub-rows are left alone.
void PopupList::SelectOnlyItem(int index) {
    for (int i = 0; i < Count(); ++i)
        items_[i]->checked = i == index;
}

int PopupList::ChosenIndex() const {
    for (int i = 0; i < Count(); ++i)
        if (items_[i]->checked)
            return i;
    return -1;
}

int PopupList::HighlightedIndex() const {
    for (int i = 0; i < Count(); ++i)
        if (items_[i]->highlighted && items_[i]->enabled)
            return i;
    return -1;
}

// The 16 stands for the space above and below the rows: content of 500 in a window 280 high
// overflows by 236.
int PopupList::Overflow() const { return content_.height() + 16 - height(); }

QRect PopupList::TrackRect() const { return QRect(width() - 12, 8, 6, height() - 16); }

// The thumb's share of the track is the visible share of the content, but at least 24 pixels. With
// a window height of 280, content of 500 and overflow of 236, the track is 264 and the thumb 264 *
// 264 / 500 = 139. Scrolled to -118, halfway, its top is 8 + 125 * 118 / 236 = 70.
QRect PopupList::ThumbRect() const {
    const QRect track = TrackRect();
    const int overflow = Overflow();
    if (overflow <= 0 || content_.height() <= 0)
        return {};
    const int t = track.height();
    const int thumb = std::min(t, std::max(kMinThumb, t * (height() - 16) / content_.height()));
    const int top = track.top() + (t - thumb) * (-scrollOffset_) / overflow;
    return QRect(track.left(), top, track.width(), thumb);
}

int PopupList::HitTest(QPoint point) const {
    // Moves the point into the rows' unscrolled coordinates: at offset -50, a point at y = 20
    // tests against y = 70.
    const QPoint unscrolled = point - QPoint(0, scrollOffset_);
    for (int i = 0; i < Count(); ++i)
        if (items_[i]->HitTest(unscrolled))
            return items_[i]->separator ? -1 : i;
    return -1;
}

void PopupList::PaintBackground(QPainter& painter) {
    painter.fillRect(rect(), QColor::fromRgba(background_));
    DrawRoundRect(painter, rect().adjusted(4, 4, -4, -4), 6.0f, 1.0f, border_, true, background_);
}

void PopupList::PaintScrollBar(QPainter& painter) {
    if (Overflow() <= 0)
        return;
    DrawRoundRect(painter, TrackRect(), 3.0f, 1.0f, rowHighlighted_, true, rowHighlighted_);
    const uint32_t thumb = ThemeManager::GetInstance()->Color(kThumbSlot);
    DrawRoundRect(painter, ThumbRect(), 3.0f, 1.0f, thumb, true, thumb);
}

void PopupList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintBackground(painter);
    painter.save();
    // Keeps rows scrolled partly out of view from painting over the window's edge; the clip is
    // lifted again before the scroll bar and shadow are drawn on top.
    painter.setClipRect(rect().adjusted(4, 4, -4, -4));
    for (const DropDownItem* item : items_)
        item->Draw(painter, scrollOffset_);
    painter.restore();
    PaintScrollBar(painter);
    DrawRectShadow(painter, rect(), rect().adjusted(6, 6, -6, -6));
}

void PopupList::SetScrollOffset(int offset) {
    // The offset runs from -Overflow() to 0. The min matters when the rows fit: an overflow of -20
    // would give a lower bound of 20, above the upper one, which std::clamp does not allow.
    const int clamped = std::clamp(offset, std::min(0, -Overflow()), 0);
    if (clamped == scrollOffset_)
        return;
    scrollOffset_ = clamped;
    update();
}

// Highlights one enabled row and clears the other enabled ones; -1 clears them without scrolling.
// No sub-list opens or closes here.
void PopupList::SetHighlight(int index) {
    for (int i = 0; i < Count(); ++i) {
        DropDownItem* item = items_[i];
        if (item->enabled && item->highlighted != (i == index))
            item->highlighted = i == index;
    }
    if (DropDownItem* item = Item(index)) {
        // Keep the highlighted row in view.
        const int top = item->rect.top() + scrollOffset_;
        // In a 280-pixel window rows must end by 272, so a row ending at 300 scrolls the list a
        // further 28 pixels.
        const int bottom = item->rect.bottom() + 1 + scrollOffset_;
        if (top < kTopMargin)
            SetScrollOffset(scrollOffset_ + kTopMargin - top);
        else if (bottom > height() - kTopMargin)
            SetScrollOffset(scrollOffset_ - (bottom - (height() - kTopMargin)));
    }
    update();
}

// Skips disabled rows and separators and stops at the ends without wrapping. With nothing
// highlighted the search starts from -1, so down finds the first usable row, while up does
// nothing.
void PopupList::MoveHighlight(int direction) {
    const int current = HighlightedIndex();
    if (direction < 0 && current < 0)
        return;
    for (int i = current + direction; i >= 0 && i < Count(); i += direction) {
        if (items_[i]->enabled && !items_[i]->separator) {
            SetHighlight(i);
            return;
        }
    }
}

bool PopupList::IsChoosable(const DropDownItem& row) const {
    return row.enabled && !row.separator && !row.HasSubItems();
}

// The index must be a valid row. Parent lists get the row's data before the chain ends, because a
// slot on Finished may read ResultId at once. This list's own resultId_ is not set; its choice is
// found through the checked row.
void PopupList::Choose(int index) {
    SelectOnlyItem(index);
    const int data = items_[index]->data;
    for (PopupList* list = parentList_; list; list = list->parentList_)
        list->resultId_ = data;
    EndChain(kOk);
}

std::unique_ptr<PopupList> PopupList::MakeSubList(const DropDownItem& row) {
    auto list = std::make_unique<PopupList>(owner_);
    list->background_ = background_;
    list->border_ = border_;
    list->requestedWidth_ = requestedWidth_;
    list->rowHeight_ = rowHeight_;
    for (const auto& sub : row.subItems) {
        DropDownItem* item = list->AddItem(sub->text);
        item->separator = sub->separator;
        if (!sub->separator) {
            // Choose passes data up to the parents, so the sub-row's command id is stored there as
            // well.
            item->data = sub->commandId;
            item->commandId = sub->commandId;
        }
        // AddItem gave the copy the sub-list's default colours; the parent row's own colours
        // replace them.
        item->rowNormal = row.rowNormal;
        item->rowHighlighted = row.rowHighlighted;
        item->rowChecked = row.rowChecked;
        item->textNormal = row.textNormal;
        item->textHighlighted = row.textHighlighted;
        item->textChecked = row.textChecked;
        item->textDisabled = row.textDisabled;
        item->textSize = row.textSize;
    }
    return list;
}

void PopupList::OpenSubList(int index) {
    CloseSubList();
    const DropDownItem& row = *items_[index];
    child_ = MakeSubList(row);
    child_->parentList_ = this;
    // The sub-list overlaps this one's right edge by 8 pixels. Raising it by 8 cancels its top
    // margin: for a row at y = 41 it opens at 33, and its first row lines up at 41.
    child_->SetAnchor(mapToGlobal(QPoint(width() - 8, row.rect.top() + scrollOffset_)) - QPoint(0, 8));
    child_->Open();
}

void PopupList::CloseSubList() {
    if (!child_)
        return;
    child_->hide();
    // The child may be the caller (a key or click inside it): let it finish first.
    child_.release()->deleteLater();
    // Keys go to this list again once the sub-list is gone.
    setFocus(Qt::PopupFocusReason);
}

void PopupList::End(int result) {
    if (ended_)
        return;
    // Set before anything is hidden, so that an event caused by hiding can't end the list a second
    // time.
    ended_ = true;
    if (child_) {
        child_->ended_ = true;
        child_->hide();
        child_.release()->deleteLater();
    }
    hide();
    // Emitted last, when the list is hidden and has let go of its sub-list, so that slots see the
    // finished state.
    emit Finished(result);
}

void PopupList::EndChain(int result) {
    PopupList* top = this;
    while (top->parentList_)
        top = top->parentList_;
    top->End(result);
}

// Searches from the top list down, so where a sub-list overlaps its parent the parent is found
// first.
PopupList* PopupList::ListAt(QPoint global) {
    PopupList* top = this;
    while (top->parentList_)
        top = top->parentList_;
    for (PopupList* list = top; list; list = list->child_.get())
        if (list->isVisible() && list->geometry().contains(global))
            return list;
    return nullptr;
}

void PopupList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (dragging_) {
        const QRect thumb = ThumbRect();
        // At least 1, as a thumb filling the track would otherwise mean dividing by zero. With a
        // travel of 125 and an overflow of 236, dragging 25 pixels down scrolls by 47.
        const int travel = std::max(1, TrackRect().height() - thumb.height());
        SetScrollOffset(dragStartOffset_ - (point.y() - dragStartY_) * Overflow() / travel);
        return;
    }
    // The pointer has now moved over the popup, so a later leave may close it.
    closeOnLeave_ = true;
    if (!rect().contains(point)) {
        PopupList* other = ListAt(event->globalPosition().toPoint());
        if (other && other != this) {
            // An open popup receives mouse events meant for other lists of its chain. The event is
            // passed on in the other list's coordinates, which then treats it as its own.
            QMouseEvent forwarded(event->type(), other->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                                  event->button(), event->buttons(), event->modifiers());
            other->mouseMoveEvent(&forwarded);
        }
        return;
    }
    const int hit = HitTest(point);
    for (int i = 0; i < Count(); ++i) {
        DropDownItem* item = items_[i];
        if (!item->enabled || item->separator)
            continue;
        // Acts only when the pointer enters a row, so that moving within it doesn't rebuild its
        // sub-list on each event. Entering a row without sub-rows closes the open sub-list; being
        // over no row only clears the highlight.
        if (i == hit && !item->highlighted) {
            item->highlighted = true;
            if (item->HasSubItems())
                OpenSubList(i);
            else
                CloseSubList();
        } else if (i == hit && child_ && child_->isHidden()) {
            child_->show();
        } else if (i != hit) {
            item->highlighted = false;
        }
    }
    update();
}

void PopupList::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (!rect().contains(point)) {
        PopupList* other = ListAt(event->globalPosition().toPoint());
        if (other && other != this && event->button() == Qt::LeftButton) {
            QMouseEvent forwarded(event->type(), other->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                                  event->button(), event->buttons(), event->modifiers());
            other->mousePressEvent(&forwarded);
            return;
        }
        // A press outside every list of the chain, or one outside this list with another button,
        // cancels the whole chain.
        EndChain(kCancel);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (Overflow() > 0 && TrackRect().contains(point)) {
        const QRect thumb = ThumbRect();
        if (thumb.contains(point)) {
            dragging_ = true;
            dragStartY_ = point.y();
            dragStartOffset_ = scrollOffset_;
        } else {
            // A click beside the thumb scrolls by nearly a window height, 260 pixels in a window
            // of 280, so some of the old rows stay in view.
            const int page = std::max(1, height() - 20);
            SetScrollOffset(scrollOffset_ + (point.y() < thumb.top() ? page : -page));
        }
        // Forgets any earlier row press, so that releasing after using the bar chooses nothing.
        pressed_ = -1;
        return;
    }
    pressed_ = HitTest(point);
}

void PopupList::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_) {
        dragging_ = false;
        return;
    }
    const QPoint point = event->position().toPoint();
    if (!rect().contains(point)) {
        PopupList* other = ListAt(event->globalPosition().toPoint());
        if (other && other != this) {
            QMouseEvent forwarded(event->type(), other->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                                  event->button(), event->buttons(), event->modifiers());
            other->mouseReleaseEvent(&forwarded);
        }
        return;
    }
    const int hit = HitTest(point);
    // Press and release must hit the same row. A release whose press went elsewhere, such as the
    // click that opened the list, finds pressed_ at -1 and chooses nothing.
    if (event->button() == Qt::LeftButton && hit >= 0 && hit == pressed_ && IsChoosable(*items_[hit])) {
        Choose(hit);
        return;
    }
    pressed_ = -1;
}

void PopupList::wheelEvent(QWheelEvent* event) {
    if (Overflow() > 0)
        SetScrollOffset(scrollOffset_ + event->angleDelta().y());
    event->accept();
}

void PopupList::keyPressEvent(QKeyEvent* event) {
    const int current = HighlightedIndex();
    switch (event->key()) {
    case Qt::Key_Up: MoveHighlight(-1); break;
    case Qt::Key_Down: MoveHighlight(1); break;
    case Qt::Key_Home:
        // With the highlight cleared, the downward search starts at the first row.
        SetHighlight(-1);
        MoveHighlight(1);
        break;
    case Qt::Key_End:
        for (int i = Count() - 1; i >= 0; --i)
            if (items_[i]->enabled && !items_[i]->separator) {
                SetHighlight(i);
                break;
            }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (current >= 0 && IsChoosable(*items_[current]))
            Choose(current);
        else if (current >= 0 && items_[current]->HasSubItems()) {
            OpenSubList(current);
            child_->MoveHighlight(1);
        }
        break;
    case Qt::Key_Right:
        if (current >= 0 && items_[current]->HasSubItems()) {
            OpenSubList(current);
            child_->MoveHighlight(1);
        }
        break;
    // The parent hides this list and schedules its deletion for later, so finishing this handler
    // is still valid.
    case Qt::Key_Left:
        if (parentList_)
            parentList_->CloseSubList();
        break;
    case Qt::Key_Escape:
        if (parentList_)
            parentList_->CloseSubList();
        else
            End(kCancel);
        break;
    default: break;
    }
    // Keys the list has no use for are swallowed too.
    event->accept();
}

// Closes only if the pointer moved over the list since the last leave, which spares a list that
// opened away from the pointer. With a sub-list open or the thumb being dragged the list stays,
// and the next move arms it again.
void PopupList::leaveEvent(QEvent*) {
    if (closeOnLeave_ && !child_ && !dragging_)
        End(kCancel);
    else
        closeOnLeave_ = false;
}

// Reached when the window is closed directly rather than through End, for instance when Qt closes
// a popup. Finished must still be sent, or DoModal would go on waiting.
void PopupList::closeEvent(QCloseEvent* event) {
    if (!ended_) {
        ended_ = true;
        if (child_) {
            child_->hide();
            child_.release()->deleteLater();
        }
        emit Finished(kCancel);
    }
    QWidget::closeEvent(event);
}
