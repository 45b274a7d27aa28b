/*
 * Keeps a floating tool window over an annotation in the page view and paints the parts its bars
 * have in common. ShowOver stores the annotation and starts a timer; on its ticks timerEvent
 * resolves the annotation again and either hides the bar or calls Refit, which the subclass
 * supplies to size and place the window. Place and PaintBar read the width in layout_, so the
 * layout has to be filled before them.
 */
#include "annotations/popups/StyleBarWindow.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimerEvent>

#include "IPDF_Annot.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/popups/StyleKitPainting.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "ui/DrawingPrimitives.h"
#include "view/PageViewItem.h"
#include "ui/ThemeManager.h"

using namespace style_bar;
using namespace style_kit;

// The window refuses the focus, so keys keep going to the view; the filter installed on the view
// is how the bar learns of Escape.
StyleBarWindow::StyleBarWindow(AnnotWorkspace& workspace, QWidget* view)
    : QWidget(view, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), workspace_(workspace),
      view_(view) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    if (view_)
        view_->installEventFilter(this);
}

void StyleBarWindow::ShowOver(PageViewItem* item, IPDF_Annot* annotation) {
    SetAnnotation(item, annotation);
    // Refit comes before show so that the window first appears at its place, and repaint draws it
    // at once instead of at the next paint event.
    Refit();
    show();
    repaint();
    ReturnFocus();
    // A running timer is left alone, because restarting it on frequent calls would keep putting
    // off the next tick.
    if (!follow_.isActive())
        follow_.start(kFollowMs, this);
}

void StyleBarWindow::Hide() {
    hide();
    follow_.stop();
    ref_.Reset();
}

void StyleBarWindow::Place(QSize size) {
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Annotation(&item);
    // With nothing to stand over, the window takes the new size and stays where it is.
    if (!annotation || !view_) {
        setFixedSize(size);
        return;
    }
    // The bar keeps its place over the annotation: an open panel only makes the window taller.
    const QPoint corner = PlaceBar(DeviceRectOf(item, annotation), view_->rect(), QSize(layout_.width, kBarHeight));
    const QRect target(view_->mapToGlobal(corner), size);
    // Refit comes here from the timer, so a bar that has not moved costs no window calls.
    if (geometry() != target) {
        setFixedSize(size);
        move(target.topLeft());
    }
}

void StyleBarWindow::ReturnFocus() {
    if (view_ && !view_->hasFocus())
        view_->setFocus();
}

bool StyleBarWindow::StillWanted(DocumentInterface* document, IPDF_Annot* annotation) const {
    return document->IsSelected(annotation);
}

void StyleBarWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() != follow_.timerId())
        return;
    PageViewItem* item = nullptr;
    IPDF_Annot* annotation = Annotation(&item);
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    // A tab switch hides the view the bar stands over, and so the bar.
    if (!annotation || !view_ || !view_->isVisible() || document != workspace_.Host().GetActiveDocument() ||
        !StillWanted(document, annotation)) {
        Hide();
        return;
    }
    Refit();
}

bool StyleBarWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && isVisible()) {
        if (event->type() == QEvent::Hide ||
            (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape))
            Hide();
    }
    // The event is watched, not consumed: Escape still reaches the view after it has closed the
    // bar.
    return QWidget::eventFilter(watched, event);
}

QRect StyleBarWindow::DeviceRectOf(PageViewItem* item, IPDF_Annot* annotation) {
    const PageRect r = annotation->GetRect();
    const IntRect device = item->PageToDeviceRect(FloatRect{r.left, r.bottom, r.right, r.top});
    // A QRect made from two corners includes both, hence the minus one: device edges 10 and 30
    // become 10 to 29, which is 20 wide.
    return QRect(QPoint(device.left, device.top), QPoint(device.right - 1, device.bottom - 1));
}

QRectF StyleBarWindow::Centred(const QRect& item, double size) {
    // QRect::center() falls on a whole pixel. A 25 wide item at 0 has centre 12, and the added 0.5
    // gives 12.5, its true middle; a 24 wide one gives 11.5, half a pixel to the left.
    return QRectF(item.center().x() + 0.5 - size / 2, item.center().y() + 0.5 - size / 2, size, size);
}

void StyleBarWindow::PaintBar(QPainter& painter, int hoverItem) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(ThemeSlotColor(kBackgroundSlot)));
    const QRectF bar(0, 0, layout_.width, kBarHeight);
    FillRoundRect(painter, bar, 12, ThemeSlotColor(kBackgroundSlot));
    // The inset of half a pixel puts the one-pixel pen on pixel centres, which keeps the line
    // sharp and inside the window.
    StrokeRoundRect(painter, bar.adjusted(0.5, 0.5, -0.5, -0.5), 12, ThemeSlotColor(kOutlineSlot), 1);
    painter.setPen(QPen(QColor::fromRgba(ThemeSlotColor(kSeparatorSlot)), 1));
    for (const int x : layout_.separators)
        painter.drawLine(QPointF(x + 0.5, 13), QPointF(x + 0.5, 31));
    const QRect hovered = ItemRect(layout_, hoverItem);
    if (!hovered.isEmpty())
        FillRoundRect(painter, hovered, 8, ThemeSlotColor(kHoverSlot));
}

void StyleBarWindow::PaintPanelFrame(QPainter& painter, int width, const QString& title) const {
    // The box reaches down to the window's bottom edge, so the window needs its new height before
    // the panel is painted.
    const QRectF box(0, kPanelTop, width, height() - kPanelTop);
    FillRoundRect(painter, box, 10, ThemeSlotColor(kBackgroundSlot));
    StrokeRoundRect(painter, box.adjusted(0.5, 0.5, -0.5, -0.5), 10, ThemeSlotColor(kOutlineSlot), 1);
    if (title.isEmpty())
        return;
    TextBoxFormat format;
    format.singleLine = true;
    DrawTextInRect(painter, title, QRectF(12, kPanelTop + 4, width - 24, 20), format,
                   ThemeSlotColor(kSecondaryTextSlot), QStringLiteral("Inter"), 7.875f, kFontRegular);
}

void StyleBarWindow::PaintColorCells(QPainter& painter, int width, bool fill, int current, int hoverCell) {
    const int cells = fill ? kFillCells : kStrokeCells;
    for (int cell = 0; cell < cells; ++cell) {
        const QRect rect = ColorCellRect(width, cell);
        // The wheel takes the last cell and has no table entry; the colour tables must hold at
        // least cells - 1 values.
        if (cell == cells - 1) {
            DrawCustomColorWheel(painter, rect);
            continue;
        }
        const int color = fill ? kFillColors[static_cast<size_t>(cell)] : kStrokeColors[static_cast<size_t>(cell)];
        // A current colour that is not in the table selects no cell, while -1 selects the
        // no-colour cell of the fill table.
        const bool selected = color == current;
        if (cell == hoverCell && !selected)
            FillRoundRect(painter, rect.adjusted(-2, -2, 2, 2), 6, ThemeSlotColor(kHoverSlot));
        DrawColorSwatch(painter, rect, color, false, selected);
    }
}
