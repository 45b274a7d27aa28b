/*
 * Keeps toolbar buttons in insertion order and passes geometry, visibility, text and paint calls
 * on to them. Layout walks the visible items from the stored origin, asks each button for its
 * size, gives it a rectangle and gathers the union as the group's own. Hiding by configuration
 * names changes the visible flags first, then tidies the separators, then lays out, because each
 * step reads what the one before it left. The setters for minimum size and wrapping only store
 * values that the next Layout uses.
 */
#include "toolbars/framework/ToolbarButtonGroup.h"

#include <QPainter>

#include <algorithm>
#include <set>

#include "toolbars/framework/ButtonIdNames.h"
#include "toolbars/framework/ToolbarButtonItem.h"

ToolbarButtonGroup::ToolbarButtonGroup(QWidget* owner, bool vertical) : vertical_(vertical), owner_(owner) {}

ToolbarButtonGroup::~ToolbarButtonGroup() = default;

void ToolbarButtonGroup::AddItem(ToolbarButtonItem* item) {
    if (item)
        items_.emplace_back(item);
}

std::unique_ptr<ToolbarButtonItem> ToolbarButtonGroup::RemoveItem(ToolbarButtonItem* item) {
    const auto found =
        std::find_if(items_.begin(), items_.end(), [item](const auto& held) { return held.get() == item; });
    if (found == items_.end())
        return nullptr;
    // Ownership moves out before the erase, which would otherwise delete the item along with its
    // slot.
    std::unique_ptr<ToolbarButtonItem> taken = std::move(*found);
    items_.erase(found);
    return taken;
}

ToolbarButtonItem* ToolbarButtonGroup::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

ToolbarButtonItem* ToolbarButtonGroup::FindItem(int id) const {
    for (const auto& item : items_)
        if (item->CommandId() == id)
            return item.get();
    return nullptr;
}

ToolbarButtonItem* ToolbarButtonGroup::HitTest(QPoint point) const {
    for (const auto& item : items_)
        if (item->IsVisible() && item->Rect().contains(point))
            return item.get();
    return nullptr;
}

void ToolbarButtonGroup::AppendTabStops(std::vector<ToolbarButtonItem*>& stops) const {
    for (const auto& item : items_) {
        // A button that has not been laid out yet still has an empty rectangle and is left out.
        if (item->IsVisible() && !item->IsSeparator() && !item->Rect().isEmpty())
            stops.push_back(item.get());
    }
}

void ToolbarButtonGroup::Layout() {
    rect_ = QRect();
    int x = origin_.x();
    int y = origin_.y();
    QRect previous;
    bool lineBreak = false;
    for (const auto& held : items_) {
        ToolbarButtonItem& item = *held;
        if (!item.IsVisible())
            continue;
        QRect placed;
        if (item.IsSeparator()) {
            int top = y;
            // A separator is centred on the item before it: after a 40 high button at y 0 it lands
            // at (40 - 24) / 2 = 8. Leading separators stay at y.
            if (!previous.isNull())
                top = y + (previous.height() - kSeparatorHeight) / 2;
            placed = QRect(x, top, kSeparatorWidth, kSeparatorHeight);
            if (vertical_)
                y = placed.y() + placed.height() + spacing_;
            else
                x = placed.x() + placed.width() + spacing_;
        } else {
            QSize size = item.CalcSize(showText_);
            // The minimum is a floor for each dimension and applies to buttons only: with 32 x 32,
            // a 26 x 40 button becomes 32 x 40.
            if (minimumSize_)
                size = size.expandedTo(QSize(minimumWidth_, minimumHeight_));
            placed = QRect(QPoint(x, y), size);
            if (vertical_)
                y = placed.y() + placed.height() + spacing_;
            else
                x = placed.x() + placed.width() + spacing_;
            if (!previous.isNull() && placed.height() < previous.height())
                placed.translate(0, (previous.height() - placed.height()) / 2);
            // The limit is an x coordinate, not a width. With a limit of 300, a button at 280 that
            // is 30 wide ends at 310 and wraps, while one ending exactly at 300 stays. Separators
            // are never tested.
            if (wrap_ && placed.x() + placed.width() > rightLimit_) {
                placed.moveTo(origin_.x(), placed.y() + placed.height() + spacing_);
                x = placed.x() + placed.width() + spacing_;
                y = placed.y();
                lineBreak = true;
            }
        }
        item.SetRect(placed);
        previous = placed;
        rect_ = rect_.isNull() ? placed : rect_.united(placed);
    }
    // The loop centres a shorter item only on the one before it, so a short first item followed by
    // a tall one still sits at the top. With heights 24 and 40 at y 0, this pass moves the first
    // to 20 - 12 = 8. It is skipped after a line break, since it would pull all the lines onto one
    // centre.
    if (!vertical_ && !lineBreak) {
        for (const auto& item : items_) {
            if (!item->IsVisible())
                continue;
            const QRect& r = item->Rect();
            item->SetRect(r.translated(0, rect_.y() + rect_.height() / 2 - r.height() / 2 - r.y()));
        }
    }
}

