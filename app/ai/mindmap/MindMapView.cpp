/*
 * Shows a mind map in a scrollable, zoomable viewport with three buttons painted over it, and
 * exports it as PNG. SetTree builds the layout and fits it; the fit is repeated on resize until
 * the user zooms. Zoom and scroll bar values together give the tree's origin, so a change of zoom
 * or size has to be followed by UpdateScrollBars. Painting and hit testing share the button
 * rectangles computed on resize. Without a tree, the view paints the status text and an optional
 * spinner, and the buttons do not react.
 */
#include "ai/mindmap/MindMapView.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>

#include <algorithm>

#include "ai/mindmap/MindMapPainter.h"
#include "base/lang/LanguageLayer.h"
#include "ai/panel/AiPanelTexts.h"
#include "base/resources/StringTable.h"

using namespace mindmap;

namespace {

const QColor kSpinner = QColor::fromRgba(0xFF6D60FF);
constexpr double kSpinnerPen = 1.8;
constexpr int kSpinnerSide = 14;
constexpr int kSpinnerTextGap = 22;
const QColor kStatusText = QColor::fromRgba(0xFFE2E8F0);
const QColor kButtonFill = QColor::fromRgba(0x14FFFFFF);
const QColor kButtonFillHot = QColor::fromRgba(0x2EFFFFFF);
const QColor kButtonOutline = QColor::fromRgba(0x26FFFFFF);
const QColor kButtonOutlineHot = QColor::fromRgba(0x5CFFFFFF);
const QColor kButtonText = QColor::fromRgba(0xFFE2E8F0);
constexpr int kButtonInset = 8;
constexpr int kButtonSide = 32;
// With buttons 26 pixels high (32 - 6), a top edge 34 above the bottom leaves 8 pixels below them,
// the same as the inset on the left.
constexpr int kButtonTopFromBottom = 34;
constexpr int kButtonGap = 6;
constexpr int kExportMinWidth = 48;
constexpr int kExportPadding = 22;
constexpr double kButtonRadius = 3;  // corners drawn in 6 x 6 squares
constexpr int kLineStep = kRowPitch;
// The largest image an export makes (256 MiB of pixels); a larger map is refused rather than
// holding up the program while a gigantic image is drawn.
constexpr qint64 kMaxExportPixels = 64LL * 1024 * 1024;

}  // namespace

MindMapView::MindMapView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // Without tracking, Qt sends move events only while a button is held, and the hover state and
    // cursor would not follow the mouse.
    viewport()->setMouseTracking(true);
    // Tells Qt not to erase the viewport first, so paintEvent has to fill the whole area itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setSingleStep(kLineStep);
}

void MindMapView::SetTree(const QString& rootTitle, const std::vector<MindMapItem>& items) {
    layout_ = BuildMindMap(rootTitle, items);
    // If the viewport has no size yet, the fit below leaves the zoom unchanged; this flag makes
    // the next resize try again.
    fitted_ = true;
    FitTree();
}

// The zoom must be set first, because the scroll ranges are computed from it.
void MindMapView::FitTree() {
    zoom_ = FitMindMapZoom(viewport()->size(), layout_.TreeSize(), zoom_);
    UpdateScrollBars();
    viewport()->update();
}

// The screen position of the drawing's top left corner, decided separately for each axis. A
// drawing smaller than the viewport is centred: 400 wide at zoom 0.5 is 200, which in an 800 pixel
// client starts at 300. A larger one is shifted back by the scroll value.
QPoint MindMapView::TreeOrigin() const {
    const QSize content = layout_.TreeSize();
    const QSize client = viewport()->size();
    const int scaledWidth = static_cast<int>(content.width() * zoom_);
    const int scaledHeight = static_cast<int>(content.height() * zoom_);
    const QPoint scroll = ScrollOffset();
    return {scaledWidth < client.width() ? (client.width() - scaledWidth) / 2 : -scroll.x(),
            scaledHeight < client.height() ? (client.height() - scaledHeight) / 2 : -scroll.y()};
}

