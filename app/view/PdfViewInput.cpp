// PdfView: routing of mouse, wheel and keys, in a fixed order: the overlay scroll
// bars, a busy tool, the document's selection, the current tool, and last the view's own
// behaviour (page keys, wheel scrolling and Ctrl+wheel zoom, full screen).
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <string>

#include "IPDF_Viewer.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "base/host/ObjectHandler.h"
#include "base/host/ToolInterface.h"
#include "ui/ScrollBarHelper.h"
#include "view/PdfView.h"
#include "view/InputCodes.h"
#include "view/PageViewFrame.h"
#include "view/navbar/PageNavBar.h"
#include "view/forms/FormFiller.h"

namespace {

// The key-message flag that marks a key held down (an auto-repeat).
constexpr uint32_t kKeyWasDown = 0x4000;
constexpr int kHandKeyStep = 16;
// What stays in view of the screen a page key scrolls away, so the eye finds its line.
constexpr int kPageKeyOverlap = 40;
// A release this close to its press is a click, not a drag.
constexpr int kClickSlop = 2;
constexpr char kAnnotationTypePrefix[] = "Annot_";

IntPoint ToIntPoint(QPoint point) { return IntPoint{point.x(), point.y()}; }

std::string SelectionTypeOf(SelectableItem* item) {
    std::string type;
    item->GetSelectionTypeName(type);
    return type;
}

bool IsAnnotationSelection(SelectableItem* item) { return SelectionTypeOf(item).rfind(kAnnotationTypePrefix, 0) == 0; }

}  // namespace

bool PdfView::OfferToScrollBars(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const bool leftDown = event->buttons() & Qt::LeftButton;
    for (ScrollBarHelper* bar : {vScrollBar_.get(), hScrollBar_.get()}) {
        if (!bar)
            continue;
        bool taken = false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: taken = bar->OnLButtonDown(point.x(), point.y()); break;
        case QEvent::MouseButtonRelease: taken = bar->OnLButtonUp(point.x(), point.y()); break;
        default: taken = bar->OnMouseMove(leftDown, point.x(), point.y()); break;
        }
        if (taken)
            return true;
    }
    return false;
}

void PdfView::mousePressEvent(QMouseEvent* event) {
    // A press ends the resting of the pointer on an annotation, and closes what it showed.
    hoveredObject_.Leave();
    const uint32_t flags = ToMouseFlags(event->buttons(), event->modifiers());
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (!OfferToScrollBars(event))
            OnLButtonDown(flags, point, static_cast<uint32_t>(event->timestamp()));
        return;
    }
    if (event->button() != Qt::RightButton)
        return;
    PageViewItem* item = FindPageItemAtPoint(point.x(), point.y(), true);
    if (!item)
        return;
    currentPage_ = IndexOfPageItem(item);
    activeNotePopup_ = nullptr;
    IntPoint at = ToIntPoint(point);
    if (OfferRightButtonToAnnotations(item, point, flags, false))
        return;
    if (ToolInterface* tool = InputTool())
        tool->OnRButtonDown(item, flags, &at);
}

// The system's own left double click is a double click even for a busy tool (a polygon
// finishes on it); the timing of presses only adds double clicks for tools that are idle.
void PdfView::mouseDoubleClickEvent(QMouseEvent* event) {
    ToolInterface* tool = InputTool();
    if (event->button() != Qt::LeftButton || !tool || !tool->IsBusy()) {
        mousePressEvent(event);
        return;
    }
    if (OfferToScrollBars(event))
        return;
    const QPoint point = event->position().toPoint();
    clicks_.Press(static_cast<uint32_t>(event->timestamp()), point.x(), point.y(), true);
    pressPoint_ = point;
    OnLButtonDblClk(ToMouseFlags(event->buttons(), event->modifiers()), point);
}

void PdfView::OnLButtonDown(uint32_t flags, QPoint point, uint32_t time) {
    if (navBar_ && navBar_->isVisible())
        navBar_->CancelPageEdit();
    activeNotePopup_ = nullptr;
    pressTakenByAnnotation_ = false;
    PageViewItem* item = FindPageItemAtPoint(point.x(), point.y(), true);
    RebuildPageItems();
    pressPoint_ = point;
    ToolInterface* tool = InputTool();
    const bool busy = tool && tool->IsBusy();
    if (clicks_.Press(time, point.x(), point.y(), busy)) {
        OnLButtonDblClk(flags, point);
        return;
    }
    if (!item)
        return;
    currentPage_ = IndexOfPageItem(item);
    if (OfferPressToForms(item, point, flags))
        return;
    IntPoint at = ToIntPoint(point);
    if (busy) {
        tool->OnLButtonDown(item, flags, &at);
        return;
    }
    pressTakenByAnnotation_ = OfferPressToAnnotations(item, point, flags);
    if (pressTakenByAnnotation_)
        return;
    DropAnnotationSelection();
    if (tool)
        tool->OnLButtonDown(item, flags, &at);
}

