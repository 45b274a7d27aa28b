#include "translate-compare/compare/CompareCommand.h"

#include "translate-compare/compare/CCompareDlg.h"

void OnCompareDocuments(QWidget* parent, const QString& activePath, bool documentModified,
                        const CompareViewOpener& openView) {
    CCompareDlg dialog(parent, activePath, documentModified);
    if (dialog.exec() != QDialog::Accepted || !openView)
        return;
    const bool ai = dialog.CompareMode() == CCompareDlg::kAi && dialog.AiResult().ok;
    openView(dialog.Outcome(), ai ? &dialog.AiResult() : nullptr);
}
