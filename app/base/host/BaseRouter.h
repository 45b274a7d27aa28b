// BaseRouter: the handler of the family "Base". It handles nothing itself: it finds
// what lies under a point by asking the "Annot" family, then "TextLink", and forwards every
// event to the family named by the object's own type name.
#pragma once

#include "base/host/ObjectHandler.h"

class AppHost;

class BaseRouter final : public ObjectHandler {
public:
    explicit BaseRouter(AppHost* host) : host_(host) {}

    const char* GetFamilyName() override { return "Base"; }
    ViewObject* ObjectAtPoint(PageItemInterface* item, float x, float y) override;
    int OnLButtonDown(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnLButtonUp(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnLButtonDblClk(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnMouseMove(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnRButtonDown(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnRButtonUp(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnExtraEvent(ViewHost* view, ViewObject* object, uint32_t flags, IntPoint point) override;
    int OnMouseWheel(ViewHost* view, ViewObject* object, uint32_t flags, int16_t delta, IntPoint point) override;
    void OnMouseEnter(ViewHost* view, ViewObject* object) override;
    void OnMouseLeave(ViewHost* view, ViewObject* object) override;

private:
    // The family handler named by the object's type name; never the router itself.
    ObjectHandler* FamilyOf(ViewObject* object);

    AppHost* host_;
};
