#include "pages/NewBlankDocument.h"

#include "IPDF_Document.h"
#include "base/host/iVktEdt_AppHost.h"
#include "base/host/iVktEdt_Document.h"
#include "pages/CBlankPageSettingDlg.h"

iVktEdt_Document* NewBlankDocumentWithDialog(iVktEdt_AppHost& host, QWidget* parent) {
    CBlankPageSettingDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    iVktEdt_Document* document =
        host.CreateBlankDocument(dialog.Width(), dialog.Height(), dialog.PageCount(), nullptr);
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    if (engine && !dialog.Title().isEmpty())
        engine->SetTitle(dialog.Title().toUtf8().constData());
    return document;
}
