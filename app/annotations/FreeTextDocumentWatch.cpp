#include "annotations/FreeTextDocumentWatch.h"

#include "annotations/CVktEdt_FreeTextTool.h"
#include "base/host/iVktEdt_AppHost.h"

namespace {

// The current tool when it is a text tool working on a box of the document.
CVktEdt_FreeTextTool* EditingIn(iVktEdt_AppHost& host, iVktEdt_Document* document) {
    auto* tool = dynamic_cast<CVktEdt_FreeTextTool*>(host.GetCurrentTool());
    return tool && document && tool->EditedDocument() == document ? tool : nullptr;
}

}  // namespace

void FreeTextDocumentWatch::OnDocumentClosing(iVktEdt_Document* document) {
    if (CVktEdt_FreeTextTool* tool = EditingIn(host_, document))
        tool->AbandonEdit();
}

void FreeTextDocumentWatch::OnBeforeSave(iVktEdt_Document* document) {
    if (CVktEdt_FreeTextTool* tool = EditingIn(host_, document))
        tool->FinishEdit();
}
