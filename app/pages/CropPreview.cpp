/*
 * Fits a page into the widget, renders it to a cached picture, and lets the user drag a crop box
 * or split lines over it. Layout derives the page rectangle and the scale from the page box, and
 * painting, hit tests and drags all measure against these two. Crop margins are kept in points and
 * turned into pixels for the box, then back into points when a drag ends. Split lines are kept as
 * fractions of the page in the grid, so they fit a page of any size. Changing the page, mode or
 * widget size drops the picture, and the next paint renders it again.
 */
#include "pages/CropPreview.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>

#include "IPDF_DIBitmap.h"
#include "IPDF_Matrix.h"
#include "IPDF_Page.h"
#include "IPDF_RenderContext.h"
#include "base/engine/EngineHandle.h"
#include "pdsdk.h"
#include "ui/ThemeManager.h"

namespace {

// Palette slots of the preview.
constexpr int kBackgroundSlot = 67;
constexpr int kPageOutlineSlot = 66;
constexpr int kCropLineSlot = 139;
constexpr int kHandleOutlineSlot = 140;
constexpr int kHandleFillSlot = 141;
constexpr int kShadeSlot = 142;
constexpr int kSplitLineSlot = 209;

// Distance from a handle's centre to its edge, which makes a handle 9 pixels wide and high.
constexpr int kHandleReach = 4;
constexpr int kLineReach = 4;
constexpr int kMarkRadius = 7;
constexpr int kMarkGap = 10;
constexpr int kMarkFar = 24;
constexpr int kDeleteRadius = 5;
// A delete mark starts 19 pixels outside the page and is 11 wide, so it ends 30 pixels out. That
// has to stay within kSplitInset, which is 32.
constexpr int kDeleteGap = 19;
constexpr int kMarkSlack = 3;
constexpr int kLineOverhang = 6;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Falls back to gray while there is no theme manager, so painting works without one.
QColor SlotColor(int slot) {
    const ThemeManager* theme = ThemeManager::PeekInstance();
    return theme ? QColor::fromRgba(theme->Slot(slot)) : QColor(Qt::gray);
}

// Where three corners of the box shown land on a picture of width x height showing the page
// turned clockwise by quarter turns: its bottom-left, top-left and bottom-right corners.
std::array<QPointF, 3> CornerPlaces(int quarterTurns, double width, double height) {
    // Brings any turn count into 0 to 3, negative ones included: -1 becomes 3 and 5 becomes 1. The
    // places have y running downwards, so an unturned page has its bottom-left corner at (0,
    // height).
    switch (((quarterTurns % 4) + 4) % 4) {
    case 1: return {QPointF(0, 0), QPointF(width, 0), QPointF(0, height)};
    case 2: return {QPointF(width, 0), QPointF(width, height), QPointF(0, 0)};
    case 3: return {QPointF(width, height), QPointF(0, height), QPointF(width, 0)};
    default: return {QPointF(0, height), QPointF(0, 0), QPointF(width, height)};
    }
}

}  // namespace

