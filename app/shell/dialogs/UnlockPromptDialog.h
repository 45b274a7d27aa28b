// The prompt for the password of a protected file. The typed text is never shown and is
// cleared from the dialog as soon as it has been taken.
#pragma once

#include <QDialog>

#include "shell/document/DocumentServices.h"

class QLineEdit;

class UnlockPromptDialog : public QDialog {
    Q_OBJECT
public:
    UnlockPromptDialog(const QString& fullPath, const QString& fileName, QWidget* parent = nullptr);
    // Runs the prompt; how it ended and, after OK, the password in UTF-8.
    PasswordAnswer Ask();

    QLineEdit* PasswordEdit() const { return edit_; }

private:
    QLineEdit* edit_ = nullptr;
};
