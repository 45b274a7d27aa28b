#include "pages/CropPagesCommand.h"

#include "base/host/iVktEdt_Document.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "dialogs/CVktEdt_PromptDlg.h"
#include "pages/CCropPageDlg.h"
#include "pages/PageCropping.h"
#include "view/CVktEdt_PDFView.h"
#include "view/PermissionGate.h"

void RunCropPagesCommand(CVktEdt_PDFView& view, QWidget* parent) {
    iVktEdt_Document* document = view.Document();
    if (!document || document->GetPageCount() < 1 || !EnsureDocumentRight(document, DocumentRight::Modify, parent))
        return;
    CCropPageDlg dialog(*document, view.CurrentPage(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.SplitDone()) {
        CVktEdt_PromptDlg::ShowNotice(QString(), LoadLangString(strings::kSplitDone), parent);
        if (dialog.PageToShow() >= 0 && dialog.PageToShow() < document->GetPageCount())
            view.GoToPage(dialog.PageToShow(), 1);
        return;
    }
    // The dialog checked the pages and margins; what it accepted crops.
    CropPages(*document, dialog.Pages(), dialog.Margins());
}
