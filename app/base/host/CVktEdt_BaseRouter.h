// CVktEdt_BaseRouter: the handler of the family "Base". It handles nothing itself: it finds
// what lies under a point by asking the "Annot" family, then "TextLink", and forwards every
// event to the family named by the object's own type name.
#pragma once

#include "base/host/iVktEdt_ObjectHandler.h"

class iVktEdt_AppHost;

class CVktEdt_BaseRouter final : public iVktEdt_ObjectHandler {
public:
    explicit CVktEdt_BaseRouter(iVktEdt_AppHost* host) : host_(host) {}

    const char* GetFamilyName() override { return "Base"; }
    iVktEdt_ViewObject* ObjectAtPoint(iVktEdt_PageItem* item, float x, float y) override;
    int OnLButtonDown(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnLButtonUp(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnLButtonDblClk(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnMouseMove(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnRButtonDown(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnRButtonUp(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnExtraEvent(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnMouseWheel(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object, uint32_t flags, int16_t delta,
                     IntPoint point) override;
    void OnMouseEnter(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object) override;
    void OnMouseLeave(iVktEdt_ViewHost* view, iVktEdt_ViewObject* object) override;

private:
    // The family handler named by the object's type name; never the router itself.
    iVktEdt_ObjectHandler* FamilyOf(iVktEdt_ViewObject* object);

    iVktEdt_AppHost* host_;
};