// Mouse tracking delivers moves with no button held, which UpdateCursor needs to show the handle
// cursors while hovering.
CropPreview::CropPreview(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

// The caller must keep the page alive until it sets another one or null. Margins and split lines
// carry over from page to page; only the boxes, the rotation and the picture are replaced.
void CropPreview::SetPage(IPDF_Page* page) {
    page_ = page;
    media_ = {};
    visible_ = {};
    quarterTurns_ = 0;
    if (page_ && page_->GetMediaBox(&media_)) {
        media_ = NormalisedBox(media_);
        visible_ = page_->GetCropBox(&visible_) ? NormalisedBox(visible_) : media_;
        quarterTurns_ = page_->GetRotation();
    }
    picture_ = QImage();
    Layout();
    update();
}

// The modes differ in the page box shown and in the inset around it, so the old picture cannot be
// reused. A split line being dragged is let go.
void CropPreview::SetSplitMode(bool split) {
    if (split == splitMode_)
        return;
    splitMode_ = split;
    draggedHorizontal_ = draggedVertical_ = -1;
    picture_ = QImage();
    Layout();
    update();
}

// Sends no MarginsDragged, so a caller can pass margins in without being called back.
void CropPreview::SetMargins(const CropMargins& shown) {
    margins_ = shown;
    UpdateCropRect();
    update();
}

// An odd number of quarter turns swaps the sides: a 600 x 800 box turned once is shown as 800 x
// 600.
QSizeF CropPreview::ShownPageSize() const {
    const PageRect& box = ShownBox();
    const double width = box.right - box.left;
    const double height = box.top - box.bottom;
    return quarterTurns_ % 2 ? QSizeF(height, width) : QSizeF(width, height);
}

// Margins that together exceed the page give 0, not a negative size.
QSizeF CropPreview::CroppedSize() const {
    const QSizeF page = ShownPageSize();
    return {std::max(0.0, page.width() - margins_.left - margins_.right),
            std::max(0.0, page.height() - margins_.top - margins_.bottom)};
}

// Replaces the lines without sending SplitLinesChanged; the caller refreshes what depends on them.
void CropPreview::SetEvenSplit(int rows, int columns) {
    grid_ = SplitGrid::Even(rows, columns);
    update();
}

// Places the page centred at the largest scale that fits both ways. A 416 x 516 widget in crop
// mode leaves 400 x 500 inside the inset; a 600 x 800 page then gets the smaller of 0.667 and
// 0.625 pixels per point, is 375 x 500 pixels, and starts at x 20, y 8. Without a page or room,
// pageRect_ stays empty and scale_ 0, which the other methods test for.
void CropPreview::Layout() {
    pageRect_ = QRect();
    scale_ = 0;
    const QSizeF page = ShownPageSize();
    if (!page_ || page.width() <= 0 || page.height() <= 0)
        return;
    const int inset = splitMode_ ? kSplitInset : kCropInset;
    const QRect inner = rect().adjusted(inset, inset, -inset, -inset);
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    scale_ = std::min(inner.width() / page.width(), inner.height() / page.height());
    const QSize shown(static_cast<int>(page.width() * scale_), static_cast<int>(page.height() * scale_));
    pageRect_ = QRect(
        QPoint(inner.left() + (inner.width() - shown.width()) / 2, inner.top() + (inner.height() - shown.height()) / 2),
        shown);
    UpdateCropRect();
}

void CropPreview::UpdateCropRect() {
    if (scale_ <= 0) {
        cropRect_ = QRect();
        return;
    }
    // Rounds points to the nearest pixel: at scale 0.625, 10 points are 6.25 and become 6.
    const auto px = [this](double points) { return static_cast<int>(points * scale_ + 0.5); };
    cropRect_ = QRect(QPoint(pageRect_.left() + px(margins_.left), pageRect_.top() + px(margins_.top)),
                      QPoint(pageRect_.right() + 1 - px(margins_.right), pageRect_.bottom() + 1 - px(margins_.bottom)))
                    .normalized()
                    .intersected(pageRect_);
}

// Renders the page at exactly the size of pageRect_. On failure picture_ stays null, so the paint
// shows a blank white page and the next one tries again.
void CropPreview::RenderPage() {
    const QSize size = pageRect_.size();
    // Layout leaves the rectangle empty for a box without width or height, so this return also
    // keeps the divisions below from dividing by zero.
    if (!page_ || size.isEmpty())
        return;
    const PageRect& box = ShownBox();
    const double width = box.right - box.left;
    const double height = box.top - box.bottom;
    const auto [p0, p1, p2] = CornerPlaces(quarterTurns_, size.width(), size.height());
    // The matrix is solved from three corners: a and b are the step for one point to the right in
    // the box, c and d for one point up, e and f the offset. For an unturned box from (0, 0) to
    // (600, 800) shown at 375 x 500, a is 0.625, d is -0.625 and f is 500, so the top at 800 lands
    // on pixel row 0. The negative d turns the upward page axis into the downward one of the
    // picture.
    const double a = (p2.x() - p0.x()) / width;
    const double b = (p2.y() - p0.y()) / width;
    const double c = (p1.x() - p0.x()) / height;
    const double d = (p1.y() - p0.y()) / height;
    const double e = p0.x() - a * box.left - c * box.bottom;
    const double f = p0.y() - b * box.left - d * box.bottom;
    EngineHandle<IPDF_Matrix> matrix(PDSDK_NewMatrix(float(a), float(b), float(c), float(d), float(e), float(f)));
    EngineHandle<IPDF_DIBitmap> bitmap(PDSDK_NewDIBitmap(kBitmapArgb, size.width(), size.height()));
    EngineHandle<IPDF_RenderContext> context(PDSDK_NewRenderContext());
    if (!matrix || !bitmap || !context || !bitmap->GetBuffer())
        return;
    if (!page_->IsParsed())
        page_->ParseContent();
    // Pages need not paint their own background, so the bitmap starts as white paper.
    bitmap->Clear(kOpaqueWhite);
    context->AddPageLayer(page_, matrix.get());
    const RenderOptionRecord options{kRenderColorNormal, 0xFFFFFF, 0, kRenderClearType};
    context->RenderToBitmap(bitmap.get(), matrix.get(), options);
    // A QImage made on a foreign buffer does not own the pixels. copy() gives the picture its own
    // before the bitmap handle goes out of scope.
    picture_ =
        QImage(bitmap->GetBuffer(), bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetPitch(), QImage::Format_ARGB32)
            .copy();
}

// The picture was made for the old size, so it is dropped and the next paint renders a new one.
void CropPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    picture_ = QImage();
    Layout();
}

void CropPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), SlotColor(kBackgroundSlot));
    if (pageRect_.isEmpty())
        return;
    painter.fillRect(pageRect_, Qt::white);
    // Rendering waits until here, so several changes before one paint cost a single rendering.
    if (picture_.isNull())
        RenderPage();
    if (!picture_.isNull())
        painter.drawImage(pageRect_.topLeft(), picture_);
    painter.setPen(SlotColor(kPageOutlineSlot));
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's right and bottom, hence
    // the smaller rectangle.
    painter.drawRect(pageRect_.adjusted(0, 0, -1, -1));
    if (splitMode_)
        PaintSplit(painter);
    else
        PaintCrop(painter);
}

// The order of these points fixes the handle numbers. The cases in DragCrop and the cursors in
// UpdateCursor follow the same order and must change with it.
QRect CropPreview::HandleRect(int handle) const {
    const QRect& r = cropRect_;
    const int midX = (r.left() + r.right() + 1) / 2;
    const int midY = (r.top() + r.bottom() + 1) / 2;
    // QRect::right() and bottom() name the last pixel inside, so the far edges of the box are at +
    // 1.
    const std::array<QPoint, 8> points{QPoint(r.left(), r.top()),
                                       QPoint(midX, r.top()),
                                       QPoint(r.right() + 1, r.top()),
                                       QPoint(r.right() + 1, midY),
                                       QPoint(r.right() + 1, r.bottom() + 1),
                                       QPoint(midX, r.bottom() + 1),
                                       QPoint(r.left(), r.bottom() + 1),
                                       QPoint(r.left(), midY)};
    const QPoint p = points[static_cast<size_t>(handle)];
    return QRect(p - QPoint(kHandleReach, kHandleReach), QSize(2 * kHandleReach + 1, 2 * kHandleReach + 1));
}

void CropPreview::PaintCrop(QPainter& painter) const {
    if (cropRect_.isNull())
        return;
    const QColor shade = SlotColor(kShadeSlot);
    const QRect& p = pageRect_;
    const QRect& c = cropRect_;
    // The bands above and below span the page width, the side bands only the height of the crop
    // box. They do not overlap, so a translucent shade is nowhere laid on twice.
    painter.fillRect(QRect(QPoint(p.left(), p.top()), QPoint(p.right(), c.top() - 1)), shade);
    painter.fillRect(QRect(QPoint(c.right() + 1, c.top()), QPoint(p.right(), c.bottom())), shade);
    painter.fillRect(QRect(QPoint(p.left(), c.bottom() + 1), QPoint(p.right(), p.bottom())), shade);
    painter.fillRect(QRect(QPoint(p.left(), c.top()), QPoint(c.left() - 1, c.bottom())), shade);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(SlotColor(kCropLineSlot));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(c);
    painter.setPen(SlotColor(kHandleOutlineSlot));
    painter.setBrush(SlotColor(kHandleFillSlot));
    for (int handle = 0; handle < kBody; ++handle)
        painter.drawEllipse(HandleRect(handle));
}

QRect CropPreview::AddHorizontalMark() const {
    const int cx = pageRect_.center().x();
    return QRect(QPoint(cx - kMarkRadius, pageRect_.top() - kMarkFar),
                 QPoint(cx + kMarkRadius, pageRect_.top() - kMarkGap));
}

QRect CropPreview::AddVerticalMark() const {
    const int cy = pageRect_.center().y();
    return QRect(QPoint(pageRect_.left() - kMarkFar, cy - kMarkRadius),
                 QPoint(pageRect_.left() - kMarkGap, cy + kMarkRadius));
}

// index must name an existing line, as it is not checked. The line is a fraction from the top of
// the page: 0.25 on a page 500 pixels high is 125 pixels down. PaintSplit and PressSplitMark cut
// to whole pixels in the same way, which keeps mark, line and hit area together.
QRect CropPreview::DeleteHorizontalMark(int index) const {
    const int y = pageRect_.top() + static_cast<int>(pageRect_.height() * grid_.Horizontal()[size_t(index)]);
    const int x = pageRect_.right() + 1 + kDeleteGap;
    return QRect(QPoint(x, y - kDeleteRadius), QPoint(x + 2 * kDeleteRadius, y + kDeleteRadius));
}

