/*
 * Builds a command menu on top of the popup list. ownedItems_ holds the entries as a tree, while
 * items_ borrows the top-level ones for layout and drawing, so both must change together. Entries
 * are found by command id anywhere in the tree. Popup resets the last run and opens the menu;
 * TrackPopup also waits for the Finished signal and returns the command through Result. Place
 * sizes the window and decides on a scroll bar, whose position is the negated scroll offset.
 */
#include "ui/kit/CVktEdt_PopupMenu.h"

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
using ItemArray = std::vector<std::unique_ptr<CVktEdt_DropDownItem>>;
// A visitor that erases the entry has to answer true at once, because items[i] is then another
// entry or lies past the end.
bool VisitTree(ItemArray& items, const std::function<bool(ItemArray&, size_t)>& visit) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (visit(items, i))
            return true;
        if (VisitTree(items[i]->subItems, visit))
            return true;
    }
    return false;
}

}  // namespace

CVktEdt_PopupMenu::CVktEdt_PopupMenu(QWidget* owner) : CVktEdt_PopupList(owner) {
    // Connected at construction, so chose_ is settled for each run before Result reads it.
    connect(this, &CVktEdt_PopupList::Finished, this, [this](int result) { chose_ = result == kOk; });
}

CVktEdt_PopupMenu::~CVktEdt_PopupMenu() = default;

// Creates a CVktEdt_MenuItem although it returns the base type; the static_casts in this class
// rely on that, and entries put into subItems must be of the same type.
CVktEdt_DropDownItem* CVktEdt_PopupMenu::AddItem(const QString& text) {
    ownedItems_.push_back(std::make_unique<CVktEdt_MenuItem>(text));
    items_.push_back(ownedItems_.back().get());
    return items_.back();
}

CVktEdt_MenuItem* CVktEdt_PopupMenu::AppendItem(const QString& text, int commandId) {
    auto* item = static_cast<CVktEdt_MenuItem*>(AddItem(text));
    item->commandId = commandId;
    return item;
}

CVktEdt_MenuItem* CVktEdt_PopupMenu::AppendSeparator() {
    auto* item = static_cast<CVktEdt_MenuItem*>(AddItem({}));
    item->separator = true;
    return item;
}

// With duplicate ids the first match wins, a parent before its sub-entries; null when there is
// none. The const_cast only satisfies VisitTree, as this visitor alters nothing.
CVktEdt_MenuItem* CVktEdt_PopupMenu::FindMenuItemById(int commandId) const {
    CVktEdt_MenuItem* found = nullptr;
    VisitTree(const_cast<ItemArray&>(ownedItems_), [&](ItemArray& items, size_t i) {
        if (items[i]->commandId != commandId)
            return false;
        found = static_cast<CVktEdt_MenuItem*>(items[i].get());
        return true;
    });
    return found;
}

bool CVktEdt_PopupMenu::RemoveItem(int commandId) {
    return VisitTree(ownedItems_, [&](ItemArray& items, size_t i) {
        if (items[i]->commandId != commandId)
            return false;
        // The borrowed pointer goes before the entry is destroyed. A sub-entry is not in items_,
        // so for it this line removes nothing.
        items_.erase(std::remove(items_.begin(), items_.end(), items[i].get()), items_.end());
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    });
}

// Flags only switch a state on; none of them enables or unchecks an entry. Graying or disabling
// takes precedence, so combined with kChecked it leaves the mark alone. Returns 0 for an unknown
// id.
int CVktEdt_PopupMenu::SetItemState(int commandId, int flags) {
    CVktEdt_MenuItem* item = FindMenuItemById(commandId);
    if (!item)
        return 0;
    if (flags & (kGrayed | kDisabled))
        item->enabled = false;
    else if (flags & kChecked)
        item->mark = true;
    update();
    return item->commandId;
}

CVktEdt_MenuItem* CVktEdt_PopupMenu::SetItemCheck(int commandId, bool value) {
    CVktEdt_MenuItem* item = FindMenuItemById(commandId);
    if (item)
        item->mark = value;
    return item;
}

CVktEdt_MenuItem* CVktEdt_PopupMenu::SetItemImage(int commandId, const QImage& image) {
    CVktEdt_MenuItem* item = FindMenuItemById(commandId);
    if (item) {
        item->normalImage = image;
        item->hasImage = true;
    }
    return item;
}

