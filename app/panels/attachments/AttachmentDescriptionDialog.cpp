/*
 * Edits one piece of text in a fixed-size modal dialog. The caller hands in the current text, runs
 * the dialog and reads Text() if it was accepted; the buttons only end it with a result, and
 * nothing is written back from here.
 */
#include "panels/attachments/AttachmentDescriptionDialog.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/kit/DialogButtonRow.h"

namespace {

constexpr int kWidth = 395;
// The caption is painted inside the widget, so its height is added to the content's.
constexpr int kHeight = 120 + SkinnedDialog::kCaptionHeight;

}  // namespace

AttachmentDescriptionDialog::AttachmentDescriptionDialog(const QRect& rowOnScreen, const QString& description,
                                                         QWidget* parent)
    : SkinnedDialog(parent), edit_(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Attachment"));
    setModal(true);
    edit_->setPlainText(description);
    // Typing continues after the existing text.
    edit_->moveCursor(QTextCursor::End);
    auto* apply = new PushButton(QStringLiteral("Apply"), this);
    auto* cancel = new PushButton(QStringLiteral("Cancel"), this);
    connect(apply, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(ClientMargins());
    layout->addWidget(edit_);
    layout->addLayout(DialogButtonRow(apply, cancel));
    setFixedSize(kWidth, kHeight);
    move(rowOnScreen.topRight());
    edit_->setFocus();
}

QString AttachmentDescriptionDialog::Text() const { return edit_->toPlainText(); }
