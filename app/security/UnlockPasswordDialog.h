// UnlockPasswordDialog: the one prompt through which the program asks for a PDF password.
// For a file's open password it names the file and tests each typed password on a
// throw-away engine document, showing "Incorrect password" until one opens it; without a
// file it tests each typed password with the check its caller gives, or, given none, only
// collects the text for its caller to check.
#pragma once

#include <QByteArray>

#include <optional>
#include <utility>

#include "security/UnlockPromptLoop.h"
#include "ui/kit/SkinnedDialog.h"

class PushButton;
class PasswordField;
class QLabel;

class UnlockPasswordDialog : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 323;

    explicit UnlockPasswordDialog(QWidget* parent = nullptr);
    ~UnlockPasswordDialog() override;

    // The file Unlock tests against and the name the message gives it; a message that is not
    // empty replaces the default one.
    void SetPromptInfo(const QString& path, const QString& fileName, const QString& message = QString());
    // Asks for the permission password: the default message says so.
    void SetPermissionPrompt(bool on);
    // Without a file, Unlock accepts only a password (UTF-8) that the check calls right and
    // shows "Incorrect password" for any other.
    void SetPasswordCheck(PasswordCheck check) { check_ = std::move(check); }

    // The typed password in UTF-8 after Unlock; the dialog keeps no copy.
    QByteArray TakePassword();
    // Shows the prompt: the password in UTF-8 after Unlock, nothing after Cancel.
    std::optional<QByteArray> Ask();

    QString Message() const;
    bool IsShowingError() const;
    PasswordField* Field() const { return field_; }
    QLabel* ErrorBox() const { return error_; }
    PushButton* UnlockButton() const { return unlock_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnUnlock();
    void SetErrorShown(bool shown);
    void RefreshMessage();

    QString path_;
    QString fileName_;
    QString message_;
    bool permissionPrompt_ = false;
    PasswordCheck check_;
    QByteArray entered_;
    QLabel* messageLabel_;
    PasswordField* field_;
    QLabel* error_;
    PushButton* unlock_;
    PushButton* cancel_;
};