// Also drops the hover and drag state, as both belong to a tree that is gone. The status text,
// zoom and fitted flag stay as they are.
void MindMapView::ClearTree() {
    layout_ = MindMapLayout();
    hoverButton_ = kNoButton;
    dragging_ = false;
    UpdateScrollBars();
    viewport()->update();
}

void MindMapView::SetStatusText(const QString& text) {
    if (text == statusText_)
        return;
    statusText_ = text;
    viewport()->update();
}

void MindMapView::SetBusy(bool busy) {
    if (busy == busy_)
        return;
    busy_ = busy;
    viewport()->update();
}

// The angle comes from the caller, so the animation runs as fast as new values arrive; an
// unchanged one causes no repaint.
void MindMapView::SetSpinnerAngle(int degrees) {
    if (degrees == spinnerAngle_)
        return;
    spinnerAngle_ = degrees;
    viewport()->update();
}

QString MindMapView::ExportFileName() const {
    return (exportBaseName_.isEmpty() ? QStringLiteral("mindmap") : exportBaseName_) + QStringLiteral(".png");
}

QPoint MindMapView::ScrollOffset() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QRect MindMapView::ButtonRect(ToolbarButton button) const {
    switch (button) {
    case kZoomInButton: return zoomInRect_;
    case kZoomOutButton: return zoomOutRect_;
    case kExportButton: return exportRect_;
    // An empty rectangle contains no point, so kNoButton can never be hit.
    default: return {};
    }
}

MindMapView::ToolbarButton MindMapView::HitTestToolbar(const QPoint& point) const {
    // The buttons are not painted without a tree, so they must not catch clicks either.
    if (!HasTree())
        return kNoButton;
    for (ToolbarButton button : {kZoomInButton, kZoomOutButton, kExportButton}) {
        if (ButtonRect(button).contains(point))
            return button;
    }
    return kNoButton;
}

void MindMapView::ZoomBy(bool zoomIn) {
    zoom_ = StepMindMapZoom(zoom_, zoomIn);
    // From here on a resize keeps the user's zoom; SetTree turns fitting back on.
    fitted_ = false;
    UpdateScrollBars();
    viewport()->update();
}

void MindMapView::HandleWheel(Qt::KeyboardModifiers modifiers, int delta) {
    if (delta == 0)
        return;
    if (modifiers & Qt::ControlModifier) {
        // One event is one zoom step whatever the size of its delta; only the sign matters.
        ZoomBy(delta > 0);
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    // The scroll bar clamps the sum to its range, so no bounds check is needed here.
    bar->setValue(bar->value() + MindMapWheelScroll(delta));
    viewport()->update();
}

// The scroll offsets are screen pixels of the zoomed drawing, as the bars and drag steps are,
// so every part of the tree can be brought into view at any zoom.
void MindMapView::UpdateScrollBars() {
    const QSize content = layout_.TreeSize();
    const QSize client = viewport()->size();
    const int scaledWidth = HasTree() ? static_cast<int>(content.width() * zoom_) : 0;
    const int scaledHeight = HasTree() ? static_cast<int>(content.height() * zoom_) : 0;
    // The range is the part that doesn't fit: a scaled width of 1500 in a 600 pixel client gives 0
    // to 900. Setting it also pulls the current value back inside, for instance after zooming out.
    horizontalScrollBar()->setRange(0, std::max(0, scaledWidth - client.width()));
    horizontalScrollBar()->setPageStep(std::max(1, client.width()));
    verticalScrollBar()->setRange(0, std::max(0, scaledHeight - client.height()));
    verticalScrollBar()->setPageStep(std::max(1, client.height()));
}

void MindMapView::LayoutToolbar() {
    const QRect client = viewport()->rect();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A client 600 high gives
    // a top of 566.
    const int top = client.bottom() + 1 - kButtonTopFromBottom;
    zoomInRect_ = QRect(client.left() + kButtonInset, top, kButtonSide, kButtonSide - kButtonGap);
    zoomOutRect_ = zoomInRect_.translated(kButtonSide + kButtonGap, 0);
    const int exportWidth =
        std::max(kExportMinWidth,
                 QFontMetrics(font()).horizontalAdvance(AiPanelText(ai_texts::kMindMapExport)) + kExportPadding);
    // right() is likewise the last column inside: the zoom-out button covers 46 to 77, so the
    // export button starts at 84.
    exportRect_ = QRect(zoomOutRect_.right() + 1 + kButtonGap, top, exportWidth, kButtonSide - kButtonGap);
}

void MindMapView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    if (viewport()->rect().isEmpty())
        return;
    painter.fillRect(viewport()->rect(), kBackground);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!HasTree()) {
        DrawWaiting(painter);
        return;
    }
    painter.save();
    // The translation comes before the scale because TreeOrigin is in screen pixels; the other way
    // round, the origin would be multiplied by the zoom.
    painter.translate(TreeOrigin());
    painter.scale(zoom_, zoom_);
    DrawMindMapTree(painter, layout_, font());
    // Restoring drops the scroll and zoom, so the toolbar keeps its place and size on the screen.
    painter.restore();
    DrawToolbar(painter);
}

