// PdfView: the annotations under the pointer and the selected objects' handlers:
// pointer events on annotations, their selection frames, and the clipboard commands that
// the current tool leaves to the selection.
#include <QPainter>

#include <cstring>
#include <string>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "base/host/AppHostCore.h"
#include "base/host/AnnotHandlerInterface.h"
#include "base/host/DocumentInterface.h"
#include "base/host/ObjectHandler.h"
#include "base/host/ToolInterface.h"
#include "view/PdfView.h"
#include "view/SelectTextTool.h"

namespace {

// Sends pointer input to the annotation under the pointer, draws the frames of selected
// annotations, and handles copy, cut and paste that the current tool does not take. The pointer
// methods ask AnnotationInputHandler for a handler, hit-test with it and dispatch the object found
// through host_; their result tells the caller whether the event was taken. Drawing, copy and cut
// walk the document's selection, while paste searches the registered selection handlers.
constexpr char kAnnotFamily[] = "Annot";
// The router the Hand tool hands page-object events to.
constexpr char kBaseObjectFamily[] = "Base";
constexpr char kAnnotationTypePrefix[] = "Annot_";

bool IsAnnotFamily(SelectableItem* item) {
    std::string family;
    item->GetFamilyName(family);
    return family == kAnnotFamily;
}

std::string SelectionTypeOf(SelectableItem* item) {
    std::string type;
    item->GetSelectionTypeName(type);
    return type;
}

}  // namespace

// A null result means annotations get no input under the current tool: the Offer methods then find
// no object and report the event as not taken.
ObjectHandler* PdfView::AnnotationInputHandler() {
    if (ObjectHandler* own = host_.GetToolObjectHandler())
        return own;
    // The text selection tool has no handler of its own; the annotations under it answer as
    // under the Hand (a signature field shows its signature), each handler judging the tool.
    return IsCurrentTool(SelectTextTool::kName) ? host_.GetObjectHandler(kBaseObjectFamily) : nullptr;
}

// False covers three cases: no handler, nothing under the point, and an object that declined the
// press.
bool PdfView::OfferPressToAnnotations(PageViewItem* item, QPoint point, uint32_t flags) {
    ObjectHandler* handler = AnnotationInputHandler();
    ViewObject* object = handler ? handler->ObjectAtPoint(item, point.x(), point.y()) : nullptr;
    return object && host_.DispatchLButtonDown(this, object, flags, IntPoint{point.x(), point.y()}) != 0;
}

bool PdfView::OfferMoveToAnnotations(PageViewItem* item, QPoint point, uint32_t flags) {
    ObjectHandler* handler = AnnotationInputHandler();
    ViewObject* object = handler ? handler->ObjectAtPoint(item, point.x(), point.y()) : nullptr;
    // The hover record is updated before the dispatch and also with null, so it learns of the
    // pointer leaving an object as well as entering one.
    hoveredObject_.MoveTo(object, IndexOfPageItem(item));
    if (object && host_.DispatchMouseMove(this, object, flags, IntPoint{point.x(), point.y()}))
        return true;
    // Reached when no object took the move; without it, a cursor set earlier for an annotation
    // would stay on the widget.
    unsetCursor();
    return false;
}

// Serves both halves of a right click, with release choosing the dispatch. Each half is hit-tested
// on its own, so the release goes to the object under the pointer at that moment, which can differ
// from the one pressed.
bool PdfView::OfferRightButtonToAnnotations(PageViewItem* item, QPoint point, uint32_t flags, bool release) {
    ObjectHandler* handler = AnnotationInputHandler();
    ViewObject* object = handler ? handler->ObjectAtPoint(item, point.x(), point.y()) : nullptr;
    if (!object)
        return false;
    const IntPoint at{point.x(), point.y()};
    return (release ? host_.DispatchRButtonUp(this, object, flags, at)
                    : host_.DispatchRButtonDown(this, object, flags, at)) != 0;
}

