/*
 * Finds the annotation under a point and passes mouse events on to the handler in charge of it.
 * PickAnnotation makes the choice, ObjectAtPoint wraps it in a view object, and the event methods
 * take such an object and let Route unpack it for the handler. The wrapper is the single member
 * picked_, overwritten at each hit, so a returned pointer describes the latest hit and lives no
 * longer than the router.
 */
#include "annotations/AnnotRouter.h"

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "base/host/AnnotHandlerInterface.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "view/PageViewItem.h"

PageItemInterface* AnnotViewObject::GetPageItem() { return item_; }

IPDF_Annot* AnnotRouter::PickAnnotation(AppHost& host, PageViewItem* item, IntPoint point) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    DocumentInterface* document = item ? item->GetDocument() : nullptr;
    // A list implies an item, so item needs no further test below.
    if (!list)
        return nullptr;
    const FloatPoint at = item->DeviceToPagePoint(point);
    // Last in the list is drawn last, on top of the others.
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        IPDF_Annot* annotation = list->GetAnnot(i);
        // An annotation whose type has no handler is passed over, so one lying beneath it can
        // still be picked.
        AnnotHandlerInterface* handler = annotation ? host.GetAnnotHandlerById(annotation->GetType()) : nullptr;
        // A handler may take only some annotations of its type (signature fields among widgets).
        if (!handler || !handler->Accepts(annotation))
            continue;
        const bool selected = document && document->IsSelected(annotation);
        // A selected annotation is tested by its handler with the client point, any other by the
        // annotation itself with the point in page coordinates. The two must not be swapped, as
        // they are in different coordinate systems.
        if (selected ? handler->HitTestSelected(item, annotation, point) != 0 : annotation->HitTest(at.x, at.y) != 0)
            return annotation;
    }
    return nullptr;
}

ViewObject* AnnotRouter::ObjectAtPoint(PageItemInterface* item, float x, float y) {
    // An item of another class becomes null here, and PickAnnotation answers null with null.
    auto* pageItem = dynamic_cast<PageViewItem*>(item);
    // The casts cut off the fraction: 12.9 becomes 12.
    IPDF_Annot* annotation = PickAnnotation(host_, pageItem, IntPoint{static_cast<int>(x), static_cast<int>(y)});
    if (!annotation)
        return nullptr;
    // Replaces the previous pick, so a caller that needs the earlier annotation must have taken it
    // out of the object before.
    picked_ = AnnotViewObject(annotation, pageItem);
    return &picked_;
}

// The shared path of all the event methods: finds the handler for the object and runs the call
// with the handler, the page item and the annotation. Without a handler the call isn't made and
// the result is 0; otherwise the call's own result is returned.
template <typename Call>
int AnnotRouter::Route(ViewObject* object, Call call) {
    AnnotHandlerInterface* handler = host_.FindHandlerForAnnot(object);
    if (!handler)
        return 0;
    // Neither cast is checked. They hold for objects made by ObjectAtPoint, which are built from
    // an IPDF_Annot and a PageViewItem; an object of another make must not get a handler from
    // FindHandlerForAnnot.
    return call(handler, static_cast<PageViewItem*>(object->GetPageItem()),
                static_cast<IPDF_Annot*>(object->GetEngineObject()));
}

int AnnotRouter::OnLButtonDown(ViewHost*, ViewObject* object, uint32_t flags, IntPoint point) {
    // Capturing by reference is enough, here and in the methods below, because Route runs the
    // lambda before it returns.
    return Route(object, [&](AnnotHandlerInterface* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnLButtonDown(item, a, flags, point);
    });
}

int AnnotRouter::OnLButtonUp(ViewHost*, ViewObject* object, uint32_t flags, IntPoint point) {
    return Route(object, [&](AnnotHandlerInterface* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnLButtonUp(item, a, flags, point);
    });
}

int AnnotRouter::OnLButtonDblClk(ViewHost*, ViewObject* object, uint32_t flags, IntPoint point) {
    return Route(object, [&](AnnotHandlerInterface* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnLButtonDblClk(item, a, flags, point);
    });
}

int AnnotRouter::OnMouseMove(ViewHost*, ViewObject* object, uint32_t flags, IntPoint point) {
    return Route(object, [&](AnnotHandlerInterface* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnMouseMove(item, a, flags, point);
    });
}

int AnnotRouter::OnRButtonDown(ViewHost*, ViewObject* object, uint32_t flags, IntPoint point) {
    return Route(object, [&](AnnotHandlerInterface* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnRButtonDown(item, a, flags, point);
    });
}

int AnnotRouter::OnRButtonUp(ViewHost*, ViewObject* object, uint32_t flags, IntPoint point) {
    return Route(object, [&](AnnotHandlerInterface* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnRButtonUp(item, a, flags, point);
    });
}

int AnnotRouter::OnExtraEvent(ViewHost*, ViewObject* object, uint32_t flags, IntPoint point) {
    return Route(object, [&](AnnotHandlerInterface* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnExtraEvent(item, a, flags, point);
    });
}

int AnnotRouter::OnMouseWheel(ViewHost*, ViewObject* object, uint32_t flags, int16_t delta, IntPoint point) {
    return Route(object, [&](AnnotHandlerInterface* h, PageViewItem* item, IPDF_Annot* a) {
        // The one event with an extra argument; as the lambda captures delta, Route needs no
        // second form for it.
        return h->OnMouseWheel(item, a, flags, delta, point);
    });
}

void AnnotRouter::OnMouseEnter(ViewHost*, ViewObject* object) {
    Route(object, [](AnnotHandlerInterface* h, PageViewItem* item, IPDF_Annot* a) {
        h->OnMouseEnter(item, a);
        // Gives Route the int it returns; the value is dropped here, so it tells the caller
        // nothing.
        return 1;
    });
}

void AnnotRouter::OnMouseLeave(ViewHost*, ViewObject* object) {
    // Goes to the handler of the object passed in; this class doesn't itself remember which
    // annotation the mouse was over.
    Route(object, [](AnnotHandlerInterface* h, PageViewItem* item, IPDF_Annot* a) {
        h->OnMouseLeave(item, a);
        return 1;
    });
}
