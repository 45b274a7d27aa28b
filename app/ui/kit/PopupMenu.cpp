/*
 * Runs a menu on top of the popup list: entries are added first, then Popup clears the last
 * answer, hands position and sizes to the list and opens it. TrackPopup does this inside a local
 * event loop and reads Result once Finished has arrived. Top-level entries stand in two places,
 * ownedItems_, which owns them and their sub-entries as a tree, and items_, the plain pointers
 * that painting walks, so both have to change together. The list's scroll offset falls below zero
 * as the scroll bar's position rises, hence the sign changes between them.
 */
#include "ui/kit/PopupMenu.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <functional>

#include "ui/DrawingPrimitives.h"
#include "ui/ThemeManager.h"

namespace {

// The popup list's border colour.
constexpr int kOutlineSlot = 74;

// Calls visit on every entry, each before its sub-entries, until it answers true; the
// entry and the array holding it are passed.
using ItemArray = std::vector<std::unique_ptr<DropDownItem>>;
bool VisitTree(ItemArray& items, const std::function<bool(ItemArray&, size_t)>& visit) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (visit(items, i))
            return true;
        // Reached only when visit answered false. A visitor that erases its entry must answer
        // true, or this line and the loop would go on with a shifted index.
        if (VisitTree(items[i]->subItems, visit))
            return true;
    }
    return false;
}

}  // namespace

PopupMenu::PopupMenu(QWidget* owner) : PopupList(owner) {
    // Qt calls slots in the order they were connected, so a slot that a caller connects to
    // Finished later can already ask Result.
    connect(this, &PopupList::Finished, this, [this](int result) { chose_ = result == kOk; });
}

PopupMenu::~PopupMenu() = default;

DropDownItem* PopupMenu::AddItem(const QString& text) {
    // Growth of the array moves only the owning pointers, so the plain ones in items_ and in
    // callers' hands stay valid until the entry is removed.
    ownedItems_.push_back(std::make_unique<PopupMenuEntry>(text));
    items_.push_back(ownedItems_.back().get());
    return items_.back();
}

PopupMenuEntry* PopupMenu::AppendItem(const QString& text, int commandId) {
    auto* item = static_cast<PopupMenuEntry*>(AddItem(text));
    item->commandId = commandId;
    return item;
}

PopupMenuEntry* PopupMenu::AppendSeparator() {
    auto* item = static_cast<PopupMenuEntry*>(AddItem({}));
    item->separator = true;
    return item;
}

// The walk wants a mutable tree, hence the const_cast, though the visitor only reads. With
// duplicate ids the first in tree order wins; separators keep the id 0, so 0 cannot single out a
// command.
PopupMenuEntry* PopupMenu::FindMenuItemById(int commandId) const {
    PopupMenuEntry* found = nullptr;
    VisitTree(const_cast<ItemArray&>(ownedItems_), [&](ItemArray& items, size_t i) {
        if (items[i]->commandId != commandId)
            return false;
        found = static_cast<PopupMenuEntry*>(items[i].get());
        return true;
    });
    return found;
}

bool PopupMenu::RemoveItem(int commandId) {
    return VisitTree(ownedItems_, [&](ItemArray& items, size_t i) {
        if (items[i]->commandId != commandId)
            return false;
        // The plain pointer has to go before the owning one below destroys the entry. For a
        // sub-entry nothing in items_ matches and this changes nothing.
        items_.erase(std::remove(items_.begin(), items_.end(), items[i].get()), items_.end());
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    });
}

int PopupMenu::SetItemState(int commandId, int flags) {
    PopupMenuEntry* item = FindMenuItemById(commandId);
    if (!item)
        return 0;
    // Flags only switch a state on, so 0 changes nothing. kGrayed | kChecked is 0x9 and takes the
    // first branch: the entry is disabled and its mark stays as it was.
    if (flags & (kGrayed | kDisabled))
        item->enabled = false;
    else if (flags & kChecked)
        item->mark = true;
    update();
    return item->commandId;
}

PopupMenuEntry* PopupMenu::SetItemCheck(int commandId, bool value) {
    PopupMenuEntry* item = FindMenuItemById(commandId);
    if (item)
        item->mark = value;
    return item;
}

PopupMenuEntry* PopupMenu::SetItemImage(int commandId, const QImage& image) {
    PopupMenuEntry* item = FindMenuItemById(commandId);
    if (item) {
        item->normalImage = image;
        item->hasImage = true;
    }
    return item;
}

