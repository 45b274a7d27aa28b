/*
 * Paints a themed combo box with its drop-down list and scrolls that list through a hand-drawn
 * bar. HookList remembers the view, filters its events and lays a ComboListScrollBar over it;
 * ApplyTheme supplies the colours. The two may come in either order, because RestyleList does
 * nothing until both have run. ScrollGeometry serves the delegate, the bar and the wheel alike: it
 * derives strip and thumb afresh from the view's own scroll value, so there is no second position
 * to keep in step. Drags, page presses and wheel turns go back through ScrollListTo.
 */
#include "ui/kit/PropertyComboBox.h"

#include <QAbstractItemView>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>

#include "ui/ThemeManager.h"

namespace {

// The theme slots of the colours, in the order of ComboColors.
constexpr int kFaceSlot = 70;
constexpr int kBorderSlot = 68;
constexpr int kHotBorderSlot = 69;
constexpr int kTextSlot = 72;
constexpr int kArrowSlot = 208;
constexpr int kListBackgroundSlot = 75;
constexpr int kSelectedBackgroundSlot = 77;
constexpr int kItemTextSlot = 78;
constexpr int kSelectedTextSlot = 80;
constexpr int kDisabledFaceSlot = 71;
constexpr int kDisabledTextSlot = 111;
constexpr int kDisabledBorderSlot = 105;
constexpr int kDisabledFrameFillSlot = 31;
constexpr int kScrollThumbSlot = 29;

constexpr int kArrowButtonWidth = 18;
constexpr qreal kCornerRadius = 5.0;
// A list is at least this wide, plus the margin around its widest text.
constexpr int kMinListTextWidth = 10;
// Added to the widest text in showPopup: a list of very short texts asks for 10 + 25 = 35 pixels,
// and the box's own width wins if it is larger.
constexpr int kListTextMargin = 25;
constexpr uint32_t kNegativeItemBackground = 0xFFFF0000;

// fromRgba keeps the alpha byte; the plain QColor constructor from an QRgb value would make the
// colour opaque.
QColor Argb(uint32_t argb) { return QColor::fromRgba(argb); }

// An item without user data yields 0, which is neither negative nor kFirstItemData, so it takes
// the ordinary colours.
int ItemData(const QModelIndex& index) { return index.data(Qt::UserRole).toInt(); }

// Draws the list's items: centred text, the selected one on the selected background.
class ComboItemDelegate final : public QStyledItemDelegate {
public:
    explicit ComboItemDelegate(PropertyComboBox* combo) : QStyledItemDelegate(combo), combo_(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ComboColors& c = combo_->Colors();
        QRect box = option.rect;
        // The painted bar covers the right edge of the viewport, so the item gives up that strip;
        // otherwise its centred text would sit too far right and could run under the bar.
        if (combo_->ScrollGeometry().shown)
            box.setRight(box.right() - PropertyComboBox::kScrollStripWidth);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const int data = ItemData(index);
        uint32_t background = c.listBackground;
        uint32_t text = c.itemText;
        if (selected) {
            // The sign of the item data picks the background: a negative item is filled with
            // kNegativeItemBackground, but with the face colour once it is selected.
            background = data < 0 ? c.face : c.selectedBackground;
            text = data == PropertyComboBox::kFirstItemData ? c.itemText : c.selectedText;
        } else if (data < 0) {
            background = kNegativeItemBackground;
        }
        painter->fillRect(box, Argb(background));
        painter->setPen(Argb(text));
        painter->setFont(combo_->font());
        painter->drawText(box.translated(2, 0), Qt::AlignCenter | Qt::TextSingleLine, index.data().toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The row height must be the one ScrollGeometry divides by, or the count of visible rows
        // and the thumb would not match the list.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), combo_->ItemHeight());
    }

private:
    PropertyComboBox* combo_;
};

}  // namespace

// The thin scroll bar painted over the right edge of the list: a strip with a rounded thumb
// that is dragged, or a press above or below it that pages.
class ComboListScrollBar final : public QWidget {
public:
    ComboListScrollBar(PropertyComboBox* combo, QAbstractItemView* list) : QWidget(list), combo_(combo) {}

