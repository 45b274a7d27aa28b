/*
 * Shows the files of a batch run as a scrolling column of self-painted rows that can be selected,
 * reordered, removed and marked with progress. Layout is the centre: changes to the rows, the size
 * or the scroll offset go through it, and it gives each item the rectangle that painting and hit
 * testing then share. A mouse press settles the selection, a move past the threshold starts a
 * drag, and the release either drops the dragged rows or acts as a click. Hovered, pressed, anchor
 * and drag rows are kept as indexes, so code that reorders items_ has to reset those that went
 * stale.
 */
#include "batch/BatchFileList.h"

#include <QFileInfo>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

#include "base/values/FileSizeText.h"
#include "batch/BatchTexts.h"
#include "batch/BatchLook.h"
#include "platform/shell/FileManager.h"

namespace {

constexpr int kButtonSize = 24;
constexpr int kTileSize = 40;
// Distance from the top of one row to the top of the next; the column's total height is a multiple
// of it less the gap after the last row.
constexpr int kRowStep = BatchFileList::kItemHeight + BatchFileList::kItemGap;

using batch_look::Slot;
using batch_look::UiFont;

// The half-pixel inset puts the one-pixel outline on pixel centres, so it stays sharp and inside
// rect.
void RoundedBox(QPainter& painter, const QRectF& rect, qreal radius, const QColor& pen, const QColor& fill) {
    painter.setPen(QPen(pen, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// The glyph of a row button, drawn with lines.
void ButtonGlyph(QPainter& painter, int button, const QRect& box, const QColor& color) {
    painter.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = QRectF(box).center();
    switch (button) {
    case BatchFileItem::kMoveUp:
        painter.drawPolyline(QPolygonF({c + QPointF(-5, 2), c + QPointF(0, -3), c + QPointF(5, 2)}));
        break;
    case BatchFileItem::kMoveDown:
        painter.drawPolyline(QPolygonF({c + QPointF(-5, -2), c + QPointF(0, 3), c + QPointF(5, -2)}));
        break;
    case BatchFileItem::kOpenFolder:
        painter.drawPolyline(
            QPolygonF({c + QPointF(-7, 5), c + QPointF(-7, -5), c + QPointF(-2, -5), c + QPointF(0, -3),
                       c + QPointF(7, -3), c + QPointF(7, 5), c + QPointF(-7, 5)}));
        break;
    case BatchFileItem::kRemove:
        painter.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        painter.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
        break;
    default: break;
    }
}

}  // namespace

// The size is read from path_ because the parameter has already been moved from; this needs path_
// to be declared before size_. It is read once, so a file that changes later keeps the size shown
// when it was added.
BatchFileItem::BatchFileItem(QString path) : path_(std::move(path)), size_(QFileInfo(path_).size()) {}

void BatchFileItem::SetRect(const QRect& rect) {
    rect_ = rect;
    // The buttons are centred vertically and placed by their distance from the row's right edge.
    // QRect::right() is the last pixel inside, hence the + 1. With that edge at 400 the buttons
    // start at 268, 300, 332 and 364: 24 wide, 8 apart, the last ending 12 short of the edge.
    const int top = rect.top() + (rect.height() - kButtonSize) / 2;
    const int lefts[] = {132, 100, 68, 36};
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i] = QRect(rect.right() + 1 - lefts[i], top, kButtonSize, kButtonSize);
}

// Painting tells four states apart: 0 waiting, 1 running with progress, 2 a tick, 3 a cross. The
// reason is what the row's tooltip shows.
void BatchFileItem::SetState(int state, const QString& reason) {
    state_ = state;
    reason_ = reason;
}

// The index in buttons_ doubles as the button id. Only geometry is tested here; whether the
// buttons are shown or may act depends on state and lock, which the callers check.
int BatchFileItem::HitButton(const QPoint& point) const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].contains(point))
            return static_cast<int>(i);
    }
    return kNoButton;
}

BatchFileList::BatchFileList(QWidget* parent) : QWidget(parent), scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    // Without tracking, move events would come only while a button is held, and rows would not
    // react to hovering.
    setMouseTracking(true);
    // Qt no longer clears the background for this widget, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    scrollBar_->hide();
    // The scroll bar counts down from the top as 0 and up, while scrollOffset_ is zero or negative
    // because it is added to the row tops; hence the change of sign.
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) { ScrollTo(-value); });
    folderOpener_ = [](const QString& path) { platform::ShowInFolder(path); };
}

