// SignatureStyleDialog: the look of a visible signature and what it shows (name, date, reason,
// location, labels), with a preview that follows every change. OK hands the style back;
// Cancel leaves the caller's style as it was.
#pragma once

#include "security/look/RedactionUiDialog.h"
#include "security/signatures/SignatureAppearance.h"

class CheckBox;
class ComboBox;
class SignaturePreview;

class SignatureStyleDialog : public RedactionUiDialog {
    Q_OBJECT
public:
    // hasId and text feed the preview as the sign dialog's own preview is fed.
    SignatureStyleDialog(const SignatureStyle& style, bool hasId, const SignatureAppearanceText& text, QWidget* parent);

    // The style the controls show.
    SignatureStyle Style() const;

    ComboBox* LookCombo() const { return look_; }
    CheckBox* Box(int index) const { return boxes_[index]; }
    SignaturePreview* Preview() const { return preview_; }

    static constexpr int kBoxCount = 5;

private:
    void UpdatePreview();

    bool hasId_;
    SignatureAppearanceText text_;
    ComboBox* look_;
    CheckBox* boxes_[kBoxCount];
    SignaturePreview* preview_;
};