// A press on the pages outside every annotation drops the selected annotations and the
// document's focus object; other selected objects stay selected.
void PdfView::DropAnnotationSelection() {
    if (!document_)
        return;
    bool removed = false;
    for (int i = document_->GetSelectionCount() - 1; i >= 0; --i) {
        SelectableItem* selected = document_->GetSelectedAt(i);
        if (IsAnnotationSelection(selected)) {
            document_->RemoveFromSelection(selected);
            removed = true;
        }
    }
    document_->SetViewState(0);
    activeNotePopup_ = nullptr;
    document_->SetFocusObject(nullptr);
    if (removed)
        update();
}

void PdfView::OnLButtonDblClk(uint32_t flags, QPoint point) {
    PageViewItem* item = FindPageItemAtPoint(point.x(), point.y(), true);
    if (!item)
        return;
    currentPage_ = IndexOfPageItem(item);
    IntPoint at = ToIntPoint(point);
    ToolInterface* tool = InputTool();
    // An annotation under the pointer takes the double click before the tool.
    ObjectHandler* objects = tool && tool->IsBusy() ? nullptr : AnnotationInputHandler();
    ViewObject* object = objects ? objects->ObjectAtPoint(item, point.x(), point.y()) : nullptr;
    if (object && host_.DispatchLButtonDblClk(this, object, flags, at))
        return;
    if (tool)
        tool->OnLButtonDblClk(item, flags, &at);
}

void PdfView::mouseReleaseEvent(QMouseEvent* event) {
    const uint32_t flags = ToMouseFlags(event->buttons(), event->modifiers());
    const QPoint point = event->position().toPoint();
    ToolInterface* tool = InputTool();
    IntPoint at = ToIntPoint(point);
    if (event->button() == Qt::RightButton) {
        PageViewItem* item = FindPageItemAtPoint(point.x(), point.y(), true);
        if (!item)
            return;
        currentPage_ = IndexOfPageItem(item);
        if (OfferRightButtonToAnnotations(item, point, flags, true))
            return;
        if (!tool || !tool->OnRButtonUp(item, flags, &at))
            ShowContextMenu(point);
        return;
    }
    if (event->button() != Qt::LeftButton || OfferToScrollBars(event))
        return;
    if (Forms().OnFocusedButtonUp(point, ToFormFlags(event->modifiers())))
        return;
    const QPoint moved = point - pressPoint_;
    PageViewItem* item = FindPageItemAtPoint(point.x(), point.y(), true);
    if (!item) {
        // Released between pages: a drag still ends.
        if (tool && tool->IsBusy())
            tool->OnLButtonUp(nullptr, flags, &at);
        return;
    }
    currentPage_ = IndexOfPageItem(item);
    if (moved.isNull() && document_)
        document_->SetFocusObject(nullptr);
    const bool click = moved.manhattanLength() <= kClickSlop;
    bool clickTaken = false;
    if (tool && tool->IsBusy()) {
        tool->OnLButtonUp(item, flags, &at);
    } else if (document_ && document_->GetFocusObject()) {
        IntPoint press = ToIntPoint(pressPoint_);
        document_->ApplySelectionDrag(this, item->GetUserValue(), press, at);
    } else {
        // The click whose press an annotation took is that annotation's, whatever the tool (a
        // signature field opens its validation also under the text selection tool); the tool
        // never saw the press.
        clickTaken = click && pressTakenByAnnotation_ && OfferClickToAnnotations(item, point, flags);
        if (!clickTaken && tool)
            tool->OnLButtonUp(item, flags, &at);
    }
    if (click && !clickTaken && (!tool || IsCurrentTool("Hand")) && !OfferClickToAnnotations(item, point, flags))
        FollowLinkAt(point);
    pressTakenByAnnotation_ = false;
    pressPoint_ = QPoint();
    dragPoint_ = QPoint();
    dragFlag_ = 1;
}

