/*
 * Checks that there is a page and the right to modify, runs the crop and split dialog, and then
 * acts on its result. A split is already done inside the dialog, while a crop is carried out here
 * afterwards.
 */
#include "pages/CropPagesCommand.h"

#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "dialogs/PromptDialog.h"
#include "pages/CropPageDialog.h"
#include "pages/PageCropping.h"
#include "view/PdfView.h"
#include "view/PermissionGate.h"

void RunCropPagesCommand(PdfView& view, QWidget* parent) {
    DocumentInterface* document = view.Document();
    if (!document || document->GetPageCount() < 1 || !EnsureDocumentRight(document, DocumentRight::Modify, parent))
        return;
    CropPageDialog dialog(*document, view.CurrentPage(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.SplitDone()) {
        PromptDialog::ShowNotice(QString(), LoadLangString(strings::kSplitDone), parent);
        // The split may have changed the page count, so the target is checked against a fresh
        // count.
        if (dialog.PageToShow() >= 0 && dialog.PageToShow() < document->GetPageCount())
            view.GoToPage(dialog.PageToShow(), 1);
        return;
    }
    // The dialog checked the pages and margins; what it accepted crops.
    CropPages(*document, dialog.Pages(), dialog.Margins());
}
