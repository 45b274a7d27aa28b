// CDigitalSignDlg: signs or certifies the saved document with one of the user's digital IDs.
// It lists the IDs (New… adds one), takes location, reason, the lock or certification
// permission and, for a visible signature, its look; asks the ID's passphrase (masked, used
// once) and the output file, and signs into that file; the source is never the output.
#pragma once

#include <string>
#include <vector>

#include "platform/crypto/DigitalIdStore.h"
#include "security/look/CRedactUiDlg.h"
#include "security/signatures/DocumentSigning.h"

class CVktEdt_CheckBox;
class CVktEdt_ComboBox;
class CVktEdt_Edit;
class CVktEdt_PushButton;
class PasswordField;
class QLabel;

class CDigitalSignDlg : public CRedactUiDlg {
    Q_OBJECT
public:
    // CertifyHidden: a certifying signature whose field shows nothing.
    enum class Mode { Sign, Certify, CertifyHidden };

    // request: the source, its open password, the page and the field's rectangle.
    CDigitalSignDlg(Mode mode, SignatureRequest request, QWidget* parent);

    // The signed file, after the dialog was accepted.
    const QString& OutputPath() const { return request_.outputPath; }

private:
    void ReloadIds(const std::string& selectThumbprint);
    void ShowIssuer();
    void CreateId();
    void Sign();
    QString ChooseOutput();

    Mode mode_;
    SignatureRequest request_;
    std::vector<platform::crypto::StoredId> ids_;
    CVktEdt_ComboBox* idCombo_;
    QLabel* issuer_;
    CVktEdt_Edit* location_;
    CVktEdt_ComboBox* reason_;
    CVktEdt_CheckBox* lock_ = nullptr;
    CVktEdt_ComboBox* permission_ = nullptr;
    CVktEdt_ComboBox* look_ = nullptr;
    PasswordField* passphrase_;
    QLabel* problem_;
    CVktEdt_PushButton* sign_;
};
