// EncryptWithPasswordDialog: the drop-down under the tool pane's "Password" button: Document
// Open, Permission and Security Properties, each with a line that says what it does. Run
// answers the id of the entry clicked, or 0 when the menu closed without a choice.
#pragma once

#include <QDialog>
#include <QPoint>

class QPushButton;

class EncryptWithPasswordDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 561;
    static constexpr int kDocumentOpenEntry = 1616;
    static constexpr int kPermissionEntry = 1617;
    static constexpr int kSecurityPropertiesEntry = 1618;

    explicit EncryptWithPasswordDialog(QWidget* owner);

    // The menu's top edge lies at the anchor's y, centred on its x (global coordinates).
    void SetAnchor(QPoint anchor) { anchor_ = anchor; }
    int Run();
    QPushButton* Entry(int id) const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPoint anchor_;
    QPushButton* entries_[3];
    QWidget* owner_;
};
