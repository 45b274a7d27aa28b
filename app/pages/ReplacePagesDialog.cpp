/*
 * Collects two page runs, one in the open document and one in a chosen file, and accepts only when
 * both pass their checks. The boxes show numbers from 1 while the run fields count from 0;
 * SetPageRange and OnOk convert between them. OnBrowse supplies the path and page count that OnOk
 * asks for, and edits in either pair of boxes go through KeepInOrder. The document's page count
 * starts at 0, so SetDocumentPageCount must be called before OK can succeed.
 */
#include "pages/ReplacePagesDialog.h"

#include <QFileInfo>
#include <QLabel>

#include <utility>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SpinEdit.h"

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 430;
constexpr int kLabelWidth = 150;
constexpr int kPageBoxWidth = 110;
constexpr int kRowStep = 40;
constexpr int kButtonWidth = 96;

SpinEdit* NewPageBox(int id, QWidget* parent, const QRect& place) {
    auto* box = new SpinEdit(true, parent);
    box->SetControlId(id);
    SetControlId(box, id);
    box->SetDigitsOnly(true);
    box->setGeometry(place);
    return box;
}

// The typed page number when it lies in 1..count; 0 otherwise.
int PageIn(const SpinEdit* box, int count) {
    // Empty or non-numeric text leaves ok false and so gives 0, which cannot be mistaken for a
    // page because pages count from 1.
    bool ok = false;
    const int number = box->GetText().toInt(&ok);
    return ok && number >= 1 && number <= count ? number : 0;
}

}  // namespace

ReplacePagesDialog::ReplacePagesDialog(FileChooser chooseFile, PageCountReader readPageCount, QWidget* parent)
    : PageDialogFrame(QStringLiteral("Replace Pages"), QSize(kWidth, kHeight), parent),
      chooseFile_(std::move(chooseFile)), readPageCount_(std::move(readPageCount)) {
    // Both page rows use these columns, so their boxes line up. Measured from the margin they
    // start at 150, 268, 300 and 418.
    const int fieldLeft = kMargin + kLabelWidth;
    const int toLeft = fieldLeft + kPageBoxWidth + 8;
    const int secondLeft = toLeft + 32;
    const int ofLeft = secondLeft + kPageBoxWidth + 8;
    int top = kCaptionHeight + 12;

    AddHeading(QStringLiteral("Pages to replace"), top);
    top += kRowStep;
    AddLabel(QStringLiteral("Replace page:"), QRect(kMargin, top, kLabelWidth, kRowHeight));
    firstEdit_ = NewPageBox(kFirstPageEditId, this, QRect(fieldLeft, top, kPageBoxWidth, kRowHeight));
    AddLabel(QStringLiteral("To"), QRect(toLeft, top, 30, kRowHeight));
    lastEdit_ = NewPageBox(kLastPageEditId, this, QRect(secondLeft, top, kPageBoxWidth, kRowHeight));
    documentOf_ = AddLabel(QString(), QRect(ofLeft, top, kWidth - kMargin - ofLeft, kRowHeight));
    top += kRowStep;
    AddLabel(QStringLiteral("In:"), QRect(kMargin, top, kLabelWidth, kRowHeight));
    documentPath_ = AddValueBox(QRect(fieldLeft, top, kWidth - kMargin - fieldLeft, kRowHeight));
    top += kRowStep + 8;

    AddHeading(QStringLiteral("Replacement Pages"), top);
    top += kRowStep;
    AddLabel(QStringLiteral("Select file:"), QRect(kMargin, top, kLabelWidth, kRowHeight));
    fileName_ = new SkinnedEdit(this);
    SetControlId(fileName_, kFileNameEditId);
    // The field only displays a name; the full path is held in sourcePath_ and comes from
    // OnBrowse.
    fileName_->setReadOnly(true);
    fileName_->setEnabled(false);
    fileName_->SetPlaceholder(QStringLiteral("Browse..."));
    FrameTextBox(fileName_, true);
    fileName_->setGeometry(fieldLeft, top, kWidth - kMargin - fieldLeft - kButtonWidth - 8, kRowHeight);
    browse_ = new PushButton(QStringLiteral("Browse..."), this);
    SetControlId(browse_, kBrowseButtonId);
    browse_->setGeometry(kWidth - kMargin - kButtonWidth, top, kButtonWidth, kRowHeight);
    top += kRowStep;
    AddLabel(QStringLiteral("Replace with page:"), QRect(kMargin, top, kLabelWidth, kRowHeight));
    sourceFirstEdit_ = NewPageBox(kSourceFirstEditId, this, QRect(fieldLeft, top, kPageBoxWidth, kRowHeight));
    AddLabel(QStringLiteral("To"), QRect(toLeft, top, 30, kRowHeight));
    sourceLastEdit_ = NewPageBox(kSourceLastEditId, this, QRect(secondLeft, top, kPageBoxWidth, kRowHeight));
    sourceOf_ = AddLabel(QString(), QRect(ofLeft, top, kWidth - kMargin - ofLeft, kRowHeight));
    sourceFirstEdit_->SetIntValue(1);
    sourceLastEdit_->SetIntValue(1);
    sourceFirstEdit_->SetActive(false);
    sourceLastEdit_->SetActive(false);
    PlaceProblemLine(top + kRowStep);

    // Connected after the replacement boxes got their first values, so building the dialog does
    // not run KeepInOrder. The flag tells which box of the pair was edited.
    connect(firstEdit_, &SpinEdit::Changed, this, [this] { KeepInOrder(firstEdit_, lastEdit_, true); });
    connect(lastEdit_, &SpinEdit::Changed, this, [this] { KeepInOrder(firstEdit_, lastEdit_, false); });
    connect(sourceFirstEdit_, &SpinEdit::Changed, this,
            [this] { KeepInOrder(sourceFirstEdit_, sourceLastEdit_, true); });
    connect(sourceLastEdit_, &SpinEdit::Changed, this,
            [this] { KeepInOrder(sourceFirstEdit_, sourceLastEdit_, false); });
    connect(browse_, &QAbstractButton::clicked, this, &ReplacePagesDialog::OnBrowse);
    LocalizeDialog(this, kDialogId);
}

