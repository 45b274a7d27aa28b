#include "dialogs/CVktEdt_OpenPdfErrorDlg.h"

#include <QPushButton>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"

CVktEdt_OpenPdfErrorDlg::CVktEdt_OpenPdfErrorDlg(QWidget* parent)
    : CVktEdt_PromptDlg(QString(), LoadLangString(strings::kOpenFailed), parent) {
    // The caption is the dialog's own window text, which the language pack may give.
    setWindowTitle(QStringLiteral("Open Error"));
    LocalizeDialog(this, kDialogId);
    CancelButton()->hide();
}

void CVktEdt_OpenPdfErrorDlg::SetFileName(const QString& fileName) {
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + fileName);
}

int CVktEdt_OpenPdfErrorDlg::DoModal() {
    CVktEdt_PromptDlg::DoModal();
    return kAnswerOk;
}
