// CDocumentPropertiesDlg: the document properties, a caption-less modal dialog with a painted
// two-part switch ("Description", "Security") over the page it shows. Left and Right (or
// Ctrl+Tab) move between the pages, Esc and the close box close it. Choosing a change of the
// security method closes it with PasswordProtectionRequested set, for the caller to open the
// password protection dialog.
#pragma once

#include <QDialog>
#include <QRect>

#include "shell/dialogs/DialogLook.h"

class CDocInfoDlg;
class CDocSecurityDlg;
class IPDF_Document;
class iVktEdt_Document;

class CDocumentPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 413;
    static constexpr int kDescriptionTab = 0;
    static constexpr int kSecurityTab = 1;

    // The engine document may be null: the pages then stay empty.
    CDocumentPropertiesDlg(IPDF_Document* document, const QString& path, int currentPage, QWidget* parent = nullptr);

    void SelectTab(int tab);
    int SelectedTab() const { return selectedTab_; }
    int HotTab() const { return hotTab_; }
    bool PasswordProtectionRequested() const { return passwordRequested_; }

    QRect SwitchRect() const;
    QRect CloseBox() const;
    QRect PageArea() const;
    CDocInfoDlg* InfoPage() const { return info_; }
    CDocSecurityDlg* SecurityPage() const { return security_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int TabAt(QPoint at) const;
    void OnPasswordProtection();

    CDocInfoDlg* info_ = nullptr;
    CDocSecurityDlg* security_ = nullptr;
    bool hasDocument_ = false;
    int selectedTab_ = kDescriptionTab;
    int hotTab_ = -1;
    bool passwordRequested_ = false;
    CloseBoxTracker closeBox_;
};

// Shows the properties of a document (currentPage: the page whose size is shown; tab: the
// page shown first). Answers true when the user asked to change the document's password
// protection, which the caller then offers.
bool ShowDocumentPropertiesDialog(QWidget* parent, iVktEdt_Document* document, int currentPage,
                                  int tab = CDocumentPropertiesDlg::kDescriptionTab);