bool PdfView::FollowLinkAt(QPoint point) {
    PageViewItem* item = FindPageItemAtPoint(point.x(), point.y(), true);
    if (!viewer_ || !item)
        return false;
    const FloatPoint at = item->DeviceToPagePoint(ToIntPoint(point));
    if (!viewer_->GoToLinkAt(IndexOfPageItem(item), at.x, at.y))
        return false;
    KeepTargetOffToolStrip();
    historyPending_ = true;
    UpdateScrollBars();
    AfterViewerMoved();
    return true;
}

void PdfView::AfterViewerMoved() {
    if (hScrollBar_)
        hScrollBar_->SetPos(ScrollPosition().x());
    if (vScrollBar_)
        vScrollBar_->SetPos(ScrollPosition().y());
    // Qt paints once for a burst of moves, so queued keys are read at once and the last wins.
    update();
    UpdateCurrentPageFromCenter();
    FireCurrentPage();
}

void PdfView::mouseMoveEvent(QMouseEvent* event) {
    const uint32_t flags = ToMouseFlags(event->buttons(), event->modifiers());
    // Only a pointer moving freely rests on annotations; the checks below follow it onto them.
    if ((flags & (kMkLButton | kMkRButton)) != 0)
        hoveredObject_.Leave();
    if (OfferToScrollBars(event) || OfferMoveToForms(event->position().toPoint(), event->modifiers())) {
        hoveredObject_.Leave();
        return;
    }
    ToolInterface* tool = InputTool();
    const QPoint point = event->position().toPoint();
    PageViewItem* item = FindPageItemAtPoint(point.x(), point.y(), true);
    if (!item) {
        hoveredObject_.Leave();
        return;
    }
    IntPoint at = ToIntPoint(point);
    if (tool && tool->IsBusy()) {
        hoveredObject_.Leave();
        tool->OnMouseMove(item, flags, &at);
        return;
    }
    if (document_ && document_->GetFocusObject() && flags == kMkLButton) {
        if (dragPoint_.isNull())
            dragPoint_ = pressPoint_;
        IntPoint press = ToIntPoint(pressPoint_);
        IntPoint drag = ToIntPoint(dragPoint_);
        document_->DrawSelectionDragFeedback(this, item->GetUserValue(), press, drag, at, dragFlag_);
        dragPoint_ = point;
        dragFlag_ = 0;
        return;
    }
    if ((flags & (kMkLButton | kMkRButton)) == 0 && OfferMoveToAnnotations(item, point, flags))
        return;
    if (tool)
        tool->OnMouseMove(item, flags, &at);
}

void PdfView::leaveEvent(QEvent* event) {
    hoveredObject_.Leave();
    QWidget::leaveEvent(event);
}

void PdfView::wheelEvent(QWheelEvent* event) {
    event->accept();
    // The pages move away under the pointer.
    hoveredObject_.Leave();
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    const bool control = event->modifiers() & Qt::ControlModifier;
    const QPoint point = event->position().toPoint();
    const uint32_t flags = ToMouseFlags(event->buttons(), event->modifiers());
    if (PageViewItem* item = FindPageItemAtPoint(point.x(), point.y(), true)) {
        IntPoint at = ToIntPoint(point);
        if (ToolInterface* tool = InputTool(); tool && tool->OnMouseWheel(item, flags, delta, &at))
            return;
    }
    if (control && currentPage_ >= 0 && ItemAt(currentPage_, true)) {
        ZoomStepAt(point, zoomNotches_.Add(delta));
        return;
    }
    ScrollByWheel(delta);
}

// Each notch steps to the next preset; the page point under the mouse stays under it. The
// point is taken once for all the notches of one turn, so that whole pixels do not add up.
void PdfView::ZoomStepAt(QPoint point, int notches) {
    PageViewItem* item = ItemAt(currentPage_, true);
    if (!item)
        return;
    const FloatPoint pagePoint = item->DeviceToPagePoint(ToIntPoint(point));
    for (; notches != 0 && viewer_; notches += notches > 0 ? -1 : 1) {
        const bool larger = notches > 0;
        const double zoom = viewer_->GetZoom();
        const auto step = NextZoomPreset(larger);
        if (!step)
            return;
        SetZoom(larger ? step->mode : kZoomCustom, step->scale);
        if (larger ? zoom < kLargestPresetZoom : zoom > kSmallestPresetZoom) {
            const IntPoint moved = item->PageToDevicePoint(pagePoint);
            ScrollToShow(point.x(), point.y(), moved.x, moved.y);
        }
    }
}

