/*
 * Edits a signature's look and its five show flags, keeping the edited state in the controls
 * alone. The constructor fills them from a copy of the caller's style, and Style() reads them back
 * into a new one. UpdatePreview() goes through Style() too, so the preview and the result can't
 * differ. The caller's style is never written to, which leaves a cancel with nothing to undo.
 */
#include "security/signatures/CSignatureStyleDlg.h"

#include <QDateTime>

#include <algorithm>

#include "security/signatures/DialogRows.h"
#include "security/signatures/SignaturePreviewCtrl.h"
#include "security/signatures/SignatureTexts.h"
#include "ui/kit/CVktEdt_CheckBox.h"
#include "ui/kit/CVktEdt_ComboBox.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

using namespace signature_texts;

constexpr int kWidth = 520;
constexpr int kHeight = 420;
constexpr int kLabelWidth = 120;
constexpr int kBoxWidth = 150;
constexpr int kPreviewHeight = 110;
// The position in this list is the number kept in SignatureStyle::look, so a new order would
// change what existing styles mean.
constexpr unsigned kLooks[] = {kLookStandard, kLookSeal, kLookSimple};
// The boxes in the order of the style's flags.
constexpr unsigned kBoxTexts[CSignatureStyleDlg::kBoxCount] = {kShowNameBox, kShowDateBox, kShowReasonBox,
                                                               kShowLocationBox, kShowLabelsBox};

// Ties a box's index to the flag it edits, in the order of kBoxTexts: index 3 is showLocation, as
// kShowLocationBox is. The pointer leads into the style passed in, and index must be from 0 to
// kBoxCount - 1.
bool* FlagOf(SignatureStyle& style, int index) {
    bool* flags[CSignatureStyleDlg::kBoxCount] = {&style.showName, &style.showDate, &style.showReason,
                                                  &style.showLocation, &style.showLabels};
    return flags[index];
}

}  // namespace

CSignatureStyleDlg::CSignatureStyleDlg(const SignatureStyle& style, bool hasId, const SignatureAppearanceText& text,
                                       QWidget* parent)
    : CRedactUiDlg(SignatureText(kStyleTitle), QSize(kWidth, kHeight), parent), hasId_(hasId), text_(text) {
    int top = BodyTop();
    look_ = new CVktEdt_ComboBox(this);
    for (unsigned look : kLooks)
        look_->AddString(SignatureText(look));
    // A look outside the list goes to the nearest entry: 7 selects 2, and -1 selects 0.
    look_->SetCurSel(std::clamp(style.look, 0, static_cast<int>(std::size(kLooks)) - 1));
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kAppearance), look_);
    SignatureStyle shown = style;
    for (int i = 0; i < kBoxCount; ++i) {
        boxes_[i] = new CVktEdt_CheckBox(SignatureText(kBoxTexts[i]), this);
        // Three boxes to a row: box 4 lands in column 1 of row 1, 150 to the right and 36 down.
        // Five boxes fill two rows, hence the fixed step of two rows after the loop.
        boxes_[i]->setGeometry(BodyLeft() + (i % 3) * kBoxWidth, top + (i / 3) * (kDialogRowHeight + kDialogRowGap),
                               kBoxWidth, kDialogRowHeight);
        boxes_[i]->SetCheck(*FlagOf(shown, i) ? 1 : 0);
        connect(boxes_[i], &QAbstractButton::clicked, this, &CSignatureStyleDlg::UpdatePreview);
    }
    top += 2 * (kDialogRowHeight + kDialogRowGap);
    preview_ = new SignaturePreviewCtrl(this);
    preview_->setGeometry(BodyLeft(), top, BodyWidth(), kPreviewHeight);

    auto* ok = new CVktEdt_PushButton(SignatureText(kOk), this);
    auto* cancel = new CVktEdt_PushButton(SignatureText(kCancel), this);
    cancel->SetLook(CVktEdt_PushButton::Look::kSecondary);
    const int buttonsTop = height() - kFrameWidth - kDialogButtonHeight - 16;
    ok->setGeometry(width() - kMargin - kDialogButtonWidth, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    cancel->setGeometry(ok->x() - kDialogButtonWidth - 10, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(look_, &CVktEdt_ComboBox::SelectionChanged, this, &CSignatureStyleDlg::UpdatePreview);
    // Has to come last, since it reads the look and all the boxes and writes to the preview.
    UpdatePreview();
}

SignatureStyle CSignatureStyleDlg::Style() const {
    SignatureStyle style;
    style.look = std::max(look_->GetCurSel(), 0);
    for (int i = 0; i < kBoxCount; ++i)
        *FlagOf(style, i) = boxes_[i]->GetCheck() != 0;
    return style;
}

void CSignatureStyleDlg::UpdatePreview() {
    SignatureAppearanceText text = text_;
    // The time is taken anew at each change; the other texts stay as the caller gave them.
    text.date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    preview_->SetData(hasId_, text, Style());
}
