#include "annotations/FreeTextDocumentWatch.h"

#include "annotations/FreeTextTool.h"
#include "base/host/AppHost.h"

namespace {

// The current tool when it is a text tool working on a box of the document.
FreeTextTool* EditingIn(AppHost& host, DocumentInterface* document) {
    auto* tool = dynamic_cast<FreeTextTool*>(host.GetCurrentTool());
    return tool && document && tool->EditedDocument() == document ? tool : nullptr;
}

}  // namespace

void FreeTextDocumentWatch::OnDocumentClosing(DocumentInterface* document) {
    if (FreeTextTool* tool = EditingIn(host_, document))
        tool->AbandonEdit();
}

void FreeTextDocumentWatch::OnBeforeSave(DocumentInterface* document) {
    if (FreeTextTool* tool = EditingIn(host_, document))
        tool->FinishEdit();
}
