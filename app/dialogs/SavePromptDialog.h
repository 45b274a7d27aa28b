// SavePromptDialog: asks whether to save a changed document before its window closes,
// in the program's message box with Save, No and Cancel. DoModal answers 1 for Save, 7 for
// No and 2 for Cancel, the close box or Esc.
#pragma once

#include "dialogs/PromptDialog.h"

class SavePromptDialog : public PromptDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 573;

    explicit SavePromptDialog(const QString& fileName, QWidget* parent = nullptr);
    int DoModal();

    // The question as the dialog shows it.
    QString Text() const { return Message(); }
    QPushButton* SaveButton() const { return OkButton(); }
    QPushButton* NoButton() const { return no_; }

private:
    QPushButton* no_ = nullptr;
};