void MindMapView::DrawWaiting(QPainter& painter) {
    if (statusText_.isEmpty())
        return;
    const QRect client = viewport()->rect();
    const int textWidth = QFontMetrics(font()).horizontalAdvance(statusText_);
    const int gap = busy_ ? kSpinnerTextGap : 0;
    // Centres spinner and text as one block, at least 4 pixels from the left. With a 400 pixel
    // client, a 100 pixel text and the spinner, x is (400 - 100 - 22 - 1) / 2 = 138 and the text
    // starts at 160.
    const int x = std::max(4, (client.width() - textWidth - gap - 1) / 2);
    if (busy_) {
        painter.setPen(QPen(kSpinner, kSpinnerPen));
        painter.setBrush(Qt::NoBrush);
        const QRectF circle(x, (client.height() - kSpinnerSide) / 2, kSpinnerSide, kSpinnerSide);
        // Qt counts angles counter-clockwise in sixteenths of a degree.
        painter.drawArc(circle, -spinnerAngle_ * 16, -90 * 16);
    }
    painter.setPen(kStatusText);
    painter.drawText(QRect(x + gap, 0, std::max(0, client.width() - x - gap), client.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, statusText_);
}

void MindMapView::DrawToolbar(QPainter& painter) {
    const std::pair<ToolbarButton, QString> buttons[] = {{kZoomInButton, QStringLiteral("+")},
                                                         {kZoomOutButton, QString(QChar(0x2212))},
                                                         {kExportButton, AiPanelText(ai_texts::kMindMapExport)}};
    for (const auto& [button, label] : buttons) {
        const bool hot = hoverButton_ == button;
        // Moving the edges in by half a pixel puts the 1 pixel outline on pixel centres, so
        // straight sides stay sharp and inside the button's rectangle.
        const QRectF box = QRectF(ButtonRect(button)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(hot ? kButtonOutlineHot : kButtonOutline, 1));
        painter.setBrush(hot ? kButtonFillHot : kButtonFill);
        painter.drawRoundedRect(box, kButtonRadius, kButtonRadius);
        painter.setPen(kButtonText);
        painter.drawText(ButtonRect(button), Qt::AlignCenter | Qt::TextSingleLine, label);
    }
}

void MindMapView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    LayoutToolbar();
    // FitTree updates the scroll bars itself, so the other branch does it just for a zoom the user
    // chose or an empty view.
    if (fitted_ && HasTree())
        FitTree();
    else
        UpdateScrollBars();
}