    // Puts the bar back on the right edge of the viewport and shows or hides it. Call it whenever
    // the viewport's size, the theme or the need for scrolling may have changed. The parent must
    // be the list view, as the cast relies on it.
    void Follow() {
        QAbstractItemView* list = static_cast<QAbstractItemView*>(parentWidget());
        const QRect viewport = list->viewport()->geometry();
        // QRect::right() is left + width - 1, hence the + 1 that makes the strip end exactly at
        // the viewport's edge.
        setGeometry(viewport.right() + 1 - PropertyComboBox::kScrollStripWidth, viewport.top(),
                    PropertyComboBox::kScrollStripWidth, viewport.height());
        setVisible(combo_->ScrollGeometry().shown);
        // The viewport is a sibling inside the list, so the bar has to be above it to be seen and
        // to get the mouse.
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ComboScrollGeometry g = combo_->ScrollGeometry();
        QPainter painter(this);
        painter.fillRect(rect(), Argb(combo_->Colors().face));
        // The geometry is in the list's coordinates; subtracting the strip's corner turns it into
        // this widget's own.
        const QRect thumb = g.thumb.translated(-g.strip.topLeft()).adjusted(2, 1, -2, -1);
        // With nothing to scroll the thumb is an empty rectangle, which the inset makes negative;
        // this test skips it.
        if (thumb.width() > 2 && thumb.height() > 2) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Argb(combo_->Colors().scrollThumb));
            painter.setBrush(Argb(combo_->Colors().scrollThumb));
            const qreal radius = std::min(thumb.width(), thumb.height()) / 2.0;
            painter.drawRoundedRect(QRectF(thumb), radius, radius);
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        const ComboScrollGeometry g = combo_->ScrollGeometry();
        // Back to list coordinates, the ones the thumb is given in.
        const int y = event->position().toPoint().y() + g.strip.top();
        if (y >= g.thumb.top() && y <= g.thumb.bottom()) {
            dragging_ = true;
            dragStartY_ = y;
            dragStartTop_ = g.top;
        } else {
            // A page is the number of whole rows visible. ScrollListTo clamps the result: with 5
            // rows visible and item 2 on top, paging up asks for -3 and lands on 0.
            combo_->ScrollListTo(y < g.thumb.top() ? g.top - g.visible : g.top + g.visible);
        }
        update();
        event->accept();
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        // Ends a drag whose release never arrived here, as soon as a move comes without the left
        // button.
        if (!(event->buttons() & Qt::LeftButton)) {
            dragging_ = false;
            return;
        }
        if (!dragging_)
            return;
        const ComboScrollGeometry g = combo_->ScrollGeometry();
        const int y = event->position().toPoint().y() + g.strip.top();
        const int travel = std::max(1, g.strip.height() - g.thumb.height());
        // Scales pixels to items from where the drag began, not from the last move, so rounding
        // does not add up. With a strip of 160, a thumb of 40 and a range of 15, the travel is 120
        // and 8 pixels move the list by 8 * 15 / 120 = 1 item.
        combo_->ScrollListTo(dragStartTop_ + (y - dragStartY_) * g.range / travel);
        update();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        dragging_ = false;
        update();
        event->accept();
    }

private:
    PropertyComboBox* combo_;
    bool dragging_ = false;
    int dragStartY_ = 0;
    int dragStartTop_ = 0;
};

PropertyComboBox::PropertyComboBox(QWidget* parent) : QComboBox(parent) {
    // A plain list under the box, never the style's menu-like popup.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // setItemDelegate does not take ownership; the delegate is deleted with the box because the
    // box is its parent.
    setItemDelegate(new ComboItemDelegate(this));
    // activated comes from user choices only, so SelectIndex can change the item without
    // ChoiceMade being emitted.
    connect(this, &QComboBox::activated, this, &PropertyComboBox::OnActivated);
}

