/*
 * Finds the annotation under a client point and passes pointer events on it to an annotation
 * handler. ObjectAtPoint picks the annotation and wraps it, with its page item, in picked_; the
 * view hands that object back with an event, and Route looks up the handler and unpacks the two
 * pointers for it. PickAnnotation is static and can also be used without a router.
 */
#include "annotations/CVktEdt_AnnotRouter.h"

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "base/host/iVktEdt_AnnotHandler.h"
#include "base/host/iVktEdt_AppHost.h"
#include "base/host/iVktEdt_Document.h"
#include "view/PageViewItem.h"

// Defined here because converting PageViewItem to its base needs the full class, which the header
// only declares by name.
iVktEdt_PageItem* AnnotViewObject::GetPageItem() { return item_; }

// Walks the page's annotations from the top down and returns the first one hit. A missing page
// item, page or list gives null, while a missing document just means that nothing counts as
// selected.
IPDF_Annot* CVktEdt_AnnotRouter::PickAnnotation(iVktEdt_AppHost& host, PageViewItem* item, IntPoint point) {
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    iVktEdt_Document* document = item ? item->GetDocument() : nullptr;
    if (!list)
        return nullptr;
    const FloatPoint at = item->DeviceToPagePoint(point);
    // Last in the list is drawn last, on top of the others.
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        IPDF_Annot* annotation = list->GetAnnot(i);
        iVktEdt_AnnotHandler* handler = annotation ? host.GetAnnotHandlerById(annotation->GetType()) : nullptr;
        // A handler may take only some annotations of its type (signature fields among widgets).
        if (!handler || !handler->Accepts(annotation))
            continue;
        const bool selected = document && document->IsSelected(annotation);
        // The two tests use different coordinates: the handler's test for a selected annotation
        // takes the client point, the annotation's own test takes the page point.
        if (selected ? handler->HitTestSelected(item, annotation, point) != 0 : annotation->HitTest(at.x, at.y) != 0)
            return annotation;
    }
    return nullptr;
}

// The fractions of the point are cut off, so 12.7 is tested as 12. A page item of another class
// becomes null in the cast and finds nothing. On a miss picked_ keeps its former content; on a hit
// it is overwritten, which changes what an earlier returned pointer shows.
iVktEdt_ViewObject* CVktEdt_AnnotRouter::ObjectAtPoint(iVktEdt_PageItem* item, float x, float y) {
    auto* pageItem = dynamic_cast<PageViewItem*>(item);
    IPDF_Annot* annotation =
        PickAnnotation(host_, pageItem, IntPoint{static_cast<int>(x), static_cast<int>(y)});
    if (!annotation)
        return nullptr;
    picked_ = AnnotViewObject(annotation, pageItem);
    return &picked_;
}

// The shared path of the event methods below. It returns 0 when no handler takes the object,
// otherwise what the call returns. The casts are unchecked: they rely on the object carrying a
// PageViewItem and an annotation, as AnnotViewObject does.
template <typename Call>
int CVktEdt_AnnotRouter::Route(iVktEdt_ViewObject* object, Call call) {
    iVktEdt_AnnotHandler* handler = host_.FindHandlerForAnnot(object);
    if (!handler)
        return 0;
    return call(handler, static_cast<PageViewItem*>(object->GetPageItem()),
                static_cast<IPDF_Annot*>(object->GetEngineObject()));
}

int CVktEdt_AnnotRouter::OnLButtonDown(iVktEdt_ViewHost*, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) {
    return Route(object, [&](iVktEdt_AnnotHandler* h, PageViewItem* item, IPDF_Annot* a) {
        // The handler receives the address of the point as an integer. It points at this method's
        // own parameter, so it is valid only during the call and must not be kept. The other
        // events with a point do the same.
        return h->OnLButtonDown(item, a, flags, reinterpret_cast<intptr_t>(&point));
    });
}

int CVktEdt_AnnotRouter::OnLButtonUp(iVktEdt_ViewHost*, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) {
    return Route(object, [&](iVktEdt_AnnotHandler* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnLButtonUp(item, a, flags, reinterpret_cast<intptr_t>(&point));
    });
}

int CVktEdt_AnnotRouter::OnLButtonDblClk(iVktEdt_ViewHost*, iVktEdt_ViewObject* object, uint32_t flags,
                                         IntPoint point) {
    return Route(object, [&](iVktEdt_AnnotHandler* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnLButtonDblClk(item, a, flags, reinterpret_cast<intptr_t>(&point));
    });
}

int CVktEdt_AnnotRouter::OnMouseMove(iVktEdt_ViewHost*, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) {
    return Route(object, [&](iVktEdt_AnnotHandler* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnMouseMove(item, a, flags, reinterpret_cast<intptr_t>(&point));
    });
}

int CVktEdt_AnnotRouter::OnRButtonDown(iVktEdt_ViewHost*, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) {
    return Route(object, [&](iVktEdt_AnnotHandler* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnRButtonDown(item, a, flags, reinterpret_cast<intptr_t>(&point));
    });
}

int CVktEdt_AnnotRouter::OnRButtonUp(iVktEdt_ViewHost*, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) {
    return Route(object, [&](iVktEdt_AnnotHandler* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnRButtonUp(item, a, flags, reinterpret_cast<intptr_t>(&point));
    });
}

int CVktEdt_AnnotRouter::OnExtraEvent(iVktEdt_ViewHost*, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) {
    return Route(object, [&](iVktEdt_AnnotHandler* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnExtraEvent(item, a, flags, reinterpret_cast<intptr_t>(&point));
    });
}

// Like the button events, with the wheel's delta passed along as a value before the address of the
// point.
int CVktEdt_AnnotRouter::OnMouseWheel(iVktEdt_ViewHost*, iVktEdt_ViewObject* object, uint32_t flags, int16_t delta,
                                      IntPoint point) {
    return Route(object, [&](iVktEdt_AnnotHandler* h, PageViewItem* item, IPDF_Annot* a) {
        return h->OnMouseWheel(item, a, flags, delta, reinterpret_cast<intptr_t>(&point));
    });
}

void CVktEdt_AnnotRouter::OnMouseEnter(iVktEdt_ViewHost*, iVktEdt_ViewObject* object) {
    // Route needs a number from the call, so 1 is returned here and then ignored; the handler's
    // enter and leave calls report nothing.
    Route(object, [](iVktEdt_AnnotHandler* h, PageViewItem* item, IPDF_Annot* a) {
        h->OnMouseEnter(item, a);
        return 1;
    });
}

void CVktEdt_AnnotRouter::OnMouseLeave(iVktEdt_ViewHost*, iVktEdt_ViewObject* object) {
    Route(object, [](iVktEdt_AnnotHandler* h, PageViewItem* item, IPDF_Annot* a) {
        h->OnMouseLeave(item, a);
        return 1;
    });
}
