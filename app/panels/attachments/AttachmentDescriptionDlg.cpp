/*
 * Shows a description in a modal text box and leaves its use to the caller, who reads Text() after
 * the dialog ends with Accepted. Apply and Cancel differ only in that result, since the edited
 * text stays in the box either way.
 */
#include "panels/attachments/AttachmentDescriptionDlg.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/kit/DialogButtonRow.h"

namespace {

constexpr int kWidth = 395;
// The height includes the caption band, which takes its room from the widget itself.
constexpr int kHeight = 120 + CVktEdt_SkinnedDialog::kCaptionHeight;

}  // namespace

AttachmentDescriptionDlg::AttachmentDescriptionDlg(const QRect& rowOnScreen, const QString& description,
                                                   QWidget* parent)
    : CVktEdt_SkinnedDialog(parent), edit_(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Attachment"));
    setModal(true);
    edit_->setPlainText(description);
    // Puts the cursor at the end, ready to extend the text.
    edit_->moveCursor(QTextCursor::End);
    auto* apply = new CVktEdt_PushButton(QStringLiteral("Apply"), this);
    auto* cancel = new CVktEdt_PushButton(QStringLiteral("Cancel"), this);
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

QString AttachmentDescriptionDlg::Text() const { return edit_->toPlainText(); }