BatchFileList::~BatchFileList() = default;

// The right edge depends on whether the scroll bar is visible, so UpdateScrollBar has to run
// before this is used to place rows.
QRect BatchFileList::InnerRect() const {
    QRect inner = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    if (scrollBar_->isVisible())
        inner.setRight(scrollBar_->geometry().left() - 2);
    return inner;
}

// A path already in the list is refused with false and no signal. The comparison is of exact text,
// so two spellings of one file count as different files.
bool BatchFileList::AddFile(const QString& path) {
    for (const auto& item : items_) {
        if (item->Path() == path)
            return false;
    }
    items_.push_back(std::make_unique<BatchFileItem>(path));
    Layout();
    emit RowsChanged();
    return true;
}

QStringList BatchFileList::Paths() const {
    QStringList paths;
    for (const auto& item : items_)
        paths << item->Path();
    return paths;
}

// An index outside the list is ignored. Only the row and four pixels around it are repainted,
// since a state change moves nothing.
void BatchFileList::SetState(int index, int state, const QString& reason) {
    if (index < 0 || index >= Count())
        return;
    items_[static_cast<size_t>(index)]->SetState(state, reason);
    update(items_[static_cast<size_t>(index)]->Rect().adjusted(-4, -4, 4, 4));
}

void BatchFileList::SetProgress(int index, int percent) {
    if (index < 0 || index >= Count())
        return;
    items_[static_cast<size_t>(index)]->SetProgress(percent);
    update(items_[static_cast<size_t>(index)]->Rect().adjusted(-4, -4, 4, 4));
}

// Puts the rows back to waiting with no progress, which also brings back their buttons once the
// list is unlocked.
void BatchFileList::ResetStates() {
    for (const auto& item : items_) {
        item->SetState(0);
        item->SetProgress(0);
    }
    update();
}

void BatchFileList::SetLocked(bool locked) {
    locked_ = locked;
    // A drag under way is given up, so the release that follows finds dragging_ false and does not
    // reorder the rows.
    dragging_ = false;
    dragRows_.clear();
    update();
}

// Places the rows from scrollOffset_ and has to follow any change to the order, the count or the
// size.
void BatchFileList::Layout() {
    // Comes first because showing or hiding the bar changes the width InnerRect reports.
    UpdateScrollBar();
    const QRect inner = InnerRect();
    const int total = Count() * kRowStep - kItemGap;
    // Keeps the offset between "last row at the bottom" and 0. With 300 pixels of height and 500
    // of rows the range is -200 to 0. When the rows fit, or there are none, the inner min makes
    // both ends 0, which also keeps the lower bound from exceeding the upper one, as std::clamp
    // requires.
    scrollOffset_ = std::clamp(scrollOffset_, std::min(0, inner.height() - total), 0);
    for (int i = 0; i < Count(); ++i)
        items_[static_cast<size_t>(i)]->SetRect(
            QRect(inner.left(), inner.top() + scrollOffset_ + i * kRowStep, inner.width(), kItemHeight));
    update();
}

void BatchFileList::UpdateScrollBar() {
    const int viewport = height() - 2 * kMargin;
    const int total = Count() * kRowStep - kItemGap;
    const bool needed = Count() > 0 && total > viewport;
    scrollBar_->setGeometry(width() - 12, kMargin, 10, std::max(0, viewport));
    scrollBar_->setVisible(needed);
    if (needed) {
        // setRange and setValue can emit valueChanged, which would lead through ScrollTo back into
        // Layout while it is still running.
        const QSignalBlocker block(scrollBar_);
        scrollBar_->setRange(0, total - viewport);
        scrollBar_->setPageStep(viewport);
        scrollBar_->setSingleStep(kItemHeight);
        // The offset may still be out of range here, after a removal for instance. QScrollBar
        // bounds the value to its range and Layout then clamps the offset to the same limits, so
        // the two agree: at offset -200 with a new maximum of 140 they end at 140 and -140.
        scrollBar_->setValue(-scrollOffset_);
    }
}

void BatchFileList::ScrollTo(int offset) {
    // An unchanged offset needs no new layout or repaint.
    if (offset == scrollOffset_)
        return;
    scrollOffset_ = offset;
    Layout();
}

void BatchFileList::resizeEvent(QResizeEvent*) {
    if (width() > 0 && height() > 0)
        Layout();
}

