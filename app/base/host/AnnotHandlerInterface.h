// The per-type annotation handlers and the selection handlers of selected page items.
//
// These are the operations the host and the document call; the annotation module adds the
// drawing, creation and property operations of its handlers.
#pragma once

#include <cstdint>

#include "pdsdk_types.h"

class IPDF_Annot;
class QPainter;
class DocumentInterface;
class PageViewItem;
class SelectableItem;
class ViewHost;

// Key handling for a selected item, registered under a type name such as "Annot_Ink".
class SelectionHandler {
public:
    virtual const char* GetTypeName() = 0;
    // Nonzero when handled.
    virtual int OnKeyDown(DocumentInterface* document, SelectableItem* item, uint32_t key, uint32_t flags) = 0;
    virtual int OnKeyUp(DocumentInterface* document, SelectableItem* item, uint32_t key, uint32_t flags) = 0;
    // The edit commands on the document's selection; a handler that has none keeps these.
    virtual int CanDelete(DocumentInterface*, SelectableItem*) { return 0; }
    virtual void Delete(DocumentInterface*, SelectableItem*) {}
    virtual int CanCopy(DocumentInterface*, SelectableItem*) { return 0; }
    virtual void Copy(DocumentInterface*, SelectableItem*) {}
    virtual int CanCut(DocumentInterface*, SelectableItem*) { return 0; }
    virtual void Cut(DocumentInterface*, SelectableItem*) {}
    virtual int CanPaste(DocumentInterface*) { return 0; }
    virtual void Paste(DocumentInterface*) {}
    virtual ~SelectionHandler() = default;
};

class AnnotHandlerInterface {
public:
    virtual int GetId() = 0;
    virtual bool Accepts(IPDF_Annot* annotation) = 0;
    // The pointer events the host routes to the first handler that accepts the annotation:
    // the page item, the annotation, then the event's keys and buttons and its client point.
    // Each answers nonzero when it handled the event; a handler overrides only the events it
    // handles.
    virtual int OnLButtonDown(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) { return 0; }
    virtual int OnLButtonUp(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) { return 0; }
    virtual int OnLButtonDblClk(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) { return 0; }
    virtual int OnMouseMove(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) { return 0; }
    // The same, with the wheel's turn before the point.
    virtual int OnMouseWheel(PageViewItem*, IPDF_Annot*, uint32_t, int, IntPoint) { return 0; }
    virtual int OnRButtonDown(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) { return 0; }
    virtual int OnRButtonUp(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) { return 0; }
    virtual int OnExtraEvent(PageViewItem*, IPDF_Annot*, uint32_t, IntPoint) { return 0; }
    // Dragging the selected annotations: the view host, the annotation, the value the page
    // item carries, the points of the press, of the last feedback and of the pointer now, and
    // whether the feedback is the drag's first; the release point in place of the last two.
    virtual void DrawDragFeedback(ViewHost*, IPDF_Annot*, int, IntPoint, IntPoint, IntPoint, int) {}
    virtual void ApplyDrag(ViewHost*, IPDF_Annot*, int, IntPoint, IntPoint) {}
    virtual void InvalidateDragArea(ViewHost*, IPDF_Annot*, int, IntPoint, IntPoint) {}
    // Told before an annotation leaves its page, whoever removes it, so that the handler
    // lets go of anything it keeps of it.
    virtual void OnAnnotRemoving(PageViewItem* /*pageItem*/, IPDF_Annot* /*annotation*/) {}
    // Draws the frame and grips of a selected annotation over the page.
    virtual void DrawSelection(PageViewItem* /*pageItem*/, IPDF_Annot* /*annotation*/, QPainter* /*painter*/) {}
    // Whether the client point lies on the selected annotation or one of its grips.
    virtual int HitTestSelected(PageViewItem* /*pageItem*/, IPDF_Annot* /*annotation*/, IntPoint /*point*/) {
        return 0;
    }
    // The pointer came onto the annotation, and left it again.
    virtual void OnMouseEnter(PageViewItem* /*pageItem*/, IPDF_Annot* /*annotation*/) {}
    virtual void OnMouseLeave(PageViewItem* /*pageItem*/, IPDF_Annot* /*annotation*/) {}
    virtual ~AnnotHandlerInterface() = default;
};
