/*
 * Asks how marks are to be applied: to which pages, with a backup or not, and whether metadata and
 * hidden content go too. It changes nothing in the document; the constructor builds the controls,
 * and the query methods read their present state, so they answer for as long as the dialog object
 * lives.
 */
#include "security/redaction/RedactionApplyDialog.h"

#include <QLabel>

#include "security/redaction/RedactionTexts.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DropDownItem.h"
#include "ui/kit/PushButton.h"

namespace {

using namespace redaction_texts;

constexpr int kWidth = 400;
constexpr int kHeight = 290;
constexpr int kRow = 28;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 30;
// The extra height of the warning when signatures will break.
constexpr int kSignatureLine = 26;

}  // namespace

// With signatures the dialog grows from 290 to 316 pixels and the warning from 44 to 70; both must
// grow together, or the extra line would run into the buttons' space.
RedactionApplyDialog::RedactionApplyDialog(int marks, int pages, int signedSignatures, QWidget* parent)
    : RedactionUiDialog(RedactionText(kApplyTitle),
                        QSize(kWidth, kHeight + (signedSignatures > 0 ? kSignatureLine : 0)), parent) {
    int top = BodyTop();
    auto* count = new QLabel(RedactionText(kMarkedCount).arg(MarkCountText(marks), PageCountText(pages)), this);
    count->setGeometry(BodyLeft(), top, BodyWidth(), kRow);
    top += kRow + 8;
    auto* rangeLabel = new QLabel(RedactionText(kRange), this);
    rangeLabel->setGeometry(BodyLeft(), top, 90, kRow);
    range_ = new ComboBox(this);
    // The text ids need their namespace here because the plain names mean the Range values inside
    // this class.
    range_->AddString(RedactionText(redaction_texts::kAllPages))->SetData(kAllPages);
    range_->AddString(RedactionText(redaction_texts::kCurrentPage))->SetData(kCurrentPage);
    range_->SetCurSel(0);
    range_->setGeometry(BodyLeft() + 90, top, BodyWidth() - 90, kRow);
    top += kRow + 10;
    backup_ = new CheckBox(RedactionText(kCreateBackup), this);
    // ApplyRedactionMarks clears the undo history, so without a backup undo offers no way back.
    backup_->SetCheck(1);
    backup_->setGeometry(BodyLeft(), top, BodyWidth(), kRow);
    top += kRow;
    metadata_ = new CheckBox(RedactionText(kRemoveMetadata), this);
    metadata_->setGeometry(BodyLeft(), top, BodyWidth(), kRow);
    top += kRow;
    hidden_ = new CheckBox(RedactionText(kRemoveHidden), this);
    hidden_->setGeometry(BodyLeft(), top, BodyWidth(), kRow);
    top += kRow + 8;
    QString warning = RedactionText(kCannotUndo);
    if (signedSignatures > 0)
        warning += QLatin1Char('\n') + SignaturesInvalidatedText(signedSignatures);
    warning_ = new QLabel(warning, this);
    warning_->setWordWrap(true);
    warning_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    warning_->setGeometry(BodyLeft(), top, BodyWidth(), 44 + (signedSignatures > 0 ? kSignatureLine : 0));

    apply_ = new PushButton(RedactionText(kApply), this);
    auto* cancel = new PushButton(RedactionText(kCancel), this);
    cancel->SetLook(PushButton::Look::kSecondary);
    // Measured from the bottom edge, so the buttons move down with the taller signature layout.
    const int buttonsTop = height() - kFrameWidth - kButtonHeight - 16;
    apply_->setGeometry(width() - kMargin - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight);
    cancel->setGeometry(apply_->x() - kButtonWidth - 10, buttonsTop, kButtonWidth, kButtonHeight);
    connect(apply_, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

RedactionApplyDialog::Range RedactionApplyDialog::ChosenRange() const {
    // Compares the list position, not the item's data, so the order in which the constructor adds
    // the entries must match the Range values. Any other position counts as all pages.
    return range_->GetCurSel() == kCurrentPage ? kCurrentPage : kAllPages;
}

bool RedactionApplyDialog::CreateBackup() const { return backup_->GetCheck() != 0; }

bool RedactionApplyDialog::RemoveMetadata() const { return metadata_->GetCheck() != 0; }

// ApplyRedactionMarks does not go through bookmarks or the attachment list, which may repeat
// covered words; RemoveHiddenContent does that separately.
bool RedactionApplyDialog::RemoveAttachmentsAndBookmarks() const { return hidden_->GetCheck() != 0; }