void PropertyComboBox::ApplyTheme() {
    const ThemeManager* theme = ThemeManager::GetInstance();
    colors_.face = theme->Color(kFaceSlot);
    colors_.border = theme->Color(kBorderSlot);
    colors_.hotBorder = theme->Color(kHotBorderSlot);
    colors_.text = theme->Color(kTextSlot);
    colors_.hotText = theme->Color(kTextSlot);
    colors_.arrow = theme->Color(kArrowSlot);
    colors_.listBackground = theme->Color(kListBackgroundSlot);
    colors_.selectedBackground = theme->Color(kSelectedBackgroundSlot);
    colors_.itemText = theme->Color(kItemTextSlot);
    colors_.selectedText = theme->Color(kSelectedTextSlot);
    colors_.disabledFace = theme->Color(kDisabledFaceSlot);
    colors_.disabledText = theme->Color(kDisabledTextSlot);
    colors_.disabledBorder = theme->Color(kDisabledBorderSlot);
    colors_.disabledFrameFill = theme->Color(kDisabledFrameFillSlot);
    colors_.scrollThumb = theme->Color(kScrollThumbSlot);
    // Set before RestyleList, which returns at once while it is false.
    themed_ = true;
    RestyleList();
    update();
}

// May be called again: for the same view it only refreshes the look, and for a new view it
// installs the filter and a new bar. The bar is a child of the view and is deleted with it, at
// which point both QPointers become null.
bool PropertyComboBox::HookList() {
    QAbstractItemView* list = view();
    if (!list)
        return false;
    if (list_ != list) {
        list_ = list;
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        scrollBar_ = new ComboListScrollBar(this, list);
    }
    if (auto* listView = qobject_cast<QListView*>(list))
        listView->setUniformItemSizes(true);
    // Makes the scroll bar's value an item index. ScrollGeometry and ScrollListTo count in items
    // and would be wrong with pixel scrolling.
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    RestyleList();
    return true;
}

void PropertyComboBox::RestyleList() {
    if (!themed_ || !list_)
        return;
    // The policy only hides Qt's own bar. Its value still holds the scroll position that the
    // painted bar reads and sets.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFrameShape(QFrame::NoFrame);
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Base, Argb(colors_.listBackground));
    palette.setColor(QPalette::Window, Argb(colors_.listBackground));
    list_->setPalette(palette);
    // The list's frame, one pixel in the border colour.
    if (auto* container = qobject_cast<QFrame*>(list_->parentWidget())) {
        container->setFrameStyle(QFrame::Box | QFrame::Plain);
        container->setLineWidth(1);
        QPalette frame = container->palette();
        frame.setColor(QPalette::WindowText, Argb(colors_.border));
        frame.setColor(QPalette::Window, Argb(colors_.listBackground));
        container->setPalette(frame);
    }
    // The header only forward-declares the bar class, so the pointer is kept as a QWidget; the
    // cast holds because HookList is the one place that sets it.
    if (scrollBar_)
        static_cast<ComboListScrollBar*>(scrollBar_.data())->Follow();
}

// An index without an item clears the selection, and the answer is then -1.
int PropertyComboBox::SelectIndex(int index) {
    setCurrentIndex(index);
    update();
    return currentIndex();
}

void PropertyComboBox::SetBoxText(const QString& text) {
    boxText_ = text;
    update();
}

void PropertyComboBox::SetItemHeight(int height) {
    // At least 1, since the height is used as a divisor.
    itemHeight_ = std::max(1, height);
    update();
}

void PropertyComboBox::OnActivated(int) { emit ChoiceMade(controlId_); }

// Computes the bar in the list's coordinates. Without a hooked list, a theme or more items than
// fit, shown stays false and strip and thumb stay empty, so callers test shown first.
ComboScrollGeometry PropertyComboBox::ScrollGeometry() const {
    ComboScrollGeometry g;
    if (!list_ || !themed_)
        return g;
    const QRect viewport = list_->viewport()->geometry();
    g.count = count();
    // Whole rows only: a viewport of 170 with rows of 32 counts 5.
    g.visible = std::max(1, viewport.height() / std::max(1, itemHeight_));
    g.shown = g.count > g.visible;
    if (!g.shown)
        return g;
    g.range = std::max(1, g.count - g.visible);
    g.top = std::clamp(list_->verticalScrollBar()->value(), 0, g.range);
    g.strip = QRect(viewport.right() + 1 - kScrollStripWidth, viewport.top(), kScrollStripWidth, viewport.height());
    // The thumb takes the visible share of the strip: 160 * 5 / 20 = 40 for 5 of 20 items. For 100
    // items that would be 8, so kMinThumbHeight raises it to 24, and a strip shorter than that
    // caps it.
    const int thumbHeight =
        std::min(g.strip.height(), std::max(kMinThumbHeight, g.strip.height() * g.visible / g.count));
    // Spreads the free height over the range, so the last position touches the bottom: (160 - 40)
    // * 15 / 15 = 120, and 120 + 40 = 160.
    g.thumb = QRect(g.strip.left(), g.strip.top() + (g.strip.height() - thumbHeight) * g.top / g.range,
                    kScrollStripWidth, thumbHeight);
    return g;
}

