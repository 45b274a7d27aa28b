/*
 * Shows the dialog modally and, once it is accepted, passes on results that the dialog owns, so
 * the references hold only until this function returns.
 */
#include "translate-compare/compare/CompareCommand.h"

#include "translate-compare/compare/CompareDialog.h"

void OnCompareDocuments(QWidget* parent, const QString& activePath, bool documentModified,
                        const CompareViewOpener& openView) {
    CompareDialog dialog(parent, activePath, documentModified);
    if (dialog.exec() != QDialog::Accepted || !openView)
        return;
    const bool ai = dialog.CompareMode() == CompareDialog::kAi && dialog.AiResult().ok;
    openView(dialog.Outcome(), ai ? &dialog.AiResult() : nullptr);
}
