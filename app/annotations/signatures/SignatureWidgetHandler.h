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
    int OnLButtonDown(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    int OnLButtonUp(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    int OnLButtonDblClk(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    int OnMouseMove(PageViewItem* pageItem, IPDF_Annot* annotation, uint32_t flags, IntPoint point) override;
    void DrawOnPage(PageViewItem* pageItem, IPDF_Annot* annotation, QPainter* painter) override;

private:
    bool ToolAllows();
    void ShowDetails(PageViewItem* item, IPDF_Annot* widget, bool properties);

    AppHost& host_;
};