void PropertyComboBox::ScrollListTo(int top) {
    const ComboScrollGeometry g = ScrollGeometry();
    if (!list_ || !g.shown)
        return;
    list_->verticalScrollBar()->setValue(std::clamp(top, 0, g.range));
    if (scrollBar_)
        scrollBar_->update();
}

void PropertyComboBox::showPopup() {
    // As wide as the widest item, and at least as wide as the box.
    const QFontMetrics metrics(font());
    int widest = kMinListTextWidth;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    if (list_)
        list_->setMinimumWidth(std::max(width(), widest + kListTextMargin));
    RestyleList();
    QComboBox::showPopup();
    // Follows again because the viewport has its final size only after the base class has opened
    // the popup.
    if (scrollBar_)
        static_cast<ComboListScrollBar*>(scrollBar_.data())->Follow();
}

bool PropertyComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (list_ && watched == list_->viewport()) {
        if (event->type() == QEvent::Wheel && themed_ && ScrollGeometry().shown) {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            const int delta = wheel->angleDelta().y();
            // One wheel event moves kWheelItems items however large its delta is; a delta of 0, as
            // from sideways scrolling, moves nothing.
            if (delta != 0)
                ScrollListTo(ScrollGeometry().top + (delta > 0 ? -kWheelItems : kWheelItems));
            // Consumed, so the view does not scroll a second time by itself.
            return true;
        }
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            if (scrollBar_)
                static_cast<ComboListScrollBar*>(scrollBar_.data())->Follow();
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void PropertyComboBox::enterEvent(QEnterEvent* event) {
    hot_ = true;
    update();
    QComboBox::enterEvent(event);
}

void PropertyComboBox::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QComboBox::leaveEvent(event);
}

void PropertyComboBox::paintEvent(QPaintEvent*) {
    const bool enabled = isEnabled();
    // Keeps the hot colours while the list is open, even after the mouse has left the box.
    const bool dropped = list_ && list_->isVisible();
    const uint32_t face = enabled ? colors_.face : colors_.disabledFace;
    uint32_t border = colors_.border;
    uint32_t text = colors_.text;
    if (!enabled) {
        border = colors_.disabledBorder;
        text = colors_.disabledText;
    } else if (hot_ || dropped) {
        border = colors_.hotBorder;
        text = colors_.hotText;
    }
    QPainter painter(this);
    painter.fillRect(rect(), Argb(face));
    const QRect button(width() - kArrowButtonWidth, 0, kArrowButtonWidth, height());
    const QRect textBox(0, 0, width() - kArrowButtonWidth, height());
    const QString shown = boxText_.isEmpty() ? currentText() : boxText_;
    painter.setPen(Argb(text));
    painter.setFont(font());
    painter.drawText(textBox.translated(1, 0), Qt::AlignCenter | Qt::TextSingleLine, shown);
    // The arrow: a V one pixel wide.
    const int w = button.width();
    // For the 18-pixel button e is 4, so the V runs from x = 5 to 13 inside it. The first loop
    // goes down through rows 0 to 3, the second starts at the tip in row 4 and climbs back to 0.
    const int e = (w - 8) / 2 - 1;
    const int x0 = button.left() + e;
    const int x2 = button.right() + 1 - e;
    const int xc = button.left() + w / 2;
    const int y0 = button.top() + (button.height() - 4) / 2;
    painter.setPen(Argb(colors_.arrow));
    for (int x = x0 + 1; x < xc; ++x)
        painter.drawPoint(x, y0 + (x - x0 - 1));
    for (int x = xc; x < x2; ++x)
        painter.drawPoint(x, y0 + (xc - x0 - 1) - (x - xc));
    // Switched on only now, so that the arrow's points stay hard pixels.
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    // The inset of 1.5 centres the one-pixel pen on a pixel row, which keeps the straight edges
    // sharp.
    outline.addRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), kCornerRadius, kCornerRadius);
    painter.setPen(QPen(Argb(border), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}