QRect CropPreview::DeleteVerticalMark(int index) const {
    const int x = pageRect_.left() + static_cast<int>(pageRect_.width() * grid_.Vertical()[size_t(index)]);
    const int y = pageRect_.bottom() + 1 + kDeleteGap;
    return QRect(QPoint(x - kDeleteRadius, y), QPoint(x + kDeleteRadius, y + 2 * kDeleteRadius));
}

// Lines are drawn first and the marks after them, filled white so that their signs stay readable.
void CropPreview::PaintSplit(QPainter& painter) const {
    const QColor color = SlotColor(kSplitLineSlot);
    painter.setPen(QPen(color, 1, Qt::DashLine));
    for (double line : grid_.Horizontal()) {
        const int y = pageRect_.top() + static_cast<int>(pageRect_.height() * line);
        painter.drawLine(pageRect_.left() - kLineOverhang, y, pageRect_.right() + kLineOverhang, y);
    }
    for (double line : grid_.Vertical()) {
        const int x = pageRect_.left() + static_cast<int>(pageRect_.width() * line);
        painter.drawLine(x, pageRect_.top() - kLineOverhang, x, pageRect_.bottom() + kLineOverhang);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::white);
    const auto mark = [&painter](const QRect& place, const QString& text) {
        painter.drawEllipse(place);
        painter.drawText(place, Qt::AlignCenter, text);
    };
    mark(AddHorizontalMark(), QStringLiteral("+"));
    mark(AddVerticalMark(), QStringLiteral("+"));
    for (int k = 0; k < static_cast<int>(grid_.Horizontal().size()); ++k)
        mark(DeleteHorizontalMark(k), QStringLiteral("x"));
    for (int k = 0; k < static_cast<int>(grid_.Vertical().size()); ++k)
        mark(DeleteVerticalMark(k), QStringLiteral("x"));
}

// Handles are tried before the body because they overlap its edge. On a box so small that handles
// overlap each other, the lowest number wins.
int CropPreview::HandleAt(QPoint point) const {
    for (int handle = 0; handle < kBody; ++handle) {
        if (HandleRect(handle).contains(point))
            return handle;
    }
    return cropRect_.contains(point) ? kBody : kNoHandle;
}

// Returns true when an add or delete mark was hit, and the caller then reports the change. A press
// on a line only notes which one to drag and returns false, as does a press on nothing.
bool CropPreview::PressSplitMark(QPoint point) {
    const QPoint slack(kMarkSlack, kMarkSlack);
    // Add marks react 3 pixels beyond their edge on each side; delete marks only within their
    // rectangle.
    const auto grown = [&slack](const QRect& r) { return QRect(r.topLeft() - slack, r.bottomRight() + slack); };
    if (grown(AddHorizontalMark()).contains(point))
        return grid_.AddHorizontal(), true;
    if (grown(AddVerticalMark()).contains(point))
        return grid_.AddVertical(), true;
    for (int k = 0; k < static_cast<int>(grid_.Horizontal().size()); ++k) {
        if (DeleteHorizontalMark(k).contains(point))
            return grid_.RemoveHorizontal(k), true;
    }
    for (int k = 0; k < static_cast<int>(grid_.Vertical().size()); ++k) {
        if (DeleteVerticalMark(k).contains(point))
            return grid_.RemoveVertical(k), true;
    }
    for (int k = 0; k < static_cast<int>(grid_.Horizontal().size()); ++k) {
        const int y = pageRect_.top() + static_cast<int>(pageRect_.height() * grid_.Horizontal()[size_t(k)]);
        // A line can be caught up to 4 pixels away, so one at y 125 reacts from 121 to 129.
        // Horizontal lines are searched first and win where two lines cross.
        if (std::abs(point.y() - y) <= kLineReach && point.x() >= pageRect_.left() && point.x() <= pageRect_.right()) {
            draggedHorizontal_ = k;
            return false;
        }
    }
    for (int k = 0; k < static_cast<int>(grid_.Vertical().size()); ++k) {
        const int x = pageRect_.left() + static_cast<int>(pageRect_.width() * grid_.Vertical()[size_t(k)]);
        if (std::abs(point.x() - x) <= kLineReach && point.y() >= pageRect_.top() && point.y() <= pageRect_.bottom()) {
            draggedVertical_ = k;
            return false;
        }
    }
    return false;
}

