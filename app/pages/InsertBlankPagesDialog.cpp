#include "pages/InsertBlankPagesDialog.h"

#include <QKeyEvent>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SpinEdit.h"

namespace {

constexpr int kWidth = 380;
constexpr int kHeight = 210;
constexpr int kLabelWidth = 110;

}  // namespace

InsertBlankPagesDialog::InsertBlankPagesDialog(QWidget* parent)
    : PageDialogFrame(QStringLiteral("Insert Blank"), QSize(kWidth, kHeight), parent) {
    const int top = kCaptionHeight + 24;
    AddLabel(QStringLiteral("Number of pages:"), QRect(kMargin, top, kLabelWidth, kRowHeight));
    edit_ = new SpinEdit(true, this);
    edit_->SetControlId(kAmountEditId);
    SetControlId(edit_, kAmountEditId);
    edit_->SetDigitsOnly(true);
    edit_->SetRange(1, kMaximumPages);
    edit_->SetIntValue(1);
    edit_->setGeometry(kMargin + kLabelWidth, top, kWidth - 2 * kMargin - kLabelWidth, kRowHeight);
    edit_->installEventFilter(this);
    PlaceProblemLine(top + kRowHeight + 8);

    setTabOrder(edit_, OkButton());
    connect(edit_, &SpinEdit::Changed, this, [this] { ClearProblem(); });
    LocalizeDialog(this, kDialogId);
}

bool InsertBlankPagesDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter answers OK with the amount as typed, before the box holds it to its range, so a
    // number past the limit is refused in words rather than changed unseen.
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnOk();
            return true;
        }
    }
    return PageDialogFrame::eventFilter(watched, event);
}

void InsertBlankPagesDialog::showEvent(QShowEvent* event) {
    PageDialogFrame::showEvent(event);
    edit_->setFocus();
}

void InsertBlankPagesDialog::OnOk() {
    // The typed text, not yet held to the range while the box has the focus.
    bool ok = false;
    const int amount = edit_->GetText().toInt(&ok);
    if (!ok || amount < 1 || amount > kMaximumPages) {
        ShowProblem(LoadLangString(strings::kBlankPagesLimit).arg(kMaximumPages));
        edit_->setFocus();
        return;
    }
    amount_ = amount;
    accept();
}
