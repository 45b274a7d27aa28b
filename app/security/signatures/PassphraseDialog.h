// PassphraseDialog: asks, masked, for the passphrase of a digital ID, under a line that says
// what it is for. The passphrase leaves the dialog once, through TakePassphrase.
#pragma once

#include "platform/crypto/SecretText.h"
#include "security/look/RedactionUiDialog.h"

class PasswordField;
class QLabel;

class PassphraseDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    PassphraseDialog(const QString& title, const QString& prompt, const QString& acceptText, QWidget* parent);

    // The passphrase typed; the field is emptied.
    platform::crypto::SecretText TakePassphrase();
    // Shows why the last attempt failed; the dialog stays for another.
    void ShowProblem(const QString& text);

    PasswordField* Field() const { return field_; }
    QString ProblemShown() const;

private:
    PasswordField* field_;
    QLabel* problem_;
};