void MindMapView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    // The toolbar lies over the tree and is tested first, so pressing a button acts at once and
    // never starts a drag.
    switch (HitTestToolbar(point)) {
    case kZoomInButton: ZoomBy(true); return;
    case kZoomOutButton: ZoomBy(false); return;
    case kExportButton: ExportPng(); return;
    case kNoButton: break;
    }
    if (HasTree()) {
        dragging_ = true;
        lastDrag_ = point;
    }
}

void MindMapView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (dragging_) {
        // Subtracting the new position makes the tree follow the mouse: moving from x 100 to 130
        // lowers the scroll value by 30, which shifts the drawing 30 pixels right.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + lastDrag_.x() - point.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + lastDrag_.y() - point.y());
        // Steps are measured from the previous event, so the position has to be renewed each time.
        lastDrag_ = point;
        viewport()->update();
        return;
    }
    const ToolbarButton hit = HitTestToolbar(point);
    // Repaints when the hovered button changes rather than on each mouse move.
    if (hit != hoverButton_) {
        hoverButton_ = hit;
        viewport()->update();
    }
    UpdateCursor(point);
}

void MindMapView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
}

// Once the mouse is outside, no move event arrives to clear the highlight, so it is done here.
void MindMapView::leaveEvent(QEvent*) {
    if (hoverButton_ != kNoButton) {
        hoverButton_ = kNoButton;
        viewport()->update();
    }
}

void MindMapView::wheelEvent(QWheelEvent* event) {
    HandleWheel(event->modifiers(), event->angleDelta().y());
    // Accepting the event keeps it from going on to a parent widget, which might scroll as well.
    event->accept();
}

// Repaints the whole viewport instead of shifting its pixels, because the toolbar stays in place
// while the tree moves.
void MindMapView::scrollContentsBy(int, int) { viewport()->update(); }

void MindMapView::UpdateCursor(const QPoint& point) {
    if (HitTestToolbar(point) != kNoButton)
        viewport()->setCursor(Qt::PointingHandCursor);
    else if (HasTree())
        viewport()->setCursor(Qt::SizeAllCursor);
    else
        viewport()->unsetCursor();
}

bool MindMapView::WritePng(const QString& path) const {
    const QSize size = MindMapExportSize(layout_);
    // One factor is widened to 64 bits first, since the product of two int sides could overflow
    // before the comparison. An image of 8192 x 8192 is exactly at the limit and still allowed.
    if (!HasTree() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxExportPixels)
        return false;
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A QImage is null when its memory could not be allocated.
    if (image.isNull())
        return false;
    image.fill(kBackground);
    {
        // The inner block ends the painter before the image is saved; the image should not be read
        // while a painter is still active on it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Has to match the factor in MindMapExportSize, or the drawing would not fill the image as
        // intended. The view's zoom and scroll play no part.
        painter.scale(kExportScale, kExportScale);
        DrawMindMapTree(painter, layout_, font());
    }
    // Written beside the target and moved over it only when whole.
    QSaveFile file(path);
    // The order matters: if opening or encoding fails, commit is not reached and an existing file
    // at the path keeps its contents.
    return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

void MindMapView::ExportPng() {
    if (!HasTree() || MindMapExportSize(layout_).isEmpty())
        return;
    const QString path = QFileDialog::getSaveFileName(this, AiPanelText(ai_texts::kMindMapExport), ExportFileName(),
                                                      QStringLiteral("PNG (*.png)"));
    // An empty path means the dialog was cancelled, so no message appears.
    if (path.isEmpty())
        return;
    // "map" becomes "map.png", while "MAP.PNG" is kept because case is ignored. The message also
    // covers a map too large to export, as WritePng returns false for that too.
    if (!WritePng(path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".png")))
        QMessageBox::information(this, QString(), LoadLangString(strings::kCloudOperationFailed));
}
