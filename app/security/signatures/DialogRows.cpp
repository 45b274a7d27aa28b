#include "security/signatures/DialogRows.h"

#include <QDialog>
#include <QLabel>

#include "security/look/CRedactUiDlg.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

constexpr int kButtonsBottomGap = 16;
constexpr int kMessageGap = 10;
constexpr int kButtonGap = 10;

}  // namespace

int AddDialogRow(CRedactUiDlg& dialog, int top, int labelWidth, const QString& label, QWidget* control) {
    auto* text = new QLabel(label, &dialog);
    text->setGeometry(dialog.BodyLeft(), top, labelWidth, kDialogRowHeight);
    text->setBuddy(control);
    control->setGeometry(dialog.BodyLeft() + labelWidth, top, dialog.BodyWidth() - labelWidth, kDialogRowHeight);
    return top + kDialogRowHeight + kDialogRowGap;
}

int DialogButtonsTop(const CRedactUiDlg& dialog) {
    return dialog.height() - CRedactUiDlg::kFrameWidth - kDialogButtonHeight - kButtonsBottomGap;
}

QLabel* AddDialogMessage(CRedactUiDlg& dialog, int left, const QString& text) {
    auto* message = new QLabel(text, &dialog);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message->setGeometry(left, dialog.BodyTop(), dialog.width() - CRedactUiDlg::kMargin - left,
                         DialogButtonsTop(dialog) - dialog.BodyTop() - kMessageGap);
    return message;
}

void AddAnswerButtons(CRedactUiDlg& dialog, CVktEdt_PushButton* accept, int acceptWidth, CVktEdt_PushButton* reject) {
    const int top = DialogButtonsTop(dialog);
    reject->SetLook(CVktEdt_PushButton::Look::kSecondary);
    reject->setGeometry(dialog.width() - CRedactUiDlg::kMargin - kDialogButtonWidth, top, kDialogButtonWidth,
                        kDialogButtonHeight);
    accept->SetLook(CVktEdt_PushButton::Look::kPrimary);
    accept->setGeometry(reject->x() - kButtonGap - acceptWidth, top, acceptWidth, kDialogButtonHeight);
    QObject::connect(accept, &QAbstractButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(reject, &QAbstractButton::clicked, &dialog, &QDialog::reject);
    reject->setFocus();
}
