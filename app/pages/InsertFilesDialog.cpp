/*
 * Builds a form with two radio groups, one for which pages of the file go in and one for where
 * they go, and turns the choice into results the caller reads after the dialog closes. The caller
 * supplies the file name, both page counts and perhaps a position before showing it, since OK
 * tests the typed values against those counts. Clicks on the radio buttons pass through
 * UpdateEnabled, which keeps the two text boxes in step with the checked buttons. OnOk checks the
 * range first, then the page number, and stores results only when both pass.
 */
#include "pages/InsertFilesDialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <initializer_list>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "pages/PageRangeCheck.h"
#include "pages/SubsetSelector.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/RadioButton.h"

namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 520;
constexpr int kLabelWidth = 110;
constexpr int kFieldWidth = 150;
// Rows are kRowHeight (30) tall, so a step of 38 leaves a gap of 8 between them.
constexpr int kRowStep = 38;

RadioButton* NewRadio(const QString& text, int id, QWidget* parent, const QRect& place) {
    auto* radio = new RadioButton(text, parent);
    SetControlId(radio, id);
    radio->setGeometry(place);
    return radio;
}

// Each button unchecks the others when it becomes checked.
void MakePeers(std::initializer_list<RadioButton*> buttons) {
    // Every ordered pair is passed, a button with itself included, so the link runs both ways and
    // does not depend on the list order.
    for (RadioButton* button : buttons)
        for (RadioButton* peer : buttons)
            button->AddToGroup(peer);
}

ComboBox* NewLocationSelector(QWidget* parent, const QRect& place) {
    auto* selector = new ComboBox(parent);
    selector->SetControlId(InsertFilesDialog::kLocationSelectorId);
    SetControlId(selector, InsertFilesDialog::kLocationSelectorId);
    selector->setGeometry(place);
    // The order of the two strings matters: Before must land at index 0 and After at index 1,
    // because OnOk compares the selected index with kLocationAfter.
    selector->AddString(QStringLiteral("Before"));
    selector->AddString(QStringLiteral("After"));
    selector->SetCurSel(InsertFilesDialog::kLocationAfter);
    return selector;
}

}  // namespace

InsertFilesDialog::InsertFilesDialog(QWidget* parent)
    : PageDialogFrame(QStringLiteral("Insert Pages"), QSize(kWidth, kHeight), parent) {
    const int fieldLeft = kMargin + kLabelWidth;
    int top = kCaptionHeight + 16;

    AddLabel(QStringLiteral("Insert File:"), QRect(kMargin, top, kLabelWidth, kRowHeight));
    fileName_ = AddValueBox(QRect(fieldLeft, top, kWidth - kMargin - fieldLeft, kRowHeight));
    top += kRowStep;

    AddHeading(QStringLiteral("Page Range"), top);
    top += kRowStep;
    all_ = NewRadio(QStringLiteral("All"), kAllRadioId, this, QRect(kMargin, top, kLabelWidth, kRowHeight));
    top += kRowStep;
    range_ = NewRadio(QStringLiteral("Range:"), kRangeRadioId, this, QRect(kMargin, top, kLabelWidth, kRowHeight));
    rangeEdit_ = new SkinnedEdit(this);
    SetControlId(rangeEdit_, kRangeEditId);
    rangeEdit_->setGeometry(fieldLeft, top, kFieldWidth, kRowHeight);
    rangeEdit_->SetPlaceholder(QStringLiteral("e.g. 1,3,5,7-10"));
    FrameTextBox(rangeEdit_, false);
    fileOf_ = AddLabel(QString(), QRect(fieldLeft + kFieldWidth + 8, top, 120, kRowHeight));
    top += kRowStep;
    AddLabel(QStringLiteral("Subset:"), QRect(kMargin, top, kLabelWidth, kRowHeight));
    subsetSelector_ = NewSubsetSelector(kSubsetSelectorId, this, QRect(fieldLeft, top, kFieldWidth + 60, kRowHeight));
    top += kRowStep + 8;

    AddHeading(QStringLiteral("Insert At"), top);
    top += kRowStep;
    firstPage_ =
        NewRadio(QStringLiteral("First Page"), kFirstPageRadioId, this, QRect(kMargin, top, kLabelWidth, kRowHeight));
    lastPage_ =
        NewRadio(QStringLiteral("Last Page"), kLastPageRadioId, this, QRect(fieldLeft, top, kLabelWidth, kRowHeight));
    top += kRowStep;
    page_ = NewRadio(QStringLiteral("Page:"), kPageRadioId, this, QRect(kMargin, top, kLabelWidth, kRowHeight));
    pageEdit_ = new SkinnedEdit(this);
    SetControlId(pageEdit_, kPageEditId);
    pageEdit_->setGeometry(fieldLeft, top, kFieldWidth, kRowHeight);
    // The validator only limits typing to at most six digits. An empty box, 0 or a number past the
    // last page still gets through it, so OnOk has to check the value again.
    pageEdit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), pageEdit_));
    pageEdit_->setText(QStringLiteral("1"));
    FrameTextBox(pageEdit_, false);
    documentOf_ = AddLabel(QString(), QRect(fieldLeft + kFieldWidth + 8, top, 120, kRowHeight));
    top += kRowStep;
    AddLabel(QStringLiteral("Location:"), QRect(kMargin, top, kLabelWidth, kRowHeight));
    locationSelector_ = NewLocationSelector(this, QRect(fieldLeft, top, kFieldWidth, kRowHeight));
    PlaceProblemLine(top + kRowStep);

    // The two groups are joined separately, so a choice of pages never unchecks a choice of place.
    MakePeers({all_, range_});
    MakePeers({firstPage_, lastPage_, page_});
    all_->SetCheck(1);
    firstPage_->SetCheck(1);
    // A click can make the shown problem out of date as well as change which boxes apply, so both
    // are brought up to date together.
    for (RadioButton* radio : {all_, range_, firstPage_, lastPage_, page_})
        connect(radio, &QAbstractButton::clicked, this, [this] {
            ClearProblem();
            UpdateEnabled();
        });
    connect(rangeEdit_, &QLineEdit::textEdited, this, [this] { ClearProblem(); });
    connect(pageEdit_, &QLineEdit::textEdited, this, [this] { ClearProblem(); });
    LocalizeDialog(this, kDialogId);
    UpdateEnabled();
}

