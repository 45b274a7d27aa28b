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
class ViewHost;

// A page as the view shows it.
class PageItemInterface {
public:
    virtual IPDF_Page* GetPage() = 0;
    virtual ~PageItemInterface() = default;
};

class ViewObject {
public:
    // The family name, such as "Annot" or "TextLink".
    virtual const char* GetTypeName() = 0;
    // The engine object: an annotation's IPDF_Annot, or what identifies another object.
    virtual void* GetEngineObject() = 0;
    // The page the object lies on; null allowed.
    virtual PageItemInterface* GetPageItem() = 0;
    virtual ~ViewObject() = default;
};

class ObjectHandler {
public:
    virtual const char* GetFamilyName() = 0;
    virtual ViewObject* ObjectAtPoint(PageItemInterface* item, float x, float y) = 0;
    virtual int OnLButtonDown(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnLButtonUp(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnLButtonDblClk(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnMouseMove(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnRButtonDown(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnRButtonUp(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnExtraEvent(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) = 0;
    virtual int OnMouseWheel(ViewHost* view, ViewObject* object, uint32_t flags, int16_t delta, IntPoint point) = 0;
    // The pointer came onto the object, and left it again.
    virtual void OnMouseEnter(ViewHost* view, ViewObject* object) = 0;
    virtual void OnMouseLeave(ViewHost* view, ViewObject* object) = 0;
    virtual ~ObjectHandler() = default;
};
