// OpenPdfErrorDialog: tells the user that a file cannot be opened, and why when known,
// in the program's message box with OK alone.
#pragma once

#include "dialogs/PromptDialog.h"

class OpenPdfErrorDialog : public PromptDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 489;

    explicit OpenPdfErrorDialog(QWidget* parent = nullptr);
    // Names the file in the window's caption.
    void SetFileName(const QString& fileName);
    QString Text() const { return Message(); }
    // OK, the close box and Esc all end it.
    int DoModal();
};
