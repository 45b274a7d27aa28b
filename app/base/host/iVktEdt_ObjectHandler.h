// The objects under the pointer and the handlers of their families.
//
// The view, tools and modules that implement these add their own operations; the ones
// below are those the host and its "Base" router call.
//
// A view object names its family ("Annot", "TextLink"...); the handler of that family,
// registered with the host, answers what lies under a point and takes the pointer events.
// The event values are the page view's own (key flags and point, plus the wheel delta) and
// are passed on unchanged.
#pragma once

#include <cstdint>

#include "pdsdk_types.h"

class IPDF_Page;
class iVktEdt_ViewHost;

// A page as the view shows it.
class iVktEdt_PageItem {
public:
    virtual IPDF_Page* GetPage() = 0;
    virtual ~iVktEdt_PageItem() = default;
};

class iVktEdt_ViewObject {
public:
    // The family name, such as "Annot" or "TextLink".
    virtual const char* GetTypeName() = 0;
    // The engine object: an annotation's IPDF_Annot, or what identifies another object.
    virtual void* GetEngineObject() = 0;
    // The page the object lies on; null allowed.
    virtual iVktEdt_PageItem* GetPageItem() = 0;
    virtual ~iVktEdt_ViewObject() = default;
};

class iVktEdt_ObjectHandler {
public:
    virtual const char* GetFamilyName() = 0;
    virtual iVktEdt_ViewObject* ObjectAtPoint(iVktEdt_PageItem* item, float x, float y) = 0;
    virtual int OnLButtonDown(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnLButtonUp(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnLButtonDblClk(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnMouseMove(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnRButtonDown(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnRButtonUp(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnExtraEvent(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnMouseWheel(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, int16_t delta,
                             IntPoint point) = 0;
    // The pointer came onto the object, and left it again.
    virtual void OnMouseEnter(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object) = 0;
    virtual void OnMouseLeave(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object) = 0;
    virtual ~iVktEdt_ObjectHandler() = default;
};
