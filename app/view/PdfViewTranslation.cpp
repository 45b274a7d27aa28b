// PdfView: the translation workflows the page view starts: a text selection, the
// whole document into a new tab, and the translation pass of a translated copy's tab. The
// translation feature runs them (AppHostCore::GetTranslationWorkflows).
#include "base/host/AppHostCore.h"
#include "document/PdfDocument.h"
#include "view/PdfView.h"

void PdfView::TranslateSelection(PageViewItem* item, int mode) {
    if (const auto& translate = host_.GetTranslationWorkflows().translateSelection; translate && item)
        translate(item, mode);
}

void PdfView::TranslateDocument() {
    if (const auto& translate = host_.GetTranslationWorkflows().translateDocument; translate && document_)
        translate(*this);
}

bool PdfView::IsTranslationResult() const {
    const auto* document = dynamic_cast<const PdfDocument*>(document_);
    return document && document->OpenKind() != 0;
}

void PdfView::StartTranslationPass() {
    if (const auto& start = host_.GetTranslationWorkflows().startTranslationPass; start && IsTranslationResult())
        start(*this);
}
