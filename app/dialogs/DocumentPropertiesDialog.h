// DocumentPropertiesDialog: the document properties, a caption-less modal dialog with a painted
// two-part switch ("Description", "Security") over the page it shows. Left and Right (or
// Ctrl+Tab) move between the pages, Esc and the close box close it. On a screen smaller than
// the dialog the pages scroll under the switch.
#pragma once

#include <QDialog>
#include <QRect>

#include "dialogs/DialogLook.h"

class DocumentInfoDialog;
class DocumentSecurityDialog;
class IPDF_Document;
class ScreenFitScroller;

class DocumentPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 413;
    static constexpr int kDescriptionTab = 0;
    static constexpr int kSecurityTab = 1;
    // How the dialog ends when the Security page asks to change the security.
    static constexpr int kChangeSecurity = 3;
    // The height the dialog has on a screen tall enough.
    static constexpr int kHeightAtFullSize = 620;

    // The engine document may be null: the pages then stay empty.
    DocumentPropertiesDialog(IPDF_Document* document, const QString& path, int currentPage, QWidget* parent = nullptr);

    void SelectTab(int tab);
    int SelectedTab() const { return selectedTab_; }
    int HotTab() const { return hotTab_; }

    QRect SwitchRect() const;
    QRect CloseBox() const;
    QRect PageArea() const;
    DocumentInfoDialog* InfoPage() const { return info_; }
    DocumentSecurityDialog* SecurityPage() const { return security_; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int TabAt(QPoint at) const;

    DocumentInfoDialog* info_ = nullptr;
    DocumentSecurityDialog* security_ = nullptr;
    int selectedTab_ = kDescriptionTab;
    int hotTab_ = -1;
    CloseBoxTracker closeBox_;
    ScreenFitScroller* fit_;
};
