/*
 * Lays out a status mark, a summary text and two answer buttons. It checks no signatures itself:
 * the summary and the icon come ready from the caller.
 */
#include "security/signatures/SignatureStatusDialog.h"

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "security/signatures/DialogRows.h"
#include "security/signatures/SignatureTexts.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace signature_texts;

constexpr int kWidth = 500;
constexpr int kHeight = 300;
constexpr int kIconSide = 40;
constexpr int kIconGap = 14;
constexpr int kOpenPanelButtonWidth = 170;

}  // namespace

SignatureStatusDialog::SignatureStatusDialog(const QString& summary, StatusIcon icon, QWidget* parent)
    : RedactionUiDialog(LoadLangString(strings::kSignedDocumentTitle), QSize(kWidth, kHeight), parent),
      icon_(new SignatureStatusIcon(icon, this)),
      openPanel_(new PushButton(LoadLangString(strings::kOpenSignaturePanel), this)),
      close_(new PushButton(SignatureText(kClose), this)) {
    icon_->setGeometry(BodyLeft(), BodyTop(), kIconSide, kIconSide);
    // The text starts 40 + 14 = 54 pixels right of the body's left edge, clear of the mark and its
    // gap.
    AddDialogMessage(*this, BodyLeft() + kIconSide + kIconGap, summary);
    AddAnswerButtons(*this, openPanel_, kOpenPanelButtonWidth, close_);
}