void InsertFilesDialog::SetFilePath(const QString& path) { fileName_->setText(QFileInfo(path).fileName()); }

void InsertFilesDialog::SetFilePageCount(int count) {
    filePageCount_ = count;
    fileOf_->setText(LoadLangString(strings::kOfPageCount).arg(count));
}

void InsertFilesDialog::SetDocumentPageCount(int count) {
    // OnOk reads this count as the highest page number it takes and as the upper limit of the
    // insert position.
    documentPageCount_ = count;
    documentOf_->setText(QStringLiteral("/ %1").arg(count));
}

void InsertFilesDialog::SetInsertPosition(int position) {
    if (position < 0) {
        firstPage_->SetCheck(1);
    } else {
        // The box shows page numbers counted from 1, so position 4 appears as "5"; OnOk subtracts
        // the 1 again.
        page_->SetCheck(1);
        pageEdit_->setText(QString::number(position + 1));
    }
    UpdateEnabled();
}

// Must run after each change of the checked buttons, whether by a click or in code. Choosing All
// also empties the range box, so a range typed earlier is gone when the user goes back to Range.
void InsertFilesDialog::UpdateEnabled() {
    rangeEdit_->setEnabled(range_->GetCheck());
    if (all_->GetCheck())
        rangeEdit_->clear();
    pageEdit_->setEnabled(page_->GetCheck());
}

void InsertFilesDialog::OnOk() {
    QString rangeText;
    if (range_->GetCheck()) {
        const PageRangeVerdict verdict = CheckPageRangeText(rangeEdit_->text(), filePageCount_);
        // A refusal keeps the dialog open with the focus in the box at fault, and none of the
        // results has been touched yet.
        if (!verdict.ok()) {
            ShowProblem(verdict.problem);
            rangeEdit_->setFocus();
            return;
        }
        rangeText = verdict.text;
    }
    // The 0-based place that Before stands for. First Page keeps 0, and a typed page 3 gives 2.
    int base = 0;
    if (lastPage_->GetCheck()) {
        base = documentPageCount_;
    } else if (page_->GetCheck()) {
        bool ok = false;
        const int number = pageEdit_->text().toInt(&ok);
        if (!ok || number < 1 || number > documentPageCount_) {
            ShowProblem(LoadLangString(strings::kPageNotInDocument).arg(documentPageCount_));
            pageEdit_->setFocus();
            return;
        }
        base = number - 1;
    }
    const int after = locationSelector_->GetCurSel() == kLocationAfter ? 1 : 0;
    // With 10 pages, page 3 gives 2 for Before and 3 for After, and page 10 with After gives 10,
    // the end of the document. The clamp matters for a document with no pages, where First Page
    // with After would otherwise give 1.
    position_ = std::clamp(base + after, 0, documentPageCount_);
    allPages_ = all_->GetCheck() != 0;
    // Empty when All is checked; otherwise the text the range check handed back, not the raw text
    // of the box.
    rangeText_ = rangeText;
    subset_ = subsetSelector_->GetCurSel();
    accept();
}