void PdfView::ScrollByWheel(int delta) {
    if (!viewer_)
        return;
    const QPoint before = ScrollPosition();
    MoveViewer(0, -delta, 0);
    if (ScrollPosition() != before)
        historyPending_ = true;
    AfterViewerMoved();
}

void PdfView::ScrollByScreen(bool forward) {
    const int step = std::max(height() - kPageKeyOverlap, height() / 2);
    const QPoint before = ScrollPosition();
    MoveViewer(0, forward ? step : -step, 0);
    if (ScrollPosition() != before) {
        historyPending_ = true;
        AfterViewerMoved();
        return;
    }
    // Nothing further this way on this page: a single-page layout turns the page.
    if (forward && currentPage_ < PageItemCount() - 1) {
        OnNextPage();
    } else if (!forward && currentPage_ > 0) {
        ShowPageEdge(currentPage_ - 1, true);
    }
}

void PdfView::ShowPageEdge(int index, bool end) {
    GoToPage(index, 1);
    const int height = DocumentSize().height();
    MoveViewer(0, end ? height : -height, 0);
    AfterViewerMoved();
}

bool PdfView::OnHandToolKey(uint32_t key) {
    switch (key) {
    case kVkUp:
    case kVkDown:
    case kVkSpace: {
        const QSize document = DocumentSize();
        if (document.height() <= height() && document.width() <= width())
            return true;
        const int dy = key == kVkUp ? -kHandKeyStep : key == kVkDown ? kHandKeyStep : height();
        ScrollBy(0, dy, 0);
        return true;
    }
    case kVkLeft: GoToPage(std::max(currentPage_ - 1, 0), 1); return true;
    case kVkRight: OnNextPage(); return true;
    case kVkPrior: ScrollByScreen(false); return true;
    case kVkNext: ScrollByScreen(true); return true;
    case kVkHome: ShowPageEdge(0, false); return true;
    case kVkEnd: ShowPageEdge(PageItemCount() - 1, true); return true;
    default: return false;
    }
}

void PdfView::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // While a page number is being typed, the keys it uses are its own.
    if (navBar_ && navBar_->isVisible() && navBar_->OnPageBoxKeyDown(ToVirtualKey(event->key(), event->modifiers())))
        return;
    if (OfferKeyToForms(event))
        return;
    const uint32_t key = ToVirtualKey(event->key(), event->modifiers());
    const uint32_t flags = event->isAutoRepeat() ? kKeyWasDown : 0;
    const auto repeat = static_cast<uint32_t>(std::max(event->count(), 1));
    ToolInterface* tool = InputTool();
    // The clipboard keys, when no menu of the window took them as its shortcuts.
    if (event->matches(QKeySequence::Copy)) {
        OnEditCopy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        OnEditSelectAll();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        OnEditCut();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        OnEditPaste();
        return;
    }
    // Selected objects take their keys (arrows, Delete) before the pan tool scrolls with them.
    if (key != 0 && !(tool && tool->IsBusy()) && document_ && document_->GetSelectionCount() > 0 &&
        document_->SelectionKeyDown(ItemAt(currentPage_, true), key, repeat, flags))
        return;
    if (key != 0 && IsCurrentTool("Hand") && OnHandToolKey(key))
        return;
    if (key != 0) {
        int taken = 0;
        if (tool && tool->IsBusy()) {
            taken = tool->OnKeyDown(key, flags);
        } else {
            if (document_)
                taken = document_->SelectionKeyDown(ItemAt(currentPage_, true), key, repeat, flags);
            if (!taken && tool)
                taken = tool->OnKeyDown(key, flags);
        }
        PageViewFrame* frame = Frame();
        if (!taken && frame) {
            if (key == kVkF11 && !frame->IsFullScreen())
                frame->EnterFullScreen();
            else if (key == kVkEscape && frame->IsFullScreen())
                frame->ExitFullScreen();
        }
    }
    if (tool) {
        for (const QChar character : event->text())
            tool->OnChar(character.unicode(), flags);
    }
}

void PdfView::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    const uint32_t key = ToVirtualKey(event->key(), event->modifiers());
    if (key == 0 || event->isAutoRepeat())
        return;
    if (Forms().OnKeyUp(key, ToFormFlags(event->modifiers())))
        return;
    if (ToolInterface* tool = InputTool())
        tool->OnKeyUp(key, 0);
    else if (document_)
        document_->SelectionKeyUp(ItemAt(currentPage_, true), key, 1, 0);
}
