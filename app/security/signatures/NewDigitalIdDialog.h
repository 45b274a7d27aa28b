// NewDigitalIdDialog: makes a self-signed digital ID (RSA-2048) for the holder typed in and
// keeps it in the user's store, encrypted with the passphrase chosen here.
#pragma once

#include <string>

#include "security/look/RedactionUiDialog.h"

class SkinnedEdit;
class PasswordField;
class QLabel;

class NewDigitalIdDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    explicit NewDigitalIdDialog(QWidget* parent);

    // The new ID's thumbprint after the dialog was accepted.
    const std::string& CreatedThumbprint() const { return created_; }

private:
    void Create();

    SkinnedEdit* name_;
    SkinnedEdit* organisation_;
    SkinnedEdit* email_;
    SkinnedEdit* country_;
    SkinnedEdit* validDays_;
    PasswordField* passphrase_;
    PasswordField* confirm_;
    QLabel* problem_;
    std::string created_;
};
