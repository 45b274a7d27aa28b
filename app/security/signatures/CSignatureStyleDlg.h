// CSignatureStyleDlg: the look of a visible signature and what it shows (name, date, reason,
// location, labels), with a preview that follows every change. OK hands the style back;
// Cancel leaves the caller's style as it was.
#pragma once

#include "security/look/CRedactUiDlg.h"
#include "security/signatures/SignatureAppearance.h"

class CVktEdt_CheckBox;
class CVktEdt_ComboBox;
class SignaturePreviewCtrl;

class CSignatureStyleDlg : public CRedactUiDlg {
    Q_OBJECT
public:
    // hasId and text feed the preview as the sign dialog's own preview is fed.
    CSignatureStyleDlg(const SignatureStyle& style, bool hasId, const SignatureAppearanceText& text, QWidget* parent);

    // The style the controls show.
    SignatureStyle Style() const;

    CVktEdt_ComboBox* LookCombo() const { return look_; }
    CVktEdt_CheckBox* Box(int index) const { return boxes_[index]; }
    SignaturePreviewCtrl* Preview() const { return preview_; }

    static constexpr int kBoxCount = 5;

private:
    void UpdatePreview();

    bool hasId_;
    SignatureAppearanceText text_;
    CVktEdt_ComboBox* look_;
    CVktEdt_CheckBox* boxes_[kBoxCount];
    SignaturePreviewCtrl* preview_;
};
