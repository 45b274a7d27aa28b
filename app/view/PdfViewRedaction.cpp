// PdfView: the redaction commands. The redaction page of the right panel carries them
// out; the page view checks the right to change the document first (asking for the permission
// password when it is missing), makes "Redact" current and shows the page.
#include "base/host/AppHostCore.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/PermissionGate.h"

void PdfView::OnRedactionCommand(int id) {
    if (id == view_commands::kRedactPanel && IsRightPanelShowing(right_panel::kRedaction)) {
        ShowRightPanel(false, right_panel::kRedaction);
        return;
    }
    if (!document_ || !document_->GetPDFDocument())
        return;
    if (!EnsureDocumentRight(document_, DocumentRight::Modify, this))
        return;
    host_.SetCurrentToolByName("Redact", 1);
    ShowRightPanel(true, right_panel::kRedaction);
    if (id == view_commands::kRedactPanel)
        return;
    if (DocumentWindowPanels* container = Container())
        container->RunRightPanelCommand(right_panel::kRedaction, id);
}
