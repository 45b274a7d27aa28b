// CDigitalSignDlg: signs or certifies the saved document with one of the user's digital IDs.
// It lists the IDs (Info… shows them, New… adds one), takes location, reason, the lock or
// certification permission and, for a visible signature, its style (Edit…) with a live
// preview; asks the ID's passphrase (masked, used once) and signs. With "SaveCopy" on the
// signed document goes to a file the user chooses, never the source; with it off it replaces
// the source through a new file renamed over it. What was used is remembered for the next
// signing.
#pragma once

#include <string>
#include <vector>

#include "platform/crypto/DigitalIdStore.h"
#include "security/look/CRedactUiDlg.h"
#include "security/signatures/DocumentSigning.h"
#include "security/signatures/SignatureAppearance.h"

class CVktEdt_CheckBox;
class CVktEdt_ComboBox;
class CVktEdt_Edit;
class CVktEdt_PushButton;
class PasswordField;
class QLabel;
class SignaturePreviewCtrl;

class CDigitalSignDlg : public CRedactUiDlg {
    Q_OBJECT
public:
    // CertifyHidden: a certifying signature whose field shows nothing.
    enum class Mode { Sign, Certify, CertifyHidden };

    // request: the source, its open password, the page and the field's rectangle.
    CDigitalSignDlg(Mode mode, SignatureRequest request, QWidget* parent);

    // The signed file, after the dialog was accepted; the source when it was replaced.
    const QString& OutputPath() const { return request_.outputPath; }
    Mode SigningMode() const { return mode_; }
    // What is to be signed: the source, the page and the field's rectangle.
    const SignatureRequest& Request() const { return request_; }

    const SignatureStyle& Style() const { return style_; }
    SignaturePreviewCtrl* Preview() const { return preview_; }
    CVktEdt_ComboBox* IdCombo() const { return idCombo_; }
    void EditStyle();
    void ShowIds();

private:
    void ReloadIds(const std::string& selectThumbprint);
    void UpdatePreview();
    void CreateId();
    void Sign();
    QString ChooseOutput();
    SignatureAppearanceText AppearanceText() const;
    std::string SelectedThumbprint() const;

    Mode mode_;
    SignatureRequest request_;
    SignatureStyle style_;
    std::vector<platform::crypto::StoredId> ids_;
    CVktEdt_ComboBox* idCombo_;
    QLabel* issuer_;
    CVktEdt_Edit* location_;
    CVktEdt_ComboBox* reason_;
    CVktEdt_CheckBox* lock_ = nullptr;
    CVktEdt_ComboBox* permission_ = nullptr;
    CVktEdt_ComboBox* look_ = nullptr;
    SignaturePreviewCtrl* preview_ = nullptr;
    PasswordField* passphrase_;
    QLabel* problem_;
    CVktEdt_PushButton* sign_;
};
