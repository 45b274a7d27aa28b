// DigitalSignatureDialog: signs or certifies the saved document with one of the user's digital IDs.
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
#include "security/look/RedactionUiDialog.h"
#include "security/signatures/DocumentSigning.h"
#include "security/signatures/SignatureAppearance.h"

class CheckBox;
class ComboBox;
class SkinnedEdit;
class PushButton;
class PasswordField;
class QLabel;
class SignaturePreview;

class DigitalSignatureDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    // CertifyHidden: a certifying signature whose field shows nothing.
    enum class Mode { Sign, Certify, CertifyHidden };

    // request: the source, its open password, the page and the field's rectangle.
    DigitalSignatureDialog(Mode mode, SignatureRequest request, QWidget* parent);

    // The signed file, after the dialog was accepted; the source when it was replaced.
    const QString& OutputPath() const { return request_.outputPath; }
    Mode SigningMode() const { return mode_; }
    // What is to be signed: the source, the page and the field's rectangle.
    const SignatureRequest& Request() const { return request_; }

    const SignatureStyle& Style() const { return style_; }
    SignaturePreview* Preview() const { return preview_; }
    ComboBox* IdCombo() const { return idCombo_; }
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
    ComboBox* idCombo_;
    QLabel* issuer_;
    SkinnedEdit* location_;
    ComboBox* reason_;
    CheckBox* lock_ = nullptr;
    ComboBox* permission_ = nullptr;
    ComboBox* look_ = nullptr;
    SignaturePreview* preview_ = nullptr;
    PasswordField* passphrase_;
    QLabel* problem_;
    PushButton* sign_;
};
