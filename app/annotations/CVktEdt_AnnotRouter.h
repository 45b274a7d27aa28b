// CVktEdt_AnnotRouter: the object handler of the family "Annot". It picks the annotation
// under a point (the top-most one that a handler serves) and hands every pointer event on it
// to the first registered annotation handler that accepts it.
#pragma once

#include "base/host/iVktEdt_ObjectHandler.h"

class IPDF_Annot;
class PageViewItem;
class iVktEdt_AppHost;

// An annotation under the pointer, as the view passes it to the host.
class AnnotViewObject final : public iVktEdt_ViewObject {
public:
    AnnotViewObject(IPDF_Annot* annotation, PageViewItem* item) : annotation_(annotation), item_(item) {}
    const char* GetTypeName() override { return "Annot"; }
    void* GetEngineObject() override { return annotation_; }
    iVktEdt_PageItem* GetPageItem() override;

private:
    IPDF_Annot* annotation_;
    PageViewItem* item_;
};

class CVktEdt_AnnotRouter final : public iVktEdt_ObjectHandler {
public:
    explicit CVktEdt_AnnotRouter(iVktEdt_AppHost& host) : host_(host) {}

    // The top-most annotation at the client point: selected ones by their handler's test
    // (grips included), the others by their own shape; null when none.
    static IPDF_Annot* PickAnnotation(iVktEdt_AppHost& host, PageViewItem* item, IntPoint point);

    const char* GetFamilyName() override { return "Annot"; }
    // x and y are the client point. The object returned lives until the next call.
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
    template <typename Call>
    int Route(iVktEdt_ViewObject* object, Call call);

    iVktEdt_AppHost& host_;
    AnnotViewObject picked_{nullptr, nullptr};
};
