/*
 * Asks how to save a repaired document and returns the choice as an Answer. Each button ends the
 * modal loop that Run starts, Replace and Save As with their own codes and Cancel through reject.
 */
#include "dialogs/CRepairedFileSaveDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "ui/kit/CVktEdt_PushButton.h"

namespace {

constexpr int kWidth = 480;

}  // namespace

CRepairedFileSaveDlg::CRepairedFileSaveDlg(const QString& fileName, QWidget* parent)
    : CVktEdt_SkinnedDialog(parent),
      message_(new QLabel(LoadLangString(strings::kReplaceRepairedFile).arg(fileName), this)),
      replace_(new CVktEdt_PushButton(QStringLiteral("Replace"), this)),
      saveAs_(new CVktEdt_PushButton(QStringLiteral("Save As..."), this)),
      cancel_(new CVktEdt_PushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(LoadLangString(strings::kAttention));
    setFixedWidth(kWidth);
    message_->setWordWrap(true);
    // A file name may contain characters such as "<b>", which QLabel would otherwise take for
    // markup.
    message_->setTextFormat(Qt::PlainText);
    // Keeping the original is the answer Enter gives: "Save As" has the focus.
    ApplyDialogButtonColors(saveAs_, replace_);
    ApplyDialogButtonColors(nullptr, cancel_);
    connect(replace_, &QAbstractButton::clicked, this, [this] { done(kReplace); });
    connect(saveAs_, &QAbstractButton::clicked, this, [this] { done(kSaveAs); });
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    // The stretch takes up the spare width and pushes the buttons to the right.
    buttons->addStretch(1);
    buttons->addWidget(replace_);
    buttons->addWidget(saveAs_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    // The top margin includes the caption's height, so the message starts 16 pixels below it.
    layout->setContentsMargins(24, kCaptionHeight + 16, 24, 20);
    layout->setSpacing(16);
    layout->addWidget(message_);
    layout->addLayout(buttons);
}

void CRepairedFileSaveDlg::showEvent(QShowEvent* event) {
    CVktEdt_SkinnedDialog::showEvent(event);
    // Set at each showing, so a focus left on another button does not carry over.
    saveAs_->setFocus();
}

CRepairedFileSaveDlg::Answer CRepairedFileSaveDlg::Run() {
    const int answer = exec();
    // Any other result, including the one from reject, is turned into kCancel.
    return answer == kReplace || answer == kSaveAs ? static_cast<Answer>(answer) : kCancel;
}

QString CRepairedFileSaveDlg::Message() const { return message_->text(); }
