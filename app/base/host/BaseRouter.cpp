/*
 * Turns hit tests and pointer events into calls on other handlers, which are looked up in the host
 * by name on each call and not kept between calls. ObjectAtPoint yields an object; when an event
 * arrives with an object, FamilyOf maps its type name to a handler and ForwardCall invokes the
 * matching operation there. An event that finds no handler answers 0.
 */
#include "base/host/BaseRouter.h"

#include "base/host/ForwardCall.h"
#include "base/host/AppHost.h"

// An object typed "Base" would resolve to this router, and forwarding to itself would recurse
// without end, so that case gives null, as a missing object or type name does.
ObjectHandler* BaseRouter::FamilyOf(ViewObject* object) {
    if (!object || !object->GetTypeName())
        return nullptr;
    ObjectHandler* family = host_->GetObjectHandler(object->GetTypeName());
    return family == this ? nullptr : family;
}

// Where an annotation overlaps a text link, the annotation wins: links are asked only when the
// "Annot" handler is absent or finds nothing.
ViewObject* BaseRouter::ObjectAtPoint(PageItemInterface* item, float x, float y) {
    if (ObjectHandler* annotations = host_->GetObjectHandler("Annot")) {
        if (ViewObject* found = annotations->ObjectAtPoint(item, x, y))
            return found;
    }
    ObjectHandler* links = host_->GetObjectHandler("TextLink");
    return links ? links->ObjectAtPoint(item, x, y) : nullptr;
}

int BaseRouter::OnLButtonDown(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FamilyOf(object), &ObjectHandler::OnLButtonDown, view, object, flags, point);
}

int BaseRouter::OnLButtonUp(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FamilyOf(object), &ObjectHandler::OnLButtonUp, view, object, flags, point);
}

int BaseRouter::OnLButtonDblClk(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FamilyOf(object), &ObjectHandler::OnLButtonDblClk, view, object, flags, point);
}

int BaseRouter::OnMouseMove(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FamilyOf(object), &ObjectHandler::OnMouseMove, view, object, flags, point);
}

int BaseRouter::OnRButtonDown(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FamilyOf(object), &ObjectHandler::OnRButtonDown, view, object, flags, point);
}

int BaseRouter::OnRButtonUp(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FamilyOf(object), &ObjectHandler::OnRButtonUp, view, object, flags, point);
}

int BaseRouter::OnExtraEvent(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) {
    return ForwardCall(FamilyOf(object), &ObjectHandler::OnExtraEvent, view, object, flags, point);
}

// The delta sits between flags and point, matching the parameter order of the operation it is
// forwarded to.
int BaseRouter::OnMouseWheel(ViewHost* view, ViewObject* object, uint32_t flags, int16_t delta, IntPoint point) {
    return ForwardCall(FamilyOf(object), &ObjectHandler::OnMouseWheel, view, object, flags, delta, point);
}

void BaseRouter::OnMouseEnter(ViewHost* view, ViewObject* object) {
    ForwardCall(FamilyOf(object), &ObjectHandler::OnMouseEnter, view, object);
}

void BaseRouter::OnMouseLeave(ViewHost* view, ViewObject* object) {
    ForwardCall(FamilyOf(object), &ObjectHandler::OnMouseLeave, view, object);
}
