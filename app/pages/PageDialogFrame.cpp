/*
 * Supplies the fixed-size window, the buttons and the problem line that the page dialogs build on.
 * A derived dialog adds its rows, places the problem line and implements OnOk, which both a click
 * on OK and the Enter key lead to. OnOk either accepts the dialog or calls ShowProblem and leaves
 * it open, and the derived dialog calls ClearProblem once the input changes.
 */
#include "pages/PageDialogFrame.h"

#include <QKeyEvent>
#include <QLabel>

#include "base/lang/Localize.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"

namespace {

constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 30;
constexpr int kButtonGap = 12;
constexpr int kBottomMargin = 18;
constexpr int kProblemHeight = 44;

}  // namespace

PageDialogFrame::PageDialogFrame(const QString& title, QSize size, QWidget* parent) : SkinnedDialog(parent) {
    setWindowTitle(title);
    // Comes before any row is added, since AddHeading and PlaceProblemLine take their width from
    // the window.
    setFixedSize(size);
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ok_ = new PushButton(QStringLiteral("OK"), this);
    SetControlId(ok_, 1);
    // In a 520 by 520 dialog OK stands at x 400, y 472, and Cancel at x 292 to its left.
    ok_->setGeometry(size.width() - kMargin - kButtonWidth, size.height() - kButtonHeight - kBottomMargin, kButtonWidth,
                     kButtonHeight);
    // The lambda calls the virtual OnOk at click time, so the derived dialog's check runs.
    connect(ok_, &QAbstractButton::clicked, this, [this] { OnOk(); });
    auto* cancel = new PushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, 2);
    cancel->setGeometry(ok_->x() - kButtonWidth - kButtonGap, ok_->y(), kButtonWidth, kButtonHeight);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    ApplyDialogButtonColors(ok_, cancel);
}

QString PageDialogFrame::ProblemText() const { return problem_->text(); }

QLabel* PageDialogFrame::AddLabel(const QString& text, const QRect& place) {
    return AddPaintedText(text, DialogLabel::Look::Label, place);
}

QLabel* PageDialogFrame::AddValueBox(const QRect& place) {
    return AddPaintedText(QString(), DialogLabel::Look::ValueBox, place);
}

void PageDialogFrame::JoinRadioGroup(std::initializer_list<RadioButton*> buttons) {
    for (RadioButton* button : buttons) {
        for (RadioButton* peer : buttons)
            button->AddToGroup(peer);
    }
}

QLabel* PageDialogFrame::AddHeading(const QString& text, int top) {
    return AddPaintedText(text, DialogLabel::Look::Heading, QRect(kMargin, top, width() - 2 * kMargin, kRowHeight));
}

void PageDialogFrame::FrameTextBox(SkinnedEdit* edit, bool filled) {
    edit->SetEdgeFrame(false);
    FrameEdit(edit, nullptr, filled);
}

void PageDialogFrame::PlaceProblemLine(int top) {
    // Only the height comes from the caller; until this is called the line has no proper place, so
    // each dialog needs the call while building its rows.
    problem_->setGeometry(kMargin, top, width() - 2 * kMargin, kProblemHeight);
}

void PageDialogFrame::ShowProblem(const QString& text) { problem_->setText(text); }

void PageDialogFrame::ClearProblem() { problem_->clear(); }

void PageDialogFrame::keyPressEvent(QKeyEvent* event) {
    // Returns without passing the key on, so the base dialog does not answer Enter a second time.
    // A control that consumes Enter itself keeps it from arriving here.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return OnOk();
    SkinnedDialog::keyPressEvent(event);
}