// Takes 0-based pages with first not above last: 2 and 5 show as 3 and 6. The last box is written
// second, so its own value stands even if the first box pushed it along.
void ReplacePagesDialog::SetPageRange(int first, int last) {
    first_ = first;
    last_ = last;
    firstEdit_->SetText(QString::number(first + 1));
    lastEdit_->SetText(QString::number(last + 1));
}

void ReplacePagesDialog::SetDocumentPageCount(int count) {
    documentPageCount_ = count;
    // The lower bound of 1 keeps the range from running backwards for a count of 0.
    // documentPageCount_ keeps the real count, so OnOk still refuses such a document.
    firstEdit_->SetRange(1, std::max(count, 1));
    lastEdit_->SetRange(1, std::max(count, 1));
    documentOf_->setText(LoadLangString(strings::kOfPageCount).arg(count));
}

void ReplacePagesDialog::SetDocumentPath(const QString& path) { documentPath_->setText(path); }

// The edited box wins: 7 to 5 becomes 7 to 7 when the first box moved, and 5 to 5 when the last
// one did. The pair is then equal, so a further change signal caused by this correction finds
// nothing left to correct. Any edit also clears the problem line.
void ReplacePagesDialog::KeepInOrder(SpinEdit* first, SpinEdit* last, bool firstMoved) {
    ClearProblem();
    // Only whole numbers typed so far are compared; a box being typed into is left alone.
    bool firstOk = false;
    bool lastOk = false;
    const int from = first->GetText().toInt(&firstOk);
    const int to = last->GetText().toInt(&lastOk);
    if (!firstOk || !lastOk || from <= to)
        return;
    if (firstMoved)
        last->SetText(QString::number(from));
    else
        first->SetText(QString::number(to));
}

void ReplacePagesDialog::OnBrowse() {
    const QString path = chooseFile_(this);
    // A cancelled choice returns before anything is touched, so a file picked earlier stays
    // selected.
    if (path.isEmpty())
        return;
    sourcePath_ = path;
    ClearProblem();
    const int count = readPageCount_(this, path);
    if (count <= 0) {
        ShowProblem(LoadLangString(strings::kReplaceSourceUnread).arg(QFileInfo(path).fileName()));
        return;
    }
    sourcePageCount_ = count;
    // completeBaseName drops only the last suffix, so plan.v2.PDF is shown as plan.v2.pdf.
    fileName_->setText(QFileInfo(path).completeBaseName() + QStringLiteral(".pdf"));
    sourceOf_->setText(LoadLangString(strings::kOfPageCount).arg(count));
    sourceFirstEdit_->SetRange(1, count);
    sourceLastEdit_->SetRange(1, count);
    // Both boxes return to page 1, so numbers typed for an earlier file are not carried over to
    // this one.
    sourceFirstEdit_->SetIntValue(1);
    sourceLastEdit_->SetIntValue(1);
    sourceFirstEdit_->SetActive(true);
    sourceLastEdit_->SetActive(true);
}

// Checks the replacement file first, then the run in the document, then the run in the file, and
// stops at the first problem. The run fields are written only after all three pass, so a refused
// OK leaves them as they were.
void ReplacePagesDialog::OnOk() {
    if (sourcePath_.isEmpty() || sourcePageCount_ <= 0) {
        ShowProblem(LoadLangString(strings::kSelectReplaceSource));
        return;
    }
    const int from = PageIn(firstEdit_, documentPageCount_);
    const int to = PageIn(lastEdit_, documentPageCount_);
    // An unusable last page needs no test of its own: PageIn gives 0 for it, which is below any
    // valid first page. For example, 3 to an empty box compares 0 with 3.
    if (from == 0 || to < from) {
        ShowProblem(LoadLangString(strings::kPagesOutOfRun).arg(documentPageCount_));
        firstEdit_->setFocus();
        return;
    }
    const int sourceFrom = PageIn(sourceFirstEdit_, sourcePageCount_);
    const int sourceTo = PageIn(sourceLastEdit_, sourcePageCount_);
    if (sourceFrom == 0 || sourceTo < sourceFrom) {
        ShowProblem(LoadLangString(strings::kPagesOutOfRun).arg(sourcePageCount_));
        sourceFirstEdit_->setFocus();
        return;
    }
    // Back to counting from 0: boxes 3 to 5 are stored as 2 and 4.
    first_ = from - 1;
    last_ = to - 1;
    sourceFirst_ = sourceFrom - 1;
    sourceLast_ = sourceTo - 1;
    accept();
}
