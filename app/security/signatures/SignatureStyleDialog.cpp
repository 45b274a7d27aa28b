/*
 * Lets the user choose a signature's look and what it shows, with a live preview. The constructor
 * sets the controls from the given style; from then on the controls hold the state, and Style
 * builds a new SignatureStyle from them on each call. A click on a box or a new selection runs
 * UpdatePreview, which passes that style to the preview. The dialog stores nothing, so the caller
 * reads Style after OK.
 */
#include "security/signatures/SignatureStyleDialog.h"

#include <QDateTime>

#include <algorithm>

#include "security/signatures/DialogRows.h"
#include "security/signatures/SignaturePreview.h"
#include "security/signatures/SignatureTexts.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace signature_texts;

constexpr int kWidth = 520;
constexpr int kHeight = 420;
constexpr int kLabelWidth = 120;
constexpr int kBoxWidth = 150;
constexpr int kPreviewHeight = 110;
// A text's position here is the number kept in style.look, so the order must match the look
// constants.
constexpr unsigned kLooks[] = {kLookStandard, kLookSeal, kLookSimple};
// The boxes in the order of the style's flags.
constexpr unsigned kBoxTexts[SignatureStyleDialog::kBoxCount] = {kShowNameBox, kShowDateBox, kShowReasonBox,
                                                                 kShowLocationBox, kShowLabelsBox};

// Points into the given style, so the pointer lasts only as long as that style. The order must
// match kBoxTexts, and index must be from 0 to kBoxCount - 1.
bool* FlagOf(SignatureStyle& style, int index) {
    bool* flags[SignatureStyleDialog::kBoxCount] = {&style.showName, &style.showDate, &style.showReason,
                                                    &style.showLocation, &style.showLabels};
    return flags[index];
}

}  // namespace

SignatureStyleDialog::SignatureStyleDialog(const SignatureStyle& style, bool hasId, const SignatureAppearanceText& text,
                                           QWidget* parent)
    : RedactionUiDialog(SignatureText(kStyleTitle), QSize(kWidth, kHeight), parent), hasId_(hasId), text_(text) {
    int top = BodyTop();
    look_ = new ComboBox(this);
    for (unsigned look : kLooks)
        look_->AddString(SignatureText(look));
    // A look outside the list is pulled to the nearest end: 7 selects entry 2, -1 selects entry 0.
    look_->SetCurSel(std::clamp(style.look, 0, static_cast<int>(std::size(kLooks)) - 1));
    top = AddDialogRow(*this, top, kLabelWidth, SignatureText(kAppearance), look_);
    // FlagOf needs a style it may write to, so the const parameter is copied.
    SignatureStyle shown = style;
    for (int i = 0; i < kBoxCount; ++i) {
        boxes_[i] = new CheckBox(SignatureText(kBoxTexts[i]), this);
        // Three boxes to a row: box 4 lands in column 1 of row 1, counted from 0.
        boxes_[i]->setGeometry(BodyLeft() + (i % 3) * kBoxWidth, top + (i / 3) * (kDialogRowHeight + kDialogRowGap),
                               kBoxWidth, kDialogRowHeight);
        boxes_[i]->SetCheck(*FlagOf(shown, i) ? 1 : 0);
        connect(boxes_[i], &QAbstractButton::clicked, this, &SignatureStyleDialog::UpdatePreview);
    }
    // Five boxes at three to a row take two rows; a seventh box would need a third row here.
    top += 2 * (kDialogRowHeight + kDialogRowGap);
    preview_ = new SignaturePreview(this);
    preview_->setGeometry(BodyLeft(), top, BodyWidth(), kPreviewHeight);

    auto* ok = new PushButton(SignatureText(kOk), this);
    auto* cancel = new PushButton(SignatureText(kCancel), this);
    cancel->SetLook(PushButton::Look::kSecondary);
    const int buttonsTop = height() - kFrameWidth - kDialogButtonHeight - 16;
    ok->setGeometry(width() - kMargin - kDialogButtonWidth, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    cancel->setGeometry(ok->x() - kDialogButtonWidth - 10, buttonsTop, kDialogButtonWidth, kDialogButtonHeight);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // Connected after the boxes and preview exist, because UpdatePreview uses them all.
    connect(look_, &ComboBox::SelectionChanged, this, &SignatureStyleDialog::UpdatePreview);
    UpdatePreview();
}

SignatureStyle SignatureStyleDialog::Style() const {
    SignatureStyle style;
    // A negative selection, meaning none, counts as the first look.
    style.look = std::max(look_->GetCurSel(), 0);
    for (int i = 0; i < kBoxCount; ++i)
        *FlagOf(style, i) = boxes_[i]->GetCheck() != 0;
    return style;
}

void SignatureStyleDialog::UpdatePreview() {
    // Works on a copy, so text_ stays as the caller gave it while the date is set to the current
    // time at each update.
    SignatureAppearanceText text = text_;
    text.date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    preview_->SetData(hasId_, text, Style());
}