void CropPreview::mousePressEvent(QMouseEvent* event) {
    // An empty pageRect_ means nothing is laid out, so no drag may start.
    if (event->button() != Qt::LeftButton || pageRect_.isEmpty())
        return;
    const QPoint point = event->position().toPoint();
    if (splitMode_) {
        if (PressSplitMark(point)) {
            emit SplitLinesChanged();
            update();
        }
        return;
    }
    activeHandle_ = HandleAt(point);
    lastPoint_ = point;
}

// Turns the pointer into a fraction of the page: 125 pixels below the top of a page 500 high is
// 0.25. The grid returns the index to go on with, which is kept for the next move.
// SplitLinesChanged is sent on every move, not just at the end.
void CropPreview::DragSplitLine(QPoint point) {
    if (draggedHorizontal_ >= 0)
        draggedHorizontal_ =
            grid_.MoveHorizontal(draggedHorizontal_, double(point.y() - pageRect_.top()) / pageRect_.height());
    else
        draggedVertical_ =
            grid_.MoveVertical(draggedVertical_, double(point.x() - pageRect_.left()) / pageRect_.width());
    emit SplitLinesChanged();
    update();
}

// Moves only the pixel rectangle; margins_ keeps its old values until the button is released.
void CropPreview::DragCrop(QPoint point) {
    QRect r = cropRect_;
    // The limit is one past the last pixel because x is an edge, while setRight takes the last
    // pixel inside. On a page from x 20 and 375 wide, x may reach 395 and the right side becomes
    // 394.
    const int x = std::clamp(point.x(), pageRect_.left(), pageRect_.right() + 1);
    const int y = std::clamp(point.y(), pageRect_.top(), pageRect_.bottom() + 1);
    switch (activeHandle_) {
    case 0: r.setLeft(x), r.setTop(y); break;
    case 1: r.setTop(y); break;
    case 2: r.setRight(x - 1), r.setTop(y); break;
    case 3: r.setRight(x - 1); break;
    case 4: r.setRight(x - 1), r.setBottom(y - 1); break;
    case 5: r.setBottom(y - 1); break;
    case 6: r.setLeft(x), r.setBottom(y - 1); break;
    case 7: r.setLeft(x); break;
    case kBody: {
        const QRect moved = r.translated(point - lastPoint_);
        // A move that would push the box over the page edge is refused whole, so the box keeps its
        // size.
        if (pageRect_.contains(moved))
            r = moved;
        break;
    }
    default: return;
    }
    cropRect_ = r.normalized().intersected(pageRect_);
    lastPoint_ = point;
    update();
}

void CropPreview::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (splitMode_ && (draggedHorizontal_ >= 0 || draggedVertical_ >= 0))
        DragSplitLine(point);
    else if (!splitMode_ && activeHandle_ != kNoHandle)
        DragCrop(point);
    UpdateCursor(point);
}

void CropPreview::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (splitMode_) {
        draggedHorizontal_ = draggedVertical_ = -1;
        return;
    }
    if (activeHandle_ == kNoHandle || scale_ <= 0)
        return;
    // Cleared before the signal, so a slot that runs during it finds no drag in progress.
    activeHandle_ = kNoHandle;
    margins_ = {(cropRect_.top() - pageRect_.top()) / scale_, (pageRect_.bottom() - cropRect_.bottom()) / scale_,
                (cropRect_.left() - pageRect_.left()) / scale_, (pageRect_.right() - cropRect_.right()) / scale_};
    emit MarginsDragged(margins_);
}

void CropPreview::UpdateCursor(QPoint point) {
    // Indexed by handle number, with the body as the ninth entry. kNoHandle is -1 and must be
    // sorted out before the lookup.
    static constexpr Qt::CursorShape kHandleCursors[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                                         Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                         Qt::SizeBDiagCursor, Qt::SizeHorCursor,   Qt::SizeAllCursor};
    if (splitMode_) {
        setCursor(draggedHorizontal_ >= 0 ? Qt::SizeVerCursor
                  : draggedVertical_ >= 0 ? Qt::SizeHorCursor
                                          : Qt::ArrowCursor);
        return;
    }
    // During a drag the held handle decides the cursor, even when the pointer is elsewhere.
    const int handle = activeHandle_ != kNoHandle ? activeHandle_ : HandleAt(point);
    setCursor(handle == kNoHandle ? Qt::ArrowCursor : kHandleCursors[handle]);
}
