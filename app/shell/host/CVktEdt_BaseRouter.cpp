/*
 * Passes events on a page object to the handler the host has registered under the object's type
 * name, and finds the object at a point by asking two of those handlers in turn. The event methods
 * look the handler up afresh through FamilyOf for each event, so nothing is remembered between a
 * press and its release. The host must be set before use, as it is called without a check.
 */
#include "shell/host/CVktEdt_BaseRouter.h"

#include "shell/host/iVktEdt_AppHost.h"

// Null for no object, an object without a type name or a type without a handler. This router is
// also answered as null, since forwarding to itself would recurse without end.
iVktEdt_ObjectHandler* CVktEdt_BaseRouter::FamilyOf(iVktEdt_ViewObject* object) {
    if (!object || !object->GetTypeName())
        return nullptr;
    iVktEdt_ObjectHandler* family = host_->GetObjectHandler(object->GetTypeName());
    return family == this ? nullptr : family;
}

// Annotations are asked first, so where one lies over a text link the annotation is found. The
// links are tried when there is no annotation handler or it finds nothing; null means neither had
// an object there.
iVktEdt_ViewObject* CVktEdt_BaseRouter::ObjectAtPoint(iVktEdt_PageItem* item, float x, float y) {
    if (iVktEdt_ObjectHandler* annotations = host_->GetObjectHandler("Annot")) {
        if (iVktEdt_ViewObject* found = annotations->ObjectAtPoint(item, x, y))
            return found;
    }
    iVktEdt_ObjectHandler* links = host_->GetObjectHandler("TextLink");
    return links ? links->ObjectAtPoint(item, x, y) : nullptr;
}

// As in the other mouse methods, the arguments go on unchanged and the handler's own answer comes
// back. The result is 0 when there is no handler, which a caller cannot tell from a handler that
// answered 0.
int CVktEdt_BaseRouter::OnLButtonDown(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                      IntPoint point) {
    iVktEdt_ObjectHandler* family = FamilyOf(object);
    return family ? family->OnLButtonDown(view, object, flags, point) : 0;
}

int CVktEdt_BaseRouter::OnLButtonUp(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                    IntPoint point) {
    iVktEdt_ObjectHandler* family = FamilyOf(object);
    return family ? family->OnLButtonUp(view, object, flags, point) : 0;
}

int CVktEdt_BaseRouter::OnLButtonDblClk(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                        IntPoint point) {
    iVktEdt_ObjectHandler* family = FamilyOf(object);
    return family ? family->OnLButtonDblClk(view, object, flags, point) : 0;
}

int CVktEdt_BaseRouter::OnMouseMove(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                    IntPoint point) {
    iVktEdt_ObjectHandler* family = FamilyOf(object);
    return family ? family->OnMouseMove(view, object, flags, point) : 0;
}

int CVktEdt_BaseRouter::OnRButtonDown(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                      IntPoint point) {
    iVktEdt_ObjectHandler* family = FamilyOf(object);
    return family ? family->OnRButtonDown(view, object, flags, point) : 0;
}

int CVktEdt_BaseRouter::OnRButtonUp(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                    IntPoint point) {
    iVktEdt_ObjectHandler* family = FamilyOf(object);
    return family ? family->OnRButtonUp(view, object, flags, point) : 0;
}

int CVktEdt_BaseRouter::OnEvent8(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                 IntPoint point) {
    iVktEdt_ObjectHandler* family = FamilyOf(object);
    return family ? family->OnEvent8(view, object, flags, point) : 0;
}

int CVktEdt_BaseRouter::OnMouseWheel(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                     int16_t delta, IntPoint point) {
    iVktEdt_ObjectHandler* family = FamilyOf(object);
    return family ? family->OnMouseWheel(view, object, flags, delta, point) : 0;
}

// This event and the next have no answer, so without a handler they are dropped silently.
void CVktEdt_BaseRouter::OnEvent10(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object) {
    if (iVktEdt_ObjectHandler* family = FamilyOf(object))
        family->OnEvent10(view, object);
}

void CVktEdt_BaseRouter::OnEvent11(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object) {
    if (iVktEdt_ObjectHandler* family = FamilyOf(object))
        family->OnEvent11(view, object);
}