// A click arrives as the left-button release and is hit-tested anew, without regard to which
// object took the press.
bool PdfView::OfferClickToAnnotations(PageViewItem* item, QPoint point, uint32_t flags) {
    ObjectHandler* handler = AnnotationInputHandler();
    ViewObject* object = handler ? handler->ObjectAtPoint(item, point.x(), point.y()) : nullptr;
    return object && host_.DispatchLButtonUp(this, object, flags, IntPoint{point.x(), point.y()}) != 0;
}

void PdfView::DrawAnnotationSelection(QPainter& painter) {
    if (!document_)
        return;
    for (int i = 0; i < document_->GetSelectionCount(); ++i) {
        SelectableItem* selected = document_->GetSelectedAt(i);
        if (!IsAnnotFamily(selected))
            continue;
        // The family check above must come first, as static_cast does not verify that the identity
        // really is an annotation.
        auto* annotation = static_cast<IPDF_Annot*>(selected->GetIdentity());
        // A page of another kind gives null here, which passes through the next two lines and ends
        // in the skip below.
        auto* item = dynamic_cast<PageViewItem*>(selected->GetPage());
        IPDF_Page* page = item ? item->GetPage() : nullptr;
        IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
        // Compared by address first: an annotation no longer on its page is not touched.
        if (!list || list->IndexOf(annotation) < 0)
            continue;
        if (AnnotHandlerInterface* handler = host_.FindHandlerAccepting(annotation))
            handler->DrawSelection(item, annotation, &painter);
    }
}

// The first selected item whose handler can copy ends the search. With three items selected, if
// the first has no handler and the second can be copied, the third is never asked.
bool PdfView::CopyThroughSelectionHandlers() {
    if (!document_)
        return false;
    for (int i = 0; i < document_->GetSelectionCount(); ++i) {
        SelectableItem* selected = document_->GetSelectedAt(i);
        SelectionHandler* handler = host_.GetSelectionHandler(SelectionTypeOf(selected).c_str());
        if (handler && handler->CanCopy(document_, selected)) {
            handler->Copy(document_, selected);
            return true;
        }
    }
    return false;
}

void PdfView::OnEditCut() {
    ToolInterface* tool = InputTool();
    if (!document_ || !tool || IsCurrentTool("SelectText"))
        return;
    // A negative currentPage_ skips only the tool; the selection's handlers below still get their
    // chance, whereas OnEditCopy stops without a current page.
    if (currentPage_ >= 0 && tool->Cut(ItemAt(currentPage_, true)))
        return;
    for (int i = 0; i < document_->GetSelectionCount(); ++i) {
        SelectableItem* selected = document_->GetSelectedAt(i);
        SelectionHandler* handler = host_.GetSelectionHandler(SelectionTypeOf(selected).c_str());
        if (handler && handler->CanCut(document_, selected)) {
            // The handler acts on the whole selection, which it changes.
            handler->Cut(document_, selected);
            // The loop must end here, since after the cut neither the index nor the selected
            // pointer need match the document's selection any more.
            return;
        }
    }
}

// Paste has no selected item to take a type from, so the host's handlers are tried in index order
// and the first annotation handler that accepts the document wins. CanPaste and OnEditPaste share
// this search, so both judge the handlers alike.
SelectionHandler* PdfView::PasteHandler() {
    ToolInterface* tool = InputTool();
    if (!document_ || !tool || IsCurrentTool("SelectText"))
        return nullptr;
    const int count = host_.GetSelectionHandlerCount();
    for (int i = 0; i < count; ++i) {
        SelectionHandler* handler = host_.GetSelectionHandlerAt(i);
        const char* type = handler ? handler->GetTypeName() : nullptr;
        if (type && std::strstr(type, kAnnotationTypePrefix) && handler->CanPaste(document_))
            return handler;
    }
    return nullptr;
}

bool PdfView::CanPaste() { return PasteHandler() != nullptr; }

void PdfView::OnEditPaste() {
    // The current tool pastes what it knows (text, page objects) first.
    ToolInterface* tool = InputTool();
    // When there is no tool or page, or the tool declines, control falls to PasteHandler, which
    // repeats the document and tool tests itself.
    if (tool && currentPage_ >= 0 && tool->Paste(ItemAt(currentPage_, true)))
        return;
    if (SelectionHandler* handler = PasteHandler())
        handler->Paste(document_);
}
