// PdfView: the operations of ViewHost that tools and handlers call.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QRegion>

#include <algorithm>

#include "IPDF_Viewer.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/host/PageViewToolbars.h"
#include "ui/ScrollBarHelper.h"
#include "view/PdfView.h"
#include "view/ViewGeometry.h"

// Serves tools and handlers with repainting, scrolling, coordinate conversion, popup menus,
// clipboard text and side panels. Scrolling compares the position before and after the move, so
// the scroll bars and history follow what really happened and not what was asked. Panel and
// annotation calls go on to the parent widget when it is a DocumentWindowPanels, and otherwise
// have no effect.
void PdfView::InvalidateView() { update(); }

void PdfView::InvalidateArea(int left, int top, int right, int bottom) {
    update(ToQRect(IntRect{left, top, right, bottom}));
}

// A null region stands for the whole view.
void PdfView::InvalidateRegion(const QRegion* region) {
    if (region)
        update(*region);
    else
        update();
}

// Returns the distance really moved, which can differ from the one asked: from y 100, a request of
// 50 that ends at 120 returns 20.
IntPoint PdfView::ScrollBy(int dx, int dy, int flag) {
    if (!viewer_)
        return IntPoint{0, 0};
    const QPoint before = ScrollPosition();
    MoveViewer(dx, dy, flag);
    const QPoint after = ScrollPosition();
    const int oldX = before.x();
    const int oldY = before.y();
    const int newX = after.x();
    const int newY = after.y();
    if (newX != oldX) {
        historyPending_ = true;
        if (hScrollBar_)
            hScrollBar_->SetPos(newX);
    }
    if (newY != oldY) {
        historyPending_ = true;
        if (vScrollBar_)
            vScrollBar_->SetPos(newY);
    }
    if (newX != oldX || newY != oldY)
        update();
    // Runs even when the position did not change, unlike the repaint above.
    UpdateCurrentPageFromCenter();
    return IntPoint{newX - oldX, newY - oldY};
}

// Scrolls so that what is now at the second point comes to the first. ZoomStepAt relies on this:
// with the mouse at (300, 200) and its page point moved to (330, 220), the view scrolls by (30,
// 20).
void PdfView::ScrollToShow(int x1, int y1, int x2, int y2) {
    if (!viewer_)
        return;
    const QSize document = DocumentSize();
    // A document that fits the view both ways is left where it is.
    if (document.height() > height() || document.width() > width())
        ScrollBy(x2 - x1, y2 - y1, 1);
}

int PdfView::TrackPopupMenu(QMenu* menu, IntPoint* point) {
    if (!menu || !point)
        return 0;
    // The caller's point is overwritten with screen coordinates here.
    ClientToScreen(point);
    const QAction* chosen = menu->exec(QPoint(point->x, point->y));
    // 0 also means the menu was closed without a choice, so an action whose data is 0 cannot be
    // told from that.
    return chosen ? chosen->data().toInt() : 0;
}

void PdfView::ClientToScreen(IntPoint* point) {
    const QPoint global = mapToGlobal(QPoint(point->x, point->y));
    *point = IntPoint{global.x(), global.y()};
}

void PdfView::ClientToScreenRect(IntRect* rect) {
    const QPoint offset = mapToGlobal(QPoint(0, 0));
    *rect =
        IntRect{rect->left + offset.x(), rect->top + offset.y(), rect->right + offset.x(), rect->bottom + offset.y()};
}

void PdfView::ScreenToClient(IntPoint* point) {
    const QPoint local = mapFromGlobal(QPoint(point->x, point->y));
    *point = IntPoint{local.x(), local.y()};
}

void PdfView::ScreenToClientRect(IntRect* rect) {
    // This is the view's screen origin negated: for a view at (100, 50) it is (-100, -50), so a
    // screen left of 130 becomes 30.
    const QPoint offset = mapFromGlobal(QPoint(0, 0));
    *rect =
        IntRect{rect->left + offset.x(), rect->top + offset.y(), rect->right + offset.x(), rect->bottom + offset.y()};
}

void PdfView::CopyTextToClipboard(const char16_t* text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Clearing comes before the check, so null or empty text leaves the clipboard empty.
    clipboard->clear();
    if (text && *text)
        clipboard->setText(QString::fromUtf16(text));
}

void PdfView::RefreshViewer() {
    if (viewer_)
        viewer_->InvalidateView();
}

IntRect PdfView::GetHScrollBarRect() { return hScrollBar_ ? ToIntRect(hScrollBar_->track) : IntRect{0, 0, 0, 0}; }

IntRect PdfView::GetVScrollBarRect() { return vScrollBar_ ? ToIntRect(vScrollBar_->track) : IntRect{0, 0, 0, 0}; }

void PdfView::SetTrackRect(const IntRect* oldRect, const IntRect* newRect, int penWidth, uint32_t colorRef) {
    trackPenWidth_ = penWidth;
    trackColorRef_ = colorRef;
    trackRect_ = newRect ? *newRect : IntRect{0, 0, 0, 0};
    QRect area;
    // The old rectangle is repainted with the new one to wipe its outline. Either may be null, and
    // normalizing handles one dragged up or to the left.
    for (const IntRect* rect : {oldRect, newRect}) {
        if (rect)
            area = area.united(ToQRect(*rect).normalized());
    }
    // The two extra pixels on each side take in the part of the outline drawn outside the
    // rectangle.
    if (!area.isEmpty())
        update(area.adjusted(-2, -2, 2, 2));
}

void PdfView::SetFocus() { setFocus(Qt::OtherFocusReason); }

DocumentWindowPanels* PdfView::Container() const { return dynamic_cast<DocumentWindowPanels*>(parentWidget()); }

void PdfView::SetNavPanelExpanded(bool expand) {
    if (DocumentWindowPanels* container = Container())
        container->SetNavPanelExpanded(expand);
}

void PdfView::ShowRightPanel(bool show, int kind) {
    if (DocumentWindowPanels* container = Container())
        container->ShowRightPanel(show, kind);
}

bool PdfView::IsRightPanelShowing(int kind) {
    const DocumentWindowPanels* container = Container();
    return container && container->IsRightPanelShowing(kind);
}

void PdfView::SetToolButtonPopup(int buttonId, QWidget* popup) {
    if (toolStrip_)
        toolStrip_->SetButtonPopup(buttonId, popup);
}

void PdfView::NotifyAnnotAdded(PageViewItem* item, IPDF_Annot* annotation) {
    if (DocumentWindowPanels* container = Container())
        container->OnAnnotAdded(IndexOfPageItem(item), annotation);
}

// The panels are told only that something changed, not which annotation or page.
void PdfView::NotifyAnnotChanged(PageViewItem*, IPDF_Annot*) {
    if (DocumentWindowPanels* container = Container())
        container->OnAnnotChanged();
}

void PdfView::NotifyAnnotRemoved(PageViewItem* item, IPDF_Annot* annotation) {
    if (DocumentWindowPanels* container = Container())
        container->OnAnnotRemoved(IndexOfPageItem(item), annotation);
}