// Leaves origin_ alone, so a later Layout starts from the old origin and replaces this rectangle.
// Hidden items are recentred too.
void ToolbarButtonGroup::SetRect(const QRect& rect, bool recentre) {
    rect_ = rect;
    if (!recentre)
        return;
    for (const auto& item : items_) {
        const QRect& r = item->Rect();
        item->SetRect(QRect(r.x(), rect.y() + rect.height() / 2 - r.height() / 2, r.width(), r.height()));
    }
}

void ToolbarButtonGroup::Paint(QPainter& painter) {
    if (!visible_)
        return;
    // An empty rectangle stands for no clip. Rounding outwards keeps items that the clip touches
    // by a fraction of a pixel.
    const QRect clip = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : QRect();
    for (const auto& item : items_) {
        if (item->IsVisible() && (clip.isEmpty() || clip.intersects(item->Rect())))
            item->Paint(painter);
    }
}

void ToolbarButtonGroup::SetVisible(bool visible) {
    visible_ = visible;
    // This overwrites what ApplyHiddenIds and TidySeparators set on the items, and it does not lay
    // out again.
    for (const auto& item : items_)
        item->SetVisible(visible);
}

void ToolbarButtonGroup::Offset(int dx, int dy) {
    // The origin moves along, so the next Layout keeps the shift.
    origin_ += QPoint(dx, dy);
    for (const auto& item : items_)
        item->SetRect(item->Rect().translated(dx, dy));
    rect_.translate(dx, dy);
}

void ToolbarButtonGroup::Deflate(int dx, int dy) {
    origin_ += QPoint(dx, dy);
    // Each side gives way, so dx 3 turns a width of 40 into 34. The next Layout measures the items
    // afresh and drops the shrinking, but keeps the moved origin.
    for (const auto& item : items_)
        item->SetRect(item->Rect().adjusted(dx, dy, -dx, -dy));
    rect_.adjust(dx, dy, -dx, -dy);
}

void ToolbarButtonGroup::SetOrigin(QPoint origin, bool relayout) {
    origin_ = origin;
    if (relayout)
        Layout();
}

void ToolbarButtonGroup::SetItemsStyle(bool showText, bool relayout) {
    showText_ = showText;
    for (const auto& item : items_)
        item->SetShowText(showText);
    if (relayout)
        Layout();
}

void ToolbarButtonGroup::SetItemsBaseline(int y) {
    for (const auto& item : items_)
        item->SetBaseline(y);
}

void ToolbarButtonGroup::SetMinimumItemSize(int width, int height) {
    minimumSize_ = true;
    minimumWidth_ = width;
    minimumHeight_ = height;
}

void ToolbarButtonGroup::SetWrap(bool wrap, int rightLimit) {
    wrap_ = wrap;
    rightLimit_ = rightLimit;
}

void ToolbarButtonGroup::ApplyHiddenIds(const QStringList& names, QStringList* unresolved) {
    std::set<int> hidden;
    for (const QString& name : names) {
        if (const std::optional<int> id = ResolveButtonIdName(name))
            hidden.insert(*id);
        else if (unresolved)
            unresolved->append(name);
    }
    for (const auto& item : items_) {
        // The names passed are the whole hidden set, not an addition to an earlier one. Separators
        // and items with command 0 are shown here whatever the names say, so TidySeparators starts
        // from all separators visible.
        const bool hide = !item->IsSeparator() && item->CommandId() != 0 && hidden.count(item->CommandId()) != 0;
        item->SetVisible(!hide);
    }
    TidySeparators();
    Layout();
}

void ToolbarButtonGroup::TidySeparators() {
    const auto isButton = [](const auto& item) { return item->IsVisible() && !item->IsSeparator(); };
    // The first pass hides separators with no visible button before or after them, and the second
    // keeps one separator of each run. For "| A | | B |" the first removes both ends and the
    // second the extra middle one, leaving "A | B". With every button hidden, no separator stays.
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (!(*it)->IsSeparator() || !(*it)->IsVisible())
            continue;
        const bool before = std::any_of(items_.begin(), it, isButton);
        const bool after = std::any_of(std::next(it), items_.end(), isButton);
        if (!before || !after)
            (*it)->SetVisible(false);
    }
    bool separatorSeen = false;
    for (const auto& item : items_) {
        if (!item->IsVisible())
            continue;
        if (!item->IsSeparator()) {
            // A visible button ends the run, so the next separator may show.
            separatorSeen = false;
        } else if (separatorSeen) {
            item->SetVisible(false);
        } else {
            separatorSeen = true;
        }
    }
}
