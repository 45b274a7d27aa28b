/*
 * Places the common parts of the signing dialogs: label rows, a message and the bottom buttons.
 * Positions are worked out once from the dialog's size at the time of the call, so that size must
 * be final before. The new widgets are children of the dialog, which deletes them.
 */
#include "security/signatures/DialogRows.h"

#include <QDialog>
#include <QLabel>

#include "security/look/RedactionUiDialog.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kButtonsBottomGap = 16;
constexpr int kMessageGap = 10;
constexpr int kButtonGap = 10;

}  // namespace

// The returned top lets calls be chained: a row at 100 answers 100 + 28 + 8 = 136.
int AddDialogRow(RedactionUiDialog& dialog, int top, int labelWidth, const QString& label, QWidget* control) {
    auto* text = new QLabel(label, &dialog);
    text->setGeometry(dialog.BodyLeft(), top, labelWidth, kDialogRowHeight);
    // As the label's buddy, the control gets the focus when a shortcut marked with & in the label
    // is pressed.
    text->setBuddy(control);
    control->setGeometry(dialog.BodyLeft() + labelWidth, top, dialog.BodyWidth() - labelWidth, kDialogRowHeight);
    return top + kDialogRowHeight + kDialogRowGap;
}

int DialogButtonsTop(const RedactionUiDialog& dialog) {
    return dialog.height() - RedactionUiDialog::kFrameWidth - kDialogButtonHeight - kButtonsBottomGap;
}

QLabel* AddDialogMessage(RedactionUiDialog& dialog, int left, const QString& text) {
    auto* message = new QLabel(text, &dialog);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The height ends kMessageGap above the buttons, so a long text is cut off there and doesn't
    // run under them.
    message->setGeometry(left, dialog.BodyTop(), dialog.width() - RedactionUiDialog::kMargin - left,
                         DialogButtonsTop(dialog) - dialog.BodyTop() - kMessageGap);
    return message;
}

void AddReadOnlyText(RedactionUiDialog& dialog, const QString& text, const QString& closeText) {
    AddDialogMessage(dialog, dialog.BodyLeft(), text);
    auto* close = new PushButton(closeText, &dialog);
    close->setGeometry(dialog.width() - RedactionUiDialog::kMargin - kDialogButtonWidth, DialogButtonsTop(dialog),
                       kDialogButtonWidth, kDialogButtonHeight);
    QObject::connect(close, &QAbstractButton::clicked, &dialog, &QDialog::accept);
    close->setFocus();
}

void AddAnswerButtons(RedactionUiDialog& dialog, PushButton* accept, int acceptWidth, PushButton* reject) {
    const int top = DialogButtonsTop(dialog);
    reject->SetLook(PushButton::Look::kSecondary);
    reject->setGeometry(dialog.width() - RedactionUiDialog::kMargin - kDialogButtonWidth, top, kDialogButtonWidth,
                        kDialogButtonHeight);
    accept->SetLook(PushButton::Look::kPrimary);
    // Placed from reject's left edge, so reject's geometry must be set first.
    accept->setGeometry(reject->x() - kButtonGap - acceptWidth, top, acceptWidth, kDialogButtonHeight);
    QObject::connect(accept, &QAbstractButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(reject, &QAbstractButton::clicked, &dialog, &QDialog::reject);
    // With the focus on reject, pressing the space bar at once answers no.
    reject->setFocus();
}
