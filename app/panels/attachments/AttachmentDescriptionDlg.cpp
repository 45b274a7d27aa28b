#include "panels/attachments/AttachmentDescriptionDlg.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 395;
constexpr int kHeight = 120;

}  // namespace

AttachmentDescriptionDlg::AttachmentDescriptionDlg(const QRect& rowOnScreen, const QString& description,
                                                   QWidget* parent)
    : QDialog(parent), edit_(new QPlainTextEdit(this)) {
    setWindowTitle(QStringLiteral("Attachment"));
    setModal(true);
    edit_->setPlainText(description);
    edit_->moveCursor(QTextCursor::End);
    auto* apply = new QPushButton(QStringLiteral("Apply"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addLayout(buttons);
    resize(kWidth, kHeight);
    move(rowOnScreen.topRight());
    edit_->setFocus();
}

QString AttachmentDescriptionDlg::Text() const { return edit_->toPlainText(); }
