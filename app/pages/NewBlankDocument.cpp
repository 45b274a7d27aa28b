/*
 * Runs the settings dialog and, once it is accepted, has the host create the document from its
 * values; a title is set only when one was typed and the new document has an engine document
 * behind it.
 */
#include "pages/NewBlankDocument.h"

#include "IPDF_Document.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "pages/BlankPageSettingsDialog.h"

DocumentInterface* NewBlankDocumentWithDialog(AppHost& host, QWidget* parent) {
    BlankPageSettingsDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    DocumentInterface* document =
        host.CreateBlankDocument(dialog.Width(), dialog.Height(), dialog.PageCount(), nullptr);
    IPDF_Document* engine = document ? document->GetPDFDocument() : nullptr;
    if (engine && !dialog.Title().isEmpty())
        engine->SetTitle(dialog.Title().toUtf8().constData());
    return document;
}
