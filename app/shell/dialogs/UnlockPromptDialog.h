// The prompt for the password of a protected file. The typed text is never shown and is
// cleared from the dialog as soon as it has been taken.
#pragma once

#include <QDialog>

#include "shell/document/DocumentServices.h"

class QLabel;
class QLineEdit;

class UnlockPromptDialog : public QDialog {
    Q_OBJECT
public:
    // The prompt says that the file needs a password and, when `wrongBefore`, that the
    // password typed last was wrong.
    UnlockPromptDialog(const QString& fullPath, const QString& fileName, bool wrongBefore,
                       QWidget* parent = nullptr);
    // Runs the prompt; how it ended and, after OK, the password in UTF-8.
    PasswordAnswer Ask();

    QLineEdit* PasswordEdit() const { return edit_; }
    // What the prompt says above the password field.
    QString Explanation() const;
    // The wrong-password message; empty on a first prompt.
    QString Warning() const;

private:
    QLineEdit* edit_ = nullptr;
    QLabel* explanation_ = nullptr;
    QLabel* warning_ = nullptr;
};
