/*
 * Asks for a page range and a subset, and accepts only a range that passes the check against the
 * page count. The caller hands in the page count and either a selection or the current page before
 * showing the dialog. The checked text and the subset are stored just before it closes.
 */
#include "pages/ExtractPageRangeDialog.h"

#include <QLabel>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "pages/PageRangeCheck.h"
#include "pages/SubsetSelector.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"

namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 270;
constexpr int kLabelWidth = 96;
constexpr int kFieldWidth = 190;

}  // namespace

ExtractPageRangeDialog::ExtractPageRangeDialog(QWidget* parent)
    : PageDialogFrame(QStringLiteral("Extract Pages"), QSize(kWidth, kHeight), parent) {
    const int fieldLeft = kMargin + kLabelWidth;
    int top = kCaptionHeight + 20;

    AddLabel(QStringLiteral("Page Range:"), QRect(kMargin, top, kLabelWidth, kRowHeight));
    edit_ = new SkinnedEdit(this);
    SetControlId(edit_, kRangeEditId);
    edit_->setGeometry(fieldLeft, top, kFieldWidth, kRowHeight);
    FrameTextBox(edit_, true);
    of_ = AddLabel(QString(), QRect(fieldLeft + kFieldWidth + 8, top, 100, kRowHeight));
    top += kRowHeight + 2;
    AddLabel(QStringLiteral("e.g. 1,3,5,7-10"), QRect(fieldLeft, top, kFieldWidth, 20));
    top += 28;

    AddLabel(QStringLiteral("Subset:"), QRect(kMargin, top, kLabelWidth, kRowHeight));
    selector_ = NewSubsetSelector(kSubsetSelectorId, this, QRect(fieldLeft, top, kFieldWidth, kRowHeight));
    PlaceProblemLine(top + kRowHeight + 6);

    setTabOrder(edit_, selector_);
    setTabOrder(selector_, OkButton());
    // textEdited fires for typing but not for setText, so only the user's own changes clear the
    // message.
    connect(edit_, &QLineEdit::textEdited, this, [this] { ClearProblem(); });
    LocalizeDialog(this, kDialogId);
    // Gives the box a first value of "1" until the caller names a page or range.
    SetCurrentPage(0);
}

// "1,3,5-7," is shown as "1,3,5-7". Text made up of commas alone ends up empty and leaves the box
// as it was.
void ExtractPageRangeDialog::SetInitialRange(const QString& text) {
    // The selection's ranges come with a separator after each; the box shows them without
    // the last one.
    initialRange_ = text;
    while (initialRange_.endsWith(u','))
        initialRange_.chop(1);
    if (!initialRange_.isEmpty())
        edit_->setText(initialRange_);
}

// page counts from 0, so page 4 is shown as "5". An initial range takes precedence, whichever of
// the two is set first.
void ExtractPageRangeDialog::SetCurrentPage(int page) {
    if (initialRange_.isEmpty())
        edit_->setText(QString::number(page + 1));
}

void ExtractPageRangeDialog::SetPageCount(int count) {
    pageCount_ = count;
    of_->setText(LoadLangString(strings::kOfPageCount).arg(count));
}

void ExtractPageRangeDialog::showEvent(QShowEvent* event) {
    PageDialogFrame::showEvent(event);
    edit_->setFocus();
    // With everything selected, typing replaces the suggested range at once.
    edit_->selectAll();
}

void ExtractPageRangeDialog::OnOk() {
    // SetPageCount must have run by now, as the range is checked against pageCount_. A bad range
    // keeps the dialog open with the focus back in the box.
    const PageRangeVerdict verdict = CheckPageRangeText(edit_->text(), pageCount_);
    if (!verdict.ok()) {
        ShowProblem(verdict.problem);
        edit_->setFocus();
        return;
    }
    // Keeps the text handed back by the check, not the raw text of the box.
    rangeText_ = verdict.text;
    subset_ = selector_->GetCurSel();
    accept();
}
