// PasswordProtectionDialog: sets a document's open password, its permission password, the
// permissions and the encryption algorithm, on two pages ("Document Open", "Permission")
// under a two-segment strip. It never writes to the document: its opener reads the choice
// after Apply and keeps it as the settings the next save applies.
//
// Before any window shows, a document opened without owner rights must be unlocked with its
// permission password, whichever page the dialog starts on, unless that password guards
// nothing (the document grants every right).
#pragma once

#include <QString>

#include <array>
#include <cstdint>

#include "security/PermissionModel.h"
#include "ui/kit/SkinnedDialog.h"

class OpenPasswordDialog;
class PasswordPage;
class PermissionsPasswordDialog;
class PushButton;
class SegmentButton;
class IPDF_Document;
class QLabel;

// What Apply hands back.
struct ProtectionChoice {
    // Set when the password is new, or cleared after the document had one; the password is
    // then written (empty: none).
    bool openPasswordGiven = false;
    bool permissionPasswordGiven = false;
    QString openPassword;
    QString permissionPassword;
    int cipher = 0;  // permission_model::Cipher, never 0 with a password
    int keyLength = 0;
    // What a reader without the permission password may do; nothing is restricted without one.
    uint32_t permissions = permission_model::kAllPermissions;
    bool dontEncryptMetadata = false;
    // The document keeps the open password it had, which nobody typed here: only its
    // permissions and permission password change (256-bit AES keeps its file key).
    bool keepUnknownOpenPassword = false;

    void Wipe();
};

class PasswordProtectionDialog : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 563;
    static constexpr int kOpenTab = 0;
    static constexpr int kPermissionTab = 1;
    // How Run ends.
    enum Outcome { kNotShown = 0, kApplied = 1, kCancelled = 2 };

    explicit PasswordProtectionDialog(bool startOnPermission, QWidget* parent = nullptr);
    ~PasswordProtectionDialog() override;

    // The passwords the document is known by, shown on their pages.
    void SetOpenPassword(const QString& password) { openPassword_ = password; }
    void SetPermissionPassword(const QString& password) { permissionPassword_ = password; }
    // The engine document whose security changes (not owned); its cipher, permissions and
    // metadata choice fill the pages.
    void SetDocument(IPDF_Document* document);

    // The owner check, then the dialog.
    Outcome Run();
    const ProtectionChoice& Choice() const { return choice_; }

    int CurrentTab() const { return currentTab_; }
    void SelectTab(int tab);
    OpenPasswordDialog* OpenPage() const { return openPage_; }
    PermissionsPasswordDialog* PermissionPage() const { return permissionPage_; }
    PushButton* ApplyButton() const { return apply_; }
    // Whether the permission password was checked (or never needed).
    bool IsAuthorised() const { return authorised_; }
    // Whether the document needs an open password that nobody typed.
    bool HasUnknownOpenPassword() const { return unknownOpenPassword_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool PassOwnerCheck();
    void FillPages();
    void OnApply();
    void FitToPage();
    std::array<PasswordPage*, 2> Pages() const;
    // The message when neither page holds a valid password; empty when one does.
    QString Refusal() const;

    IPDF_Document* document_ = nullptr;
    bool startOnPermission_;
    bool authorised_ = false;
    bool unknownOpenPassword_ = false;
    int documentCipher_ = 0;
    int dontEncryptMetadata_ = 0;
    uint32_t permissions_ = permission_model::kAllPermissions;
    QString openPassword_;
    QString permissionPassword_;
    int currentTab_ = -1;
    ProtectionChoice choice_;
    SegmentButton* openTab_;
    SegmentButton* permissionTab_;
    OpenPasswordDialog* openPage_;
    PermissionsPasswordDialog* permissionPage_;
    QLabel* note_;
    PushButton* apply_;
    PushButton* cancel_;
};
