// The small questions around the password features: confirming a change of security, its
// removal, and the hint that new security waits for the next save ("Save" saves at once).
// Each answers QDialog::Accepted for its first button, Rejected for the second, Esc or the
// close box.
#pragma once

#include "ui/kit/CVktEdt_SkinnedDialog.h"

class CVktEdt_PushButton;
class QLabel;

// A caption band, a message and two buttons, the first the default.
class SecurityPromptDlg : public CVktEdt_SkinnedDialog {
    Q_OBJECT
public:
    QString Message() const;
    CVktEdt_PushButton* FirstButton() const { return first_; }
    CVktEdt_PushButton* SecondButton() const { return second_; }

protected:
    SecurityPromptDlg(int dialogId, const QString& title, const QString& message, const QString& first,
                      const QString& second, QWidget* parent);
    void SetMessage(const QString& message);
    QLabel* MessageLabel() const { return message_; }
    void showEvent(QShowEvent* event) override;

private:
    int dialogId_;
    QLabel* message_;
    CVktEdt_PushButton* first_;
    CVktEdt_PushButton* second_;
};

class CChangeSecurityPromptDlg : public SecurityPromptDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 569;
    explicit CChangeSecurityPromptDlg(QWidget* parent = nullptr);
};

class CRemovePasswordPromptDlg : public SecurityPromptDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 623;
    explicit CRemovePasswordPromptDlg(QWidget* parent = nullptr);
};

class CPasswordSaveHintDlg : public SecurityPromptDlg {
    Q_OBJECT
public:
    static constexpr int kDialogId = 389;
    explicit CPasswordSaveHintDlg(QWidget* parent = nullptr);
    // Replaces the headline.
    void SetHeadline(const QString& headline);
    QString Headline() const;

private:
    QLabel* headline_;
};
