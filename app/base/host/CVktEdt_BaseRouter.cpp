/*
 * Delegates hit testing and pointer events to handlers held by the host, with the host pointer as
 * its only state. Hit testing uses two fixed family names in order, while event routing uses the
 * type name carried by the object itself, so events can reach families that ObjectAtPoint does not
 * ask. The host must be non-null and outlive the router, since it is used without a check.
 */
#include "base/host/CVktEdt_BaseRouter.h"

#include "base/host/ForwardCall.h"
#include "base/host/iVktEdt_AppHost.h"

// For an object typed "TextLink" this gives the handler registered under that name; ForwardCall
// then calls it, or answers with an empty result when this is null.
iVktEdt_ObjectHandler* CVktEdt_BaseRouter::FamilyOf(iVktEdt_ViewObject* object) {
    if (!object || !object->GetTypeName())
        return nullptr;
    iVktEdt_ObjectHandler* family = host_->GetObjectHandler(object->GetTypeName());
    // Comparing with this stops a "Base" object from sending the event back here endlessly.
    return family == this ? nullptr : family;
}

// The order of the two lookups sets the priority: a hit from "Annot" returns at once, and
// "TextLink" is not consulted.
iVktEdt_ViewObject* CVktEdt_BaseRouter::ObjectAtPoint(iVktEdt_PageItem* item, float x, float y) {
    if (iVktEdt_ObjectHandler* annotations = host_->GetObjectHandler("Annot")) {
        if (iVktEdt_ViewObject* found = annotations->ObjectAtPoint(item, x, y))
            return found;
    }
    iVktEdt_ObjectHandler* links = host_->GetObjectHandler("TextLink");
    return links ? links->ObjectAtPoint(item, x, y) : nullptr;
}

// The member pointer names a virtual operation, so the override of the chosen family runs; its
// result is returned unchanged. The other events work the same way.
int CVktEdt_BaseRouter::OnLButtonDown(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                      IntPoint point) {
    return ForwardCall(FamilyOf(object), &iVktEdt_ObjectHandler::OnLButtonDown, view, object, flags, point);
}

int CVktEdt_BaseRouter::OnLButtonUp(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                    IntPoint point) {
    return ForwardCall(FamilyOf(object), &iVktEdt_ObjectHandler::OnLButtonUp, view, object, flags, point);
}

int CVktEdt_BaseRouter::OnLButtonDblClk(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                        IntPoint point) {
    return ForwardCall(FamilyOf(object), &iVktEdt_ObjectHandler::OnLButtonDblClk, view, object, flags, point);
}

int CVktEdt_BaseRouter::OnMouseMove(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                    IntPoint point) {
    return ForwardCall(FamilyOf(object), &iVktEdt_ObjectHandler::OnMouseMove, view, object, flags, point);
}

int CVktEdt_BaseRouter::OnRButtonDown(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                      IntPoint point) {
    return ForwardCall(FamilyOf(object), &iVktEdt_ObjectHandler::OnRButtonDown, view, object, flags, point);
}

int CVktEdt_BaseRouter::OnRButtonUp(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                    IntPoint point) {
    return ForwardCall(FamilyOf(object), &iVktEdt_ObjectHandler::OnRButtonUp, view, object, flags, point);
}

int CVktEdt_BaseRouter::OnExtraEvent(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                     IntPoint point) {
    return ForwardCall(FamilyOf(object), &iVktEdt_ObjectHandler::OnExtraEvent, view, object, flags, point);
}

int CVktEdt_BaseRouter::OnMouseWheel(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags,
                                     int16_t delta, IntPoint point) {
    return ForwardCall(FamilyOf(object), &iVktEdt_ObjectHandler::OnMouseWheel, view, object, flags, delta, point);
}

// With a void operation ForwardCall simply returns when there is no handler, so entering an
// unrouted object has no effect.
void CVktEdt_BaseRouter::OnMouseEnter(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object) {
    ForwardCall(FamilyOf(object), &iVktEdt_ObjectHandler::OnMouseEnter, view, object);
}

void CVktEdt_BaseRouter::OnMouseLeave(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object) {
    ForwardCall(FamilyOf(object), &iVktEdt_ObjectHandler::OnMouseLeave, view, object);
}
