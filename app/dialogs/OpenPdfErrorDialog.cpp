#include "dialogs/OpenPdfErrorDialog.h"

#include <QPushButton>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"

OpenPdfErrorDialog::OpenPdfErrorDialog(QWidget* parent)
    : PromptDialog(QString(), LoadLangString(strings::kOpenFailed), parent) {
    // The caption is the dialog's own window text, which the language pack may give.
    setWindowTitle(QStringLiteral("Open Error"));
    LocalizeDialog(this, kDialogId);
    CancelButton()->hide();
}

void OpenPdfErrorDialog::SetFileName(const QString& fileName) {
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + fileName);
}

int OpenPdfErrorDialog::DoModal() {
    PromptDialog::DoModal();
    return kAnswerOk;
}