PopupMenuEntry* PopupMenu::SetItemCheckedImage(int commandId, const QImage& image) {
    PopupMenuEntry* item = FindMenuItemById(commandId);
    if (item) {
        item->checkedImage = image;
        item->hasImage = true;
    }
    return item;
}

void PopupMenu::SetAllItemsImageFlag(bool flag) {
    VisitTree(ownedItems_, [&](ItemArray& items, size_t i) {
        items[i]->hasImage = flag;
        return false;
    });
}

void PopupMenu::SetAllItemsCheckColors(uint32_t checkMark, uint32_t checkedText) {
    VisitTree(ownedItems_, [&](ItemArray& items, size_t i) {
        auto* item = static_cast<PopupMenuEntry*>(items[i].get());
        item->checkMarkColor = checkMark;
        item->checkedTextColor = checkedText;
        return false;
    });
}

void PopupMenu::Popup(int flags, QPoint global) {
    flags_ = flags;
    // Cleared before opening, so Result cannot give the answer of an earlier run; -1 means that no
    // sub-menu has supplied a choice.
    chose_ = false;
    resultId_ = -1;
    SetAnchor(global);
    SetRequestedWidth(minimumWidth);
    SetRowHeight(itemHeight);
    Open();
}

int PopupMenu::TrackPopup(int flags, int x, int y) {
    QEventLoop loop;
    const auto connection = connect(this, &PopupList::Finished, &loop, &QEventLoop::quit);
    Popup(flags, QPoint(x, y));
    // Finished may already have come during Popup. A quit before exec has no effect, so the loop
    // would then wait for a signal that is past.
    if (!IsEnded())
        loop.exec();
    disconnect(connection);
    return Result();
}

int PopupMenu::Result() const {
    if (!chose_)
        return 0;
    // A choice in the sub-menu during this run, else the own chosen entry.
    if (ResultId() != -1)
        return ResultId();
    const PopupMenuEntry* chosen = MenuItem(ChosenIndex());
    return chosen ? chosen->commandId : -1;
}

void PopupMenu::Place() {
    // The first layout supplies widest_ and content_ for the frame's size. With a requested width
    // of 100 and a widest row of 90, w is the larger of 112 and 114.
    Layout();
    const int w = std::max(requestedWidth_ + 12, widest_ + 24);
    int h = content_.bottom() + 1 + 4;
    QRect frame(anchor_, QSize(w, h));
    // Only one alignment applies, in this order; without a flag the top left corner sits on the
    // anchor. For an anchor at x 300 and a width of 114, centring puts the left edge at 243, and
    // right alignment makes 299 the last column.
    if (flags_ & kCenterAlign)
        frame.moveLeft(anchor_.x() - w / 2);
    else if (flags_ & kRightAlign)
        frame.moveRight(anchor_.x() - 1);
    else if (flags_ & kBottomAlign)
        frame.moveBottom(anchor_.y() - 1);

    if (const QScreen* screen = QGuiApplication::screenAt(anchor_)) {
        const QRect desk = screen->availableGeometry();
        if (frame.height() > desk.height())
            frame = QRect(frame.left(), desk.top(), frame.width(), desk.height());
        else if (frame.bottom() > desk.bottom())
            frame.moveBottom(desk.bottom());
        // A sub-menu that would leave the screen flips to the other side of its parent list,
        // overlapping it a little; a menu without a parent is pushed back to 4 pixels inside the
        // edge.
        if (frame.right() > desk.right()) {
            if (parentList_)
                frame.moveRight(parentList_->geometry().left() + 8);
            else
                frame.moveRight(desk.right() - 4);
        } else if (frame.left() < desk.left()) {
            if (parentList_)
                frame.moveLeft(parentList_->geometry().right() + 1 - 8);
            else
                frame.moveLeft(desk.left() + 4);
        }
    }
    if (maximumHeight > 0 && frame.height() > maximumHeight)
        frame.setHeight(maximumHeight);
    setGeometry(frame);
    // Needs the final height set just above; the rows are then laid out again for the real size
    // and the scroll bar.
    UpdateScrollBar();
    Layout();
}

void PopupMenu::UpdateScrollBar() {
    if (maximumHeight > 0 && content_.bottom() + 1 > height()) {
        if (!scrollBar_) {
            scrollBar_ = std::make_unique<ScrollBarHelper>(this, ScrollBarHelper::kVertical);
            connect(scrollBar_.get(), &ScrollBarHelper::Scroll, this,
                    [this](int, int code, int position) { OnScrollBar(code, position); });
        }
        // Both corners belong to the track: in a menu of 200 by 300 it runs from (188, 4) to (196,
        // 295).
        scrollBar_->track = QRect(QPoint(width() - 12, 4), QPoint(width() - 4, height() - 5));
        scrollBar_->SetRange(0, content_.height(), height());
        scrollBar_->SetPos(-scrollOffset_);
    } else {
        scrollBar_.reset();
    }
}

