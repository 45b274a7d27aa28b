// CVktEdt_PDFView: the translation workflows the page view starts: a text selection, the
// whole document into a new tab, and the translation pass of a translated copy's tab. The
// translation feature runs them (AppHostCore::GetTranslationWorkflows).
#include "base/host/AppHostCore.h"
#include "document/CNorvantaDoc.h"
#include "view/CVktEdt_PDFView.h"

void CVktEdt_PDFView::TranslateSelection(PageViewItem* item, int mode) {
    if (const auto& translate = host_.GetTranslationWorkflows().translateSelection; translate && item)
        translate(item, mode);
}

void CVktEdt_PDFView::TranslateDocument() {
    if (const auto& translate = host_.GetTranslationWorkflows().translateDocument; translate && document_)
        translate(*this);
}

bool CVktEdt_PDFView::IsTranslationResult() const {
    const auto* document = dynamic_cast<const CNorvantaDoc*>(document_);
    return document && document->OpenKind() != 0;
}

void CVktEdt_PDFView::StartTranslationPass() {
    if (const auto& start = host_.GetTranslationWorkflows().startTranslationPass; start && IsTranslationResult())
        start(*this);
}