void BatchFileList::wheelEvent(QWheelEvent* event) {
    // Each event moves by one row height plus a pixel whatever the size of the wheel delta. Going
    // through the scroll bar bounds the value and reaches ScrollTo by its signal.
    if (scrollBar_->isVisible())
        scrollBar_->setValue(scrollBar_->value() +
                             (event->angleDelta().y() > 0 ? -(kItemHeight + 1) : kItemHeight + 1));
    // Accepted even when nothing scrolls, so the event is not passed on to the parent widget.
    event->accept();
}

// Gives -1 in the gaps between rows as well as outside them.
int BatchFileList::RowAt(const QPoint& point) const {
    for (int i = 0; i < Count(); ++i) {
        if (items_[static_cast<size_t>(i)]->Rect().contains(point))
            return i;
    }
    return -1;
}

// Changes only the marks; the mouse handlers that call it request the repaint.
void BatchFileList::ClearSelection() {
    for (const auto& item : items_)
        item->SetSelection(BatchFileItem::kNormal);
}

void BatchFileList::MoveRow(int index, int delta) {
    const int target = index + delta;
    // A move past either end is refused here, which is what makes Up on the first row and Down on
    // the last do nothing.
    if (locked_ || index < 0 || index >= Count() || target < 0 || target >= Count())
        return;
    // Only the pointers change places, so state, progress and selection travel with their item;
    // Layout then gives both new rectangles.
    std::swap(items_[static_cast<size_t>(index)], items_[static_cast<size_t>(target)]);
    anchor_ = -1;
    Layout();
    emit RowsChanged();
}

void BatchFileList::RemoveRow(int index) {
    if (locked_ || index < 0 || index >= Count())
        return;
    items_.erase(items_.begin() + index);
    // These indexes could now point at another row or past the end.
    hovered_ = pressed_ = anchor_ = -1;
    Layout();
    emit RowsChanged();
}

void BatchFileList::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    downPoint_ = lastPoint_ = event->position().toPoint();
    const int row = RowAt(downPoint_);
    // The release compares its row with this one, so a click counts only if it starts and ends on
    // the same row; -1 also keeps a drag from starting.
    pressed_ = row;
    if (row < 0) {
        ClearSelection();
    } else if (event->modifiers() & Qt::ControlModifier) {
        BatchFileItem& item = *items_[static_cast<size_t>(row)];
        item.SetSelection(item.SelectionMark() == BatchFileItem::kSelected ? BatchFileItem::kNormal
                                                                           : BatchFileItem::kSelected);
        anchor_ = row;
    } else if ((event->modifiers() & Qt::ShiftModifier) && anchor_ >= 0 && anchor_ < Count()) {
        // The whole range between the anchor and the pressed row, above or below it.
        ClearSelection();
        for (int i = std::min(row, anchor_); i <= std::max(row, anchor_); ++i)
            items_[static_cast<size_t>(i)]->SetSelection(BatchFileItem::kSelected);
    } else {
        // Pressing a row that is already selected keeps the whole selection, so several rows can
        // be dragged together; if no drag follows, the release reduces it to this row.
        if (items_[static_cast<size_t>(row)]->SelectionMark() != BatchFileItem::kSelected) {
            ClearSelection();
            items_[static_cast<size_t>(row)]->SetSelection(BatchFileItem::kSelected);
        }
        anchor_ = row;
    }
    update();
}

void BatchFileList::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    lastPoint_ = point;
    if (event->buttons() & Qt::LeftButton) {
        if (locked_ || Count() < 2 || pressed_ < 0)
            return;
        // A press that wobbles less than kDragThreshold on both axes stays a click. Once dragging
        // has begun the test no longer applies, so the pointer may come back to where it started.
        if (!dragging_ && std::abs(point.x() - downPoint_.x()) < kDragThreshold &&
            std::abs(point.y() - downPoint_.y()) < kDragThreshold)
            return;
        // Collected once per drag, in ascending order; paintEvent relies on the first entry being
        // the topmost dragged row.
        if (dragRows_.empty()) {
            for (int i = 0; i < Count(); ++i) {
                if (items_[static_cast<size_t>(i)]->SelectionMark() == BatchFileItem::kSelected)
                    dragRows_.push_back(i);
            }
        }
        // Happens when a Ctrl press has just deselected the only selected row; there is nothing to
        // drag.
        if (dragRows_.empty())
            return;
        dragging_ = true;
        UpdateDropTarget(point);
        update();
        return;
    }
    const int row = RowAt(point);
    if (row != hovered_) {
        hovered_ = row;
        update();
    }
    if (row >= 0) {
        BatchFileItem& item = *items_[static_cast<size_t>(row)];
        const int button = item.HitButton(point);
        // Repaints only when the pointer enters or leaves a button, not on each movement within
        // one.
        if (button != item.HoveredButton()) {
            item.SetHoveredButton(button);
            update(item.Rect());
        }
    }
}