int PopupMenu::Overflow() const { return content_.bottom() + 1 - height(); }

void PopupMenu::ScrollTo(int offset) {
    SetScrollOffset(offset);
    // The position is read back from scrollOffset_, so the bar follows what the list really stored
    // and not what was asked for.
    if (scrollBar_)
        scrollBar_->SetPos(-scrollOffset_);
}

void PopupMenu::OnScrollBar(int code, int position) {
    switch (code) {
    case ScrollBarHelper::kThumbTrack: ScrollTo(-position); break;
    case ScrollBarHelper::kPageUp: ScrollTo(scrollOffset_ + height()); break;
    case ScrollBarHelper::kPageDown: ScrollTo(scrollOffset_ - height()); break;
    default: break;
    }
}

void PopupMenu::PaintBackground(QPainter& painter) {
    const ThemeManager& theme = *ThemeManager::GetInstance();
    FillSolidRect(painter, rect(), theme.Color(theme_slot::kWindowBackground), false);
    // Without a compositor's frame the menu would melt into a window of the same colour.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgba(theme.Color(kOutlineSlot)));
    painter.setBrush(Qt::NoBrush);
    // A one pixel pen draws one pixel beyond the rectangle at the right and bottom, so it is
    // shrunk to keep those edges visible. Antialiasing is off to keep the line crisp, and restore
    // brings it back for the entries.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.restore();
}

void PopupMenu::PaintScrollBar(QPainter& painter) {
    if (scrollBar_)
        scrollBar_->Draw(painter);
}

void PopupMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintBackground(painter);
    for (const DropDownItem* item : items_)
        item->Draw(painter, scrollOffset_);
    PaintScrollBar(painter);
}

std::unique_ptr<PopupList> PopupMenu::MakeSubList(const DropDownItem& row) {
    const auto& owner = static_cast<const PopupMenuEntry&>(row);
    auto menu = std::make_unique<PopupMenu>(owner_);
    menu->minimumWidth = subMenuMinimumWidth;
    menu->itemHeight = itemHeight;
    // The public fields reach the list only through Popup, so the values are also set directly for
    // a sub-menu opened another way.
    menu->SetRequestedWidth(subMenuMinimumWidth);
    menu->SetRowHeight(itemHeight);
    for (const auto& entry : row.subItems) {
        const auto& sub = static_cast<const PopupMenuEntry&>(*entry);
        if (sub.separator) {
            menu->AppendSeparator();
            continue;
        }
        PopupMenuEntry* copy = menu->AppendItem(sub.text, sub.commandId);
        copy->resultId = sub.commandId;
        copy->data = sub.commandId;
        copy->mark = sub.mark;
        copy->normalImage = sub.normalImage;
        copy->hasImage = true;
        copy->checkMarkColor = owner.checkMarkColor;
        copy->checkedTextColor = owner.checkedTextColor;
    }
    return menu;
}

void PopupMenu::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // The bar is asked before the rows, so a press on it does not also reach an entry beneath. Two
    // extra pixels around the track make it easier to hit.
    if (scrollBar_ && event->button() == Qt::LeftButton && scrollBar_->track.adjusted(-2, -2, 2, 2).contains(point)) {
        scrollBar_->OnLButtonDown(point.x(), point.y());
        SetScrollOffset(-scrollBar_->GetPos());
        return;
    }
    PopupList::mousePressEvent(event);
}

void PopupMenu::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (scrollBar_ && scrollBar_->OnLButtonUp(point.x(), point.y())) {
        SetScrollOffset(-scrollBar_->GetPos());
        return;
    }
    PopupList::mouseReleaseEvent(event);
}

void PopupMenu::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (scrollBar_ && scrollBar_->OnMouseMove(event->buttons() & Qt::LeftButton, point.x(), point.y()))
        return;
    PopupList::mouseMoveEvent(event);
}

void PopupMenu::wheelEvent(QWheelEvent* event) {
    // One notch of a usual wheel is 120: turning it up raises the offset from -200 to -80, towards
    // the start. The event is accepted even without a bar, so it does not scroll the widget
    // behind.
    if (scrollBar_)
        ScrollTo(scrollOffset_ + event->angleDelta().y());
    event->accept();
}
