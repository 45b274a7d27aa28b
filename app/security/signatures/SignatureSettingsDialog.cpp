/*
 * Shows three signing switches as check boxes and stores them when OK is clicked. The constructor
 * fills the boxes from a fresh Load, and Keep reads them back and saves. Nothing is written before
 * Keep runs, so Cancel only has to reject.
 */
#include "security/signatures/SignatureSettingsDialog.h"

#include "security/signatures/DialogRows.h"
#include "security/signatures/SignatureSettings.h"
#include "security/signatures/SignatureTexts.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace signature_texts;

constexpr int kWidth = 460;
constexpr int kHeight = 190;

}  // namespace

SignatureSettingsDialog::SignatureSettingsDialog(QWidget* parent)
    : RedactionUiDialog(SignatureText(kSettingsTitle), QSize(kWidth, kHeight), parent) {
    const SignatureSettings settings = SignatureSettings::Load();
    int top = BodyTop();
    // Captures top by reference and moves it down a row each time, so the order of the calls is
    // the order on screen.
    auto addBox = [&](unsigned text, bool checked) {
        auto* box = new CheckBox(SignatureText(text), this);
        box->setGeometry(BodyLeft(), top, BodyWidth(), kDialogRowHeight);
        box->SetCheck(checked ? 1 : 0);
        top += kDialogRowHeight + kDialogRowGap;
        return box;
    };
    verifyOnOpen_ = addBox(kVerifyOnOpenSetting, settings.verifyOnOpen);
    instantSign_ = addBox(kInstantSignSetting, settings.instantSign);
    saveCopy_ = addBox(kSaveCopySetting, settings.saveCopy);
    auto* ok = new PushButton(SignatureText(kOk), this);
    ok->SetLook(PushButton::Look::kPrimary);
    auto* cancel = new PushButton(SignatureText(kCancel), this);
    const int buttonsTop = height() - kFrameWidth - kDialogButtonHeight - 16;
    cancel->setGeometry(width() - kMargin - kDialogButtonWidth, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    // OK is placed from Cancel's x, so Cancel must get its geometry first.
    ok->setGeometry(cancel->x() - kDialogButtonWidth - 10, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    connect(ok, &QAbstractButton::clicked, this, [this] {
        // Storing before accept means the new settings are in place when the dialog closes.
        Keep();
        accept();
    });
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void SignatureSettingsDialog::Keep() {
    // Loads again because Save writes every field: the last ID, style, reason and location must
    // survive a change of the switches.
    SignatureSettings settings = SignatureSettings::Load();
    settings.verifyOnOpen = verifyOnOpen_->GetCheck() != 0;
    settings.instantSign = instantSign_->GetCheck() != 0;
    settings.saveCopy = saveCopy_->GetCheck() != 0;
    settings.Save();
}