CVktEdt_MenuItem* CVktEdt_PopupMenu::SetItemCheckedImage(int commandId, const QImage& image) {
    CVktEdt_MenuItem* item = FindMenuItemById(commandId);
    if (item) {
        item->checkedImage = image;
        item->hasImage = true;
    }
    return item;
}

// Changes the flag alone, so stored images survive being switched off. Answering false carries the
// walk through all sub-entries.
void CVktEdt_PopupMenu::SetAllItemsImageFlag(bool flag) {
    VisitTree(ownedItems_, [&](ItemArray& items, size_t i) {
        items[i]->hasImage = flag;
        return false;
    });
}

void CVktEdt_PopupMenu::SetAllItemsCheckColors(uint32_t checkMark, uint32_t checkedText) {
    VisitTree(ownedItems_, [&](ItemArray& items, size_t i) {
        auto* item = static_cast<CVktEdt_MenuItem*>(items[i].get());
        item->checkMarkColor = checkMark;
        item->checkedTextColor = checkedText;
        return false;
    });
}

void CVktEdt_PopupMenu::Popup(int flags, QPoint global) {
    flags_ = flags;
    chose_ = false;
    // Result looks at this id first, so a sub-menu choice left from an earlier run would hide an
    // own entry chosen now.
    resultId_ = -1;
    SetAnchor(global);
    SetRequestedWidth(minimumWidth);
    SetRowHeight(itemHeight);
    Open();
}

int CVktEdt_PopupMenu::TrackPopup(int flags, int x, int y) {
    QEventLoop loop;
    const auto connection = connect(this, &CVktEdt_PopupList::Finished, &loop, &QEventLoop::quit);
    Popup(flags, QPoint(x, y));
    // If the menu ended during Popup, quit came before exec and had no effect, and the loop would
    // then wait for a signal already sent.
    if (!IsEnded())
        loop.exec();
    disconnect(connection);
    return Result();
}

// Returns 0 when the menu closed without a choice and -1 when the chosen index has no entry. A
// command with id 0 therefore cannot be told from no choice.
int CVktEdt_PopupMenu::Result() const {
    if (!chose_)
        return 0;
    // A choice in the sub-menu during this run, else the own chosen entry.
    if (ResultId() != -1)
        return ResultId();
    const CVktEdt_MenuItem* chosen = MenuItem(ChosenIndex());
    return chosen ? chosen->commandId : -1;
}

void CVktEdt_PopupMenu::Place() {
    // The first Layout measures the content: a requested width of 150 and a widest row of 170 give
    // max(162, 194) = 194.
    Layout();
    const int w = std::max(requestedWidth_ + 12, widest_ + 24);
    int h = content_.bottom() + 1 + 4;
    QRect frame(anchor_, QSize(w, h));
    // One alignment applies, centre before right before bottom. With the anchor at x = 500 and a
    // width of 194, centring puts the left edge at 403 and right alignment puts the last column at
    // 499.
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
        if (frame.right() > desk.right()) {
            // A sub-menu that does not fit moves to the other side of its parent list, overlapping
            // it slightly; a top-level menu is pushed back inside the screen edge.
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
    // Zero or less means no limit. The cut comes last and keeps the top edge, so the bottom moves
    // up.
    if (maximumHeight > 0 && frame.height() > maximumHeight)
        frame.setHeight(maximumHeight);
    // UpdateScrollBar compares the content with height(), so the geometry has to be set before it;
    // the second Layout then works with the final size.
    setGeometry(frame);
    UpdateScrollBar();
    Layout();
}

void CVktEdt_PopupMenu::UpdateScrollBar() {
    if (maximumHeight > 0 && content_.bottom() + 1 > height()) {
        if (!scrollBar_) {
            scrollBar_ = std::make_unique<CVktEdt_ScrollBarHelper>(this, CVktEdt_ScrollBarHelper::kVertical);
            connect(scrollBar_.get(), &CVktEdt_ScrollBarHelper::Scroll, this,
                    [this](int, int code, int position) { OnScrollBar(code, position); });
        }
        scrollBar_->track = QRect(QPoint(width() - 12, 4), QPoint(width() - 4, height() - 5));
        scrollBar_->SetRange(0, content_.height(), height());
        // The offset is zero at the top and negative further down, the bar counts upwards: an
        // offset of -40 is position 40.
        scrollBar_->SetPos(-scrollOffset_);
    } else {
        scrollBar_.reset();
    }
}

int CVktEdt_PopupMenu::Overflow() const { return content_.bottom() + 1 - height(); }

void CVktEdt_PopupMenu::ScrollTo(int offset) {
    SetScrollOffset(offset);
    // Uses scrollOffset_ rather than the argument, so the bar follows what SetScrollOffset stored.
    if (scrollBar_)
        scrollBar_->SetPos(-scrollOffset_);
}

// In a window 300 high at offset -450, page up leads to -150 and page down to -750, before
// SetScrollOffset has its say.
void CVktEdt_PopupMenu::OnScrollBar(int code, int position) {
    switch (code) {
    case CVktEdt_ScrollBarHelper::kThumbTrack:
        ScrollTo(-position);
        break;
    case CVktEdt_ScrollBarHelper::kPageUp:
        ScrollTo(scrollOffset_ + height());
        break;
    case CVktEdt_ScrollBarHelper::kPageDown:
        ScrollTo(scrollOffset_ - height());
        break;
    default:
        break;
    }
}

void CVktEdt_PopupMenu::PaintBackground(QPainter& painter) {
    const CVktEdt_ThemeManager& theme = *CVktEdt_ThemeManager::GetInstance();
    FillRectGdip(painter, rect(), theme.Color(theme_slot::kWindowBackground), false);
    // Without a compositor's frame the menu would melt into a window of the same colour.
    painter.save();
    // Without antialiasing the one-pixel frame falls on whole pixels and stays sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor::fromRgba(theme.Color(kOutlineSlot)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.restore();
}

void CVktEdt_PopupMenu::PaintScrollBar(QPainter& painter) {
    if (scrollBar_)
        scrollBar_->Draw(painter);
}

// The bar is painted last so that it lies over the rows.
void CVktEdt_PopupMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintBackground(painter);
    for (const CVktEdt_DropDownItem* item : items_)
        item->Draw(painter, scrollOffset_);
    PaintScrollBar(painter);
}

