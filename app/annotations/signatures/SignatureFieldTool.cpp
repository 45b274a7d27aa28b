/*
 * Lets the user drag a rectangle on one page and starts signing there. Activate fixes the kind of
 * signature and how signing starts, the press and moves build the rectangle in device coordinates,
 * and the release converts it to page coordinates and hands everything to SignPageOnCopy. The drag
 * state ends before the tool is changed.
 */
#include "annotations/signatures/SignatureFieldTool.h"

#include <QPainter>

#include <algorithm>

#include "base/host/DocumentWindowPanels.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/InputCodes.h"
#include "view/PdfViewSignatures.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

constexpr char kHandTool[] = "Hand";
const QColor kFrameColor(116, 121, 255);

void Repaint(PageViewItem* item) {
    if (ViewHost* view = item ? item->GetViewHost() : nullptr)
        view->InvalidateView();
}

}  // namespace

void SignatureFieldTool::Activate(int argument) {
    // Only the certify-in-dialog argument gives a visible certification; other arguments sign.
    // Both dialog arguments start in the dialog, the rest from the dragged field.
    signingKind_ = argument == kFieldCertifyInDialog ? SigningKind::CertifyVisible : SigningKind::Sign;
    signingStart_ = argument == kFieldSignInDialog || argument == kFieldCertifyInDialog ? SigningStart::Dialog
                                                                                        : SigningStart::DraggedField;
    if (DocumentInterface* document = host_ ? host_->GetActiveDocument() : nullptr)
        document->ClearSelection();
}

void SignatureFieldTool::Reset() {
    dragging_ = false;
    item_ = nullptr;
    rect_ = {0, 0, 0, 0};
}

// Orders the corners, so a drag may go in any direction: from (50, 40) to (20, 90) gives left 20,
// top 40, right 50, bottom 90.
IntRect SignatureFieldTool::RectTo(IntPoint point) const {
    return {std::min(start_.x, point.x), std::min(start_.y, point.y), std::max(start_.x, point.x),
            std::max(start_.y, point.y)};
}

int SignatureFieldTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !point || !item->GetDocument())
        return 0;
    item_ = item;
    start_ = *point;
    rect_ = {point->x, point->y, point->x, point->y};
    dragging_ = true;
    Repaint(item);
    return 1;
}

int SignatureFieldTool::OnMouseMove(PageViewItem* item, uint32_t, IntPoint* point) {
    ViewHost* view = item ? item->GetViewHost() : nullptr;
    if (view && view->GetView())
        view->GetView()->setCursor(Qt::CrossCursor);
    // Moves over another page leave the rectangle as it was.
    if (dragging_ && item == item_ && point) {
        rect_ = RectTo(*point);
        Repaint(item);
    }
    return 1;
}

int SignatureFieldTool::OnLButtonUp(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!dragging_ || !point)
        return 0;
    dragging_ = false;
    const IntRect rect = RectTo(*point);
    // Taken before Reset clears item_; a release outside a page falls back to the page of the
    // press.
    PageViewItem* target = item ? item : item_;
    Repaint(item_);
    Reset();
    // A field too small is dropped but the release counts as handled, and this tool stays current
    // for another try.
    if (!target || rect.right - rect.left < kMinWidth || rect.bottom - rect.top < kMinHeight)
        return 1;
    ViewHost* host = target->GetViewHost();
    PdfView* view = host ? host->GetView() : nullptr;
    const FloatRect field = target->DeviceToPageRect(rect);
    const int pageIndex = target->GetIndex();
    // The hand comes back, which ends this way of signing: keep it for this field.
    const SigningKind kind = signingKind_;
    const SigningStart start = signingStart_;
    if (host_)
        host_->SetCurrentToolByName(kHandTool, 1);
    if (view && pageIndex >= 0) {
        view->ShowRightPanel(true, right_panel::kSignatures);
        // The page's y axis points up, so bottom is passed as the first corner to give the QRectF
        // a positive height.
        SignPageOnCopy(*view, pageIndex, QRectF(QPointF(field.left, field.bottom), QPointF(field.right, field.top)),
                       kind, start);
    }
    return 1;
}

int SignatureFieldTool::DrawOverlay(PageViewItem* item, QPainter* painter) {
    if (!painter || !dragging_ || item != item_ || rect_.right <= rect_.left || rect_.bottom <= rect_.top)
        return 0;
    painter->save();
    painter->setPen(QPen(kFrameColor, 1, Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    // QRect includes its second corner, hence the minus one: 10 to 20 becomes 10 to 19, ten wide.
    painter->drawRect(QRect(QPoint(rect_.left, rect_.top), QPoint(rect_.right - 1, rect_.bottom - 1)));
    painter->restore();
    return 1;
}

int SignatureFieldTool::OnKeyDown(uint32_t key, uint32_t) {
    if (key != kVkEscape || !host_)
        return 0;
    host_->SetCurrentToolByName(kHandTool, 1);
    return 1;
}
