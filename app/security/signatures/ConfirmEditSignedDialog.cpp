/*
 * Puts a question that depends on the certification level above two answer buttons; the caller
 * learns the answer from the dialog's result.
 */
#include "security/signatures/ConfirmEditSignedDialog.h"

#include "security/signatures/DialogRows.h"
#include "security/signatures/SignatureResultText.h"
#include "security/signatures/SignatureTexts.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace signature_texts;

constexpr int kWidth = 460;
constexpr int kHeight = 180;
constexpr int kContinueButtonWidth = 140;

}  // namespace

ConfirmEditSignedDialog::ConfirmEditSignedDialog(int certification, QWidget* parent)
    : RedactionUiDialog(SignatureText(kDigitalSignatureTitle), QSize(kWidth, kHeight), parent),
      continue_(new PushButton(SignatureText(kContinueEditing), this)),
      cancel_(new PushButton(SignatureText(kCancel), this)) {
    AddDialogMessage(*this, BodyLeft(), EditSignedDocumentQuestion(certification));
    // Connects both buttons to accept and reject and gives Cancel the focus, so continuing takes a
    // deliberate choice.
    AddAnswerButtons(*this, continue_, kContinueButtonWidth, cancel_);
}