// The sub-menu owns copies of the entries, so later changes to a copy do not reach the source row.
// Check colours come from the row that opens it, not from the entries themselves.
std::unique_ptr<CVktEdt_PopupList> CVktEdt_PopupMenu::MakeSubList(const CVktEdt_DropDownItem& row) {
    const auto& owner = static_cast<const CVktEdt_MenuItem&>(row);
    auto menu = std::make_unique<CVktEdt_PopupMenu>(owner_);
    menu->minimumWidth = subMenuMinimumWidth;
    menu->itemHeight = itemHeight;
    menu->SetRequestedWidth(subMenuMinimumWidth);
    menu->SetRowHeight(itemHeight);
    for (const auto& entry : row.subItems) {
        const auto& sub = static_cast<const CVktEdt_MenuItem&>(*entry);
        if (sub.separator) {
            menu->AppendSeparator();
            continue;
        }
        CVktEdt_MenuItem* copy = menu->AppendItem(sub.text, sub.commandId);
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

void CVktEdt_PopupMenu::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // The bar is asked before the rows, with a margin of 2 pixels around its track, so a press
    // there does not reach the row underneath. The offset is then read back from the bar.
    if (scrollBar_ && event->button() == Qt::LeftButton && scrollBar_->track.adjusted(-2, -2, 2, 2).contains(point)) {
        scrollBar_->OnLButtonDown(point.x(), point.y());
        SetScrollOffset(-scrollBar_->GetPos());
        return;
    }
    CVktEdt_PopupList::mousePressEvent(event);
}

void CVktEdt_PopupMenu::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // Only a release the bar claims is kept from the list; others go on to the base class.
    if (scrollBar_ && scrollBar_->OnLButtonUp(point.x(), point.y())) {
        SetScrollOffset(-scrollBar_->GetPos());
        return;
    }
    CVktEdt_PopupList::mouseReleaseEvent(event);
}

void CVktEdt_PopupMenu::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // No offset is set here: thumb movement arrives through the Scroll signal in OnScrollBar.
    if (scrollBar_ && scrollBar_->OnMouseMove(event->buttons() & Qt::LeftButton, point.x(), point.y()))
        return;
    CVktEdt_PopupList::mouseMoveEvent(event);
}

// A usual wheel notch is 120, so turning up takes offset -200 to -80. The event is accepted even
// without a bar, which keeps it from passing on to a parent widget.
void CVktEdt_PopupMenu::wheelEvent(QWheelEvent* event) {
    if (scrollBar_)
        ScrollTo(scrollOffset_ + event->angleDelta().y());
    event->accept();
}
