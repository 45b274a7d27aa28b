// SignatureWidgetHandler: the signature fields on the pages. A field that holds no signature
// yet is framed and tagged "SIGN"; a click on a signed one opens its validation, a double
// click its properties, and a click on an unsigned one opens the sign dialog for that field.
// It acts only while the hand, the text selection or no tool is current.
#pragma once

#include "base/host/AnnotHandlerInterface.h"
#include "base/host/AnnotMarkPainter.h"

class AppHost;
class PageViewItem;
struct DocumentSignature;

class SignatureWidgetHandler final : public AnnotHandlerInterface, public AnnotMarkPainter {
public:
    explicit SignatureWidgetHandler(AppHost& host) : host_(host) {}

    // Whether the field of the widget on the item's page holds a signature.
    static bool IsSigned(PageViewItem* item, IPDF_Annot* widget);

    int GetId() override;
    bool Accepts(IPDF_Annot* annotation) override;
    int OnLButtonDown(void* pageItem, IPDF_Annot* annotation, intptr_t flags, intptr_t point) override;
    int OnLButtonUp(void* pageItem, IPDF_Annot* annotation, intptr_t flags, intptr_t point) override;
    int OnLButtonDblClk(void* pageItem, IPDF_Annot* annotation, intptr_t flags, intptr_t point) override;
    int OnMouseMove(void* pageItem, IPDF_Annot* annotation, intptr_t flags, intptr_t point) override;
    int OnMouseWheel(void*, IPDF_Annot*, intptr_t, intptr_t, intptr_t) override { return 0; }
    int OnRButtonDown(void*, IPDF_Annot*, intptr_t, intptr_t) override { return 0; }
    int OnRButtonUp(void*, IPDF_Annot*, intptr_t, intptr_t) override { return 0; }
    int OnExtraEvent(void*, IPDF_Annot*, intptr_t, intptr_t) override { return 0; }
    void DrawDragFeedback(ViewHost*, IPDF_Annot*, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) override {}
    void ApplyDrag(ViewHost*, IPDF_Annot*, intptr_t, intptr_t, intptr_t) override {}
    void InvalidateDragArea(ViewHost*, IPDF_Annot*, intptr_t, intptr_t, intptr_t) override {}
    void DrawOnPage(void* pageItem, IPDF_Annot* annotation, QPainter* painter) override;

private:
    bool ToolAllows();
    void ShowDetails(PageViewItem* item, IPDF_Annot* widget, bool properties);

    AppHost& host_;
};