// Sets dropAfter_ to the row the dragged ones will follow: -1 means the front of the list and -2
// that there is no target yet. A pointer in a gap or above the rows matches no branch and keeps
// the previous target.
void BatchFileList::UpdateDropTarget(const QPoint& point) {
    const auto dragged = [this](int row) {
        return std::find(dragRows_.begin(), dragRows_.end(), row) != dragRows_.end();
    };
    // "Before this row" is expressed as "after the nearest row above that stays put", since the
    // dragged rows themselves leave their places. With row 1 dragged and the pointer on the upper
    // half of row 2, the result is 0 and the order stays as it was.
    const auto lastUndraggedAbove = [&](int row) {
        for (int i = row - 1; i >= 0; --i) {
            if (!dragged(i))
                return i;
        }
        return -1;
    };
    const int row = RowAt(point);
    if (row >= 0 && dragged(row)) {
        dropAfter_ = lastUndraggedAbove(row);
    } else if (row >= 0) {
        const QRect rect = items_[static_cast<size_t>(row)]->Rect();
        dropAfter_ = point.y() >= rect.center().y() ? row : lastUndraggedAbove(row);
    } else if (Count() > 0 && point.y() >= items_.back()->Rect().bottom()) {
        // This row may itself be dragged; Drop then does not find it among the rest and appends at
        // the end.
        dropAfter_ = Count() - 1;
    }
}

