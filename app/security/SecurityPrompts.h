// The small questions around the password features: confirming a change of security, its
// removal, and the hint that new security waits for the next save ("Save" saves at once).
// Each answers QDialog::Accepted for its first button, Rejected for the second, Esc or the
// close box.
#pragma once

#include "ui/kit/SkinnedDialog.h"

class PushButton;
class QLabel;

// A caption band, a message and two buttons, the first the default.
class SecurityPromptDialog : public SkinnedDialog {
    Q_OBJECT
public:
    QString Message() const;
    PushButton* FirstButton() const { return first_; }
    PushButton* SecondButton() const { return second_; }

protected:
    SecurityPromptDialog(int dialogId, const QString& title, const QString& message, const QString& first,
                         const QString& second, QWidget* parent);
    void SetMessage(const QString& message);
    QLabel* MessageLabel() const { return message_; }
    void showEvent(QShowEvent* event) override;

private:
    int dialogId_;
    QLabel* message_;
    PushButton* first_;
    PushButton* second_;
};

class ChangeSecurityPromptDialog : public SecurityPromptDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 569;
    explicit ChangeSecurityPromptDialog(QWidget* parent = nullptr);
};

class RemovePasswordPromptDialog : public SecurityPromptDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 623;
    explicit RemovePasswordPromptDialog(QWidget* parent = nullptr);
};

class PasswordSaveHintDialog : public SecurityPromptDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 389;
    explicit PasswordSaveHintDialog(QWidget* parent = nullptr);
    // Replaces the headline.
    void SetHeadline(const QString& headline);
    QString Headline() const;

private:
    QLabel* headline_;
};
