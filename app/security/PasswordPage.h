// What the two pages of the password protection dialog share: a password with its
// confirmation, and below "More Options" the encryption algorithm and "Don't encrypt
// metadata". A page starts collapsed, showing only the two passwords.
#pragma once

#include <QColor>
#include <QWidget>

class CheckBox;
class ComboBox;
class PasswordField;
class QLabel;
class QPushButton;
class QVBoxLayout;

class PasswordPage : public QWidget {
    Q_OBJECT
public:
    // The colour of the dialog's grey texts, the theme's secondary text, which reads on the
    // dialog in either theme.
    static QColor GreyText();
    static constexpr int kAlgorithmListId = 34316;

    // The labels of the password and of its confirmation.
    PasswordPage(const QString& passwordLabel, const QString& confirmLabel, QWidget* parent);

    // Both fields show the password.
    void SetPassword(const QString& password);
    QString Password() const;
    QString Confirmation() const;
    // A password that is not empty and equal, character for character, to its confirmation.
    bool IsValid() const;
    QString ConfirmLabel() const;

    // The selected algorithm's cipher code; SetCipher selects the row of a code, the first
    // row for a code no row has.
    int Cipher() const;
    void SetCipher(int cipher);
    bool DontEncryptMetadata() const;
    void SetDontEncryptMetadata(bool on);

    bool IsExpanded() const;
    void SetExpanded(bool expanded);

    PasswordField* PasswordEdit() const { return password_; }
    PasswordField* ConfirmEdit() const { return confirm_; }
    ComboBox* AlgorithmList() const { return algorithms_; }
    QPushButton* MoreOptions() const { return more_; }

signals:
    // The page grew or shrank: the dialog takes its new size.
    void HeightChanged();

protected:
    // A label of the pages: grey and bold.
    static QLabel* PageLabel(const QString& text, QWidget* parent);
    // Where a page adds its own choices, above the algorithm.
    QVBoxLayout* OptionsLayout() const { return options_; }

private:
    PasswordField* password_;
    PasswordField* confirm_;
    QLabel* confirmLabel_;
    QPushButton* more_;
    QWidget* optionsArea_;
    QVBoxLayout* options_;
    ComboBox* algorithms_;
    CheckBox* metadata_;
};

// OpenPasswordDialog: the "Document Open" page.
class OpenPasswordDialog : public PasswordPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 565;
    explicit OpenPasswordDialog(QWidget* parent);
};