// Splits the items into dragged and remaining ones, each in its old order, and inserts the first
// group into the second. Dragging A and C of A B C D onto the lower half of D leaves B D, then
// gives B D A C.
void BatchFileList::Drop() {
    if (dropAfter_ == -2)
        return;
    std::vector<std::unique_ptr<BatchFileItem>> moved;
    std::vector<std::unique_ptr<BatchFileItem>> rest;
    // Kept as a raw pointer because the loop below empties items_ slot by slot; the object stays
    // where it is, so its address still identifies it in rest.
    BatchFileItem* after = dropAfter_ >= 0 ? items_[static_cast<size_t>(dropAfter_)].get() : nullptr;
    for (int i = 0; i < Count(); ++i) {
        auto& item = items_[static_cast<size_t>(i)];
        (std::find(dragRows_.begin(), dragRows_.end(), i) != dragRows_.end() ? moved : rest).push_back(std::move(item));
    }
    auto at = rest.begin();
    if (after) {
        at = std::find_if(rest.begin(), rest.end(), [after](const auto& item) { return item.get() == after; });
        // A target missing from rest was one of the dragged rows, and end() must not be advanced.
        at = at == rest.end() ? rest.end() : at + 1;
    }
    rest.insert(at, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    items_ = std::move(rest);
    anchor_ = -1;
    emit RowsChanged();
}

void BatchFileList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    if (dragging_) {
        dragging_ = false;
        // Drop reads dragRows_ and dropAfter_, so both are cleared only afterwards. Layout then
        // gives the reordered rows their rectangles.
        if (!locked_)
            Drop();
        dragRows_.clear();
        dropAfter_ = -2;
        Layout();
        pressed_ = -1;
        // Returns before the click handling, so ending a drag over a row button does not trigger
        // it.
        return;
    }
    dragRows_.clear();
    const int row = RowAt(point);
    if (row >= 0 && row == pressed_) {
        const BatchFileItem& item = *items_[static_cast<size_t>(row)];
        // The same condition under which PaintRow shows the buttons, apart from hovering, so a
        // hidden button cannot be clicked.
        const int button = item.State() == 0 && !locked_ ? item.HitButton(point) : BatchFileItem::kNoButton;
        switch (button) {
        case BatchFileItem::kMoveUp: MoveRow(row, -1); break;
        case BatchFileItem::kMoveDown: MoveRow(row, 1); break;
        case BatchFileItem::kOpenFolder:
            if (folderOpener_)
                folderOpener_(item.Path());
            break;
        // Destroys the object that item refers to, so item must not be used after this call.
        case BatchFileItem::kRemove: RemoveRow(row); break;
        default:
            // The selection kept by the press for a possible drag is reduced to the clicked row;
            // with Ctrl or Shift the press has already set the wanted selection.
            if (!(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
                ClearSelection();
                items_[static_cast<size_t>(row)]->SetSelection(BatchFileItem::kSelected);
            }
            break;
        }
    }
    pressed_ = -1;
    update();
}

void BatchFileList::leaveEvent(QEvent*) {
    hovered_ = -1;
    update();
}

bool BatchFileList::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = RowAt(help->pos());
        if (row >= 0 && !items_[static_cast<size_t>(row)]->Reason().isEmpty())
            QToolTip::showText(help->globalPos(), items_[static_cast<size_t>(row)]->Reason(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void BatchFileList::PaintButtons(QPainter& painter, const BatchFileItem& item, int index) const {
    for (int button = 0; button < 4; ++button) {
        // The first row cannot go up and the last cannot go down; those buttons are still drawn,
        // but in the disabled colours and without a hover effect.
        const bool enabled = !(button == BatchFileItem::kMoveUp && index == 0) &&
                             !(button == BatchFileItem::kMoveDown && index == Count() - 1);
        const bool hot = enabled && item.HoveredButton() == button;
        // Drawn two pixels larger on each side than the area that reacts to clicks, which leaves 4
        // of the 8 pixels between neighbours.
        const QRect box = item.ButtonRect(button).adjusted(-2, -2, 2, 2);
        RoundedBox(painter, box, 3, Slot(enabled ? (hot ? 164 : 163) : 165, hot ? 0xFFB8BBFF : 0xFFE5E7EB),
                   Slot(hot ? 166 : 165, hot ? 0xFFE8E9FF : 0xFFF9FAFB));
        ButtonGlyph(painter, button, item.ButtonRect(button), enabled ? Slot(159, 0xFF1F2937) : Slot(160, 0xFFB0B5BD));
    }
}

void BatchFileList::PaintRow(QPainter& painter, const BatchFileItem& item, int index, bool hovered) const {
    const QRect rect = item.Rect();
    const bool highlighted = hovered || item.State() == 1 || item.SelectionMark() == BatchFileItem::kSelected;
    RoundedBox(painter, rect, 4, Slot(highlighted ? 154 : 153, highlighted ? 0xFF7479FF : 0xFFE5E7EB),
               Slot(highlighted ? 156 : 155, highlighted ? 0xFFF0F1FF : 0xFFFFFFFF));
    const QRect tile(rect.left() + 6, rect.top() + (rect.height() - kTileSize) / 2, kTileSize, kTileSize);
    RoundedBox(painter, tile, 4, Slot(162, 0xFFFEE2E2), Slot(162, 0xFFFEE2E2));
    painter.setPen(Slot(158, 0xFFDC2626));
    painter.setFont(UiFont(7, true));
    // Up to four letters of the extension stand in for an icon, so "report.docx" shows DOCX; a
    // name without an extension leaves the tile blank.
    painter.drawText(tile, Qt::AlignCenter, QFileInfo(item.Path()).suffix().toUpper().left(4));

    const int textLeft = tile.right() + 7;
    // Keeps the text clear of the right-hand column, which holds the size, percentage, result mark
    // or buttons.
    const int textRight = rect.right() - 140;
    const QFileInfo info(item.Path());
    painter.setPen(Slot(159, 0xFF111827));
    painter.setFont(UiFont(9));
    painter.drawText(QRect(textLeft, tile.top(), textRight - textLeft, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(info.fileName(), Qt::ElideMiddle, textRight - textLeft));
    painter.setPen(Slot(160, 0xFF6B7280));
    painter.setFont(UiFont(7.5));
    painter.drawText(QRect(textLeft, tile.top() + 24, textRight - textLeft, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(info.absolutePath(), Qt::ElideMiddle, textRight - textLeft));

    const bool showButtons = hovered && item.State() == 0 && !locked_;
    const QRect right(rect.right() - 140, rect.top(), 134, rect.height());
    // Shares its place with the buttons, so it gives way to them on hover. Font and pen are still
    // those set for the folder line above.
    if (!showButtons && (item.State() == 0 || item.State() == 1)) {
        painter.drawText(QRect(right.left(), tile.top(), right.width(), 20), Qt::AlignRight | Qt::AlignVCenter,
                         FileSizeText(item.Size()));
    }
    if (item.State() == 1 && item.Progress() >= 1) {
        // Multiplying before dividing keeps the integer result exact enough: a row 404 wide at 25
        // percent gives 100 pixels. The cap stops the line from running past the row.
        const int width = (rect.width() - 4) * std::min(item.Progress(), 100) / 100;
        painter.setPen(QPen(Slot(157, 0xFF7479FF), 1));
        painter.drawLine(rect.left() + 2, rect.bottom(), rect.left() + 2 + width, rect.bottom());
        painter.setPen(Slot(158, 0xFF7479FF));
        painter.drawText(QRect(right.left(), tile.top() + 24, right.width(), 16), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1%").arg(item.Progress()));
    }
    // A finished row draws neither size nor buttons, so the mark has the column to itself.
    if (item.State() == 2 || item.State() == 3) {
        const QRect mark(rect.right() - 40, rect.top() + (rect.height() - 20) / 2, 20, 20);
        const bool done = item.State() == 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(done ? QColor(0xFF22C55E) : QColor(0xFFEF4444));
        painter.drawEllipse(mark);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = QRectF(mark).center();
        if (done) {
            painter.drawPolyline(QPolygonF({c + QPointF(-5, 0), c + QPointF(-1, 4), c + QPointF(5, -4)}));
        } else {
            painter.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
            painter.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
        }
    }
    if (showButtons)
        PaintButtons(painter, item, index);
}

void BatchFileList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Covers the full widget, as the opaque paint attribute set in the constructor demands.
    painter.fillRect(rect(), Slot(151, 0xFFF9FAFB));
    if (items_.empty()) {
        const QString hint = batch_texts::BatchText(batch_texts::kEmptyListHint);
        painter.setFont(UiFont(10.5));
        const QRect textBox = painter.fontMetrics().boundingRect(QRect(6, 0, width() - 12, height()),
                                                                 Qt::AlignHCenter | Qt::TextWordWrap, hint);
        const int imageHeight = emptyImage_.isNull() ? 0 : emptyImage_.height();
        // Centres image, a 12-pixel gap and hint as one block. At height 400 with an image of 100
        // and text of 38, the block starts at 125 and the text at 237. Without an image its height
        // counts as 0.
        const int top = (height() - imageHeight - 12 - textBox.height()) / 2;
        if (!emptyImage_.isNull())
            painter.drawImage(QPoint((width() - emptyImage_.width()) / 2, top), emptyImage_);
        painter.setPen(Slot(152, 0xFF6B7280));
        painter.drawText(QRect(6, top + imageHeight + 12, width() - 12, textBox.height()),
                         Qt::AlignHCenter | Qt::TextWordWrap, hint);
        return;
    }
    painter.setClipRect(InnerRect().adjusted(-kMargin, -kMargin, kMargin, kMargin));
    for (int i = 0; i < Count(); ++i) {
        const BatchFileItem& item = *items_[static_cast<size_t>(i)];
        // Rows scrolled out of view are skipped, and hover is suppressed during a drag so that no
        // buttons appear under the moving row.
        if (item.Rect().intersects(rect()))
            PaintRow(painter, item, i, i == hovered_ && !dragging_);
    }
    if (dragging_ && dropAfter_ != -2) {
        const QRect inner = InnerRect();
        // The insertion line runs through the gap below the target row, or just above the first
        // row when the target is the front.
        const int y =
            dropAfter_ >= 0 ? items_[static_cast<size_t>(dropAfter_)]->Rect().bottom() + kItemGap / 2 : inner.top() - 2;
        painter.setPen(QPen(Slot(167, 0xFF7479FF), 4));
        painter.drawLine(inner.left(), y, inner.right(), y);
        painter.setOpacity(200.0 / 255.0);
        // dragRows_ is never empty here: dragging_ is set only after that check, and is cleared
        // before the rows are.
        const QRect from = items_[static_cast<size_t>(dragRows_.front())]->Rect();
        // From here on everything is drawn translucent and shifted by the pointer's travel since
        // the press, so row and badge use their unmoved coordinates. The rows themselves stay
        // painted in place until the drop.
        painter.translate(lastPoint_ - downPoint_);
        PaintRow(painter, *items_[static_cast<size_t>(dragRows_.front())], dragRows_.front(), false);
        // Only the topmost dragged row is drawn; the badge tells how many go with it, itself
        // included.
        if (dragRows_.size() > 1) {
            const QRect badge(from.left() + 12, from.top() + 4, 20, 20);
            RoundedBox(painter, badge, 6, Slot(167, 0xFF7479FF), Slot(167, 0xFF7479FF));
            painter.setPen(Slot(168, 0xFFFFFFFF));
            painter.drawText(badge, Qt::AlignCenter, QString::number(dragRows_.size()));
        }
    }
}
