// AnnotRouter: the object handler of the family "Annot". It picks the annotation
// under a point (the top-most one that a handler serves) and hands every pointer event on it
// to the first registered annotation handler that accepts it.
#pragma once

#include "base/host/ObjectHandler.h"

class IPDF_Annot;
class PageViewItem;
class AppHost;

// An annotation under the pointer, as the view passes it to the host.
class AnnotViewObject final : public ViewObject {
public:
    AnnotViewObject(IPDF_Annot* annotation, PageViewItem* item) : annotation_(annotation), item_(item) {}
    const char* GetTypeName() override { return "Annot"; }
    void* GetEngineObject() override { return annotation_; }
    PageItemInterface* GetPageItem() override;

private:
    IPDF_Annot* annotation_;
    PageViewItem* item_;
};

class AnnotRouter final : public ObjectHandler {
public:
    explicit AnnotRouter(AppHost& host) : host_(host) {}

    // The top-most annotation at the client point: selected ones by their handler's test
    // (grips included), the others by their own shape; null when none.
    static IPDF_Annot* PickAnnotation(AppHost& host, PageViewItem* item, IntPoint point);

    const char* GetFamilyName() override { return "Annot"; }
    // x and y are the client point. The object returned lives until the next call.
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
    template <typename Call>
    int Route(ViewObject* object, Call call);

    AppHost& host_;
    AnnotViewObject picked_{nullptr, nullptr};
};
