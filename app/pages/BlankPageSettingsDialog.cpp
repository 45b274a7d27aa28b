/*
 * Collects the title, paper, orientation and page count for a new document, and closes with OK
 * only when the values pass the checks in blank_document. The constructor lays out the controls
 * and then fills the two selectors. OnPaperSelected puts the chosen paper's sides into width_ and
 * height_ and into the size boxes. OnOk replaces those sides with the typed ones for the custom
 * paper, turns them for landscape and stores the count and title before accepting. The paper
 * selector and papers_ share one index, with 0 as the custom paper.
 */
#include "pages/BlankPageSettingsDialog.h"

#include <QLabel>

#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/DropDownItem.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SpinEdit.h"

namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 400;
constexpr int kMargin = 24;
constexpr int kLabelWidth = 96;
constexpr int kRowHeight = 30;
constexpr int kRowStep = 44;
constexpr int kButtonWidth = 96;
constexpr int kSideBoxWidth = 110;
constexpr int kPageCountBoxMaximum = 999999;

constexpr int kTitleLabelId = 1231;
constexpr int kSizeLabelId = 1353;
constexpr int kWidthLabelId = 1827;
constexpr int kHeightLabelId = 1828;
constexpr int kUnitLabelId = 1829;
constexpr int kOrientationLabelId = 1354;
constexpr int kPagesLabelId = 1390;

// Dividing by 100.0 keeps the fraction: 59528 becomes "595.28".
QString Points(int hundredths) { return QString::number(hundredths / 100.0, 'f', 2); }

}  // namespace

BlankPageSettingsDialog::BlankPageSettingsDialog(QWidget* parent) : SkinnedDialog(parent) {
    using namespace blank_document;
    setWindowTitle(LoadLangString(strings::kBlankPageSettings));
    setFixedSize(kWidth, kHeight);
    const int left = kMargin + kLabelWidth;
    const int fieldWidth = kWidth - left - kMargin;
    int top = kCaptionHeight + 20;

    AddLabel(QStringLiteral("Title:"), kTitleLabelId, {kMargin, top, kLabelWidth, kRowHeight});
    titleEdit_ = new SkinnedEdit(this);
    SetControlId(titleEdit_, kTitleEditId);
    titleEdit_->setGeometry(left, top, fieldWidth, kRowHeight);
    titleEdit_->setText(LoadLangString(strings::kUntitled));

    top += kRowStep;
    AddLabel(QStringLiteral("Size:"), kSizeLabelId, {kMargin, top, kLabelWidth, kRowHeight});
    paper_ = new ComboBox(this);
    paper_->SetControlId(kPaperSelectorId);
    paper_->setGeometry(left, top, fieldWidth, kRowHeight);

    top += kRowStep;
    AddLabel(QStringLiteral("W:"), kWidthLabelId, {left, top, 24, kRowHeight});
    widthEdit_ = new SkinnedEdit(this);
    SetControlId(widthEdit_, kWidthEditId);
    widthEdit_->setGeometry(left + 24, top, kSideBoxWidth, kRowHeight);
    AddLabel(QStringLiteral("H:"), kHeightLabelId, {left + 24 + kSideBoxWidth + 12, top, 24, kRowHeight});
    heightEdit_ = new SkinnedEdit(this);
    SetControlId(heightEdit_, kHeightEditId);
    // The 60 is the W label (24), the gap (12) and the H label (24), so this box starts right
    // after its label.
    heightEdit_->setGeometry(left + 60 + kSideBoxWidth, top, kSideBoxWidth, kRowHeight);
    QLabel* unit = AddLabel(QStringLiteral("pt"), kUnitLabelId, {kWidth - kMargin - 30, top, 30, kRowHeight});
    unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    top += kRowStep;
    AddLabel(QStringLiteral("Orientation:"), kOrientationLabelId, {kMargin, top, kLabelWidth, kRowHeight});
    orientation_ = new ComboBox(this);
    orientation_->SetControlId(kOrientationSelectorId);
    orientation_->setGeometry(left, top, fieldWidth, kRowHeight);

    top += kRowStep;
    AddLabel(QStringLiteral("Pages:"), kPagesLabelId, {kMargin, top, kLabelWidth, kRowHeight});
    pageCountEdit_ = new SpinEdit(true, this);
    pageCountEdit_->SetControlId(kPageCountEditId);
    pageCountEdit_->SetDigitsOnly(true);
    // Wider than the cap, so that a count above it is said to be wrong instead of cut to it.
    pageCountEdit_->SetRange(1, kPageCountBoxMaximum);
    pageCountEdit_->SetIntValue(1);
    pageCountEdit_->setGeometry(left, top, kSideBoxWidth, kRowHeight);
    QLabel* cap = new QLabel(QStringLiteral("1 to %1").arg(kMaxPageCount), this);
    cap->setGeometry(left + kSideBoxWidth + 12, top, fieldWidth - kSideBoxWidth - 12, kRowHeight);

    top += kRowStep;
    error_ = new QLabel(this);
    error_->setWordWrap(true);
    error_->setGeometry(kMargin, top - 6, kWidth - 2 * kMargin, 40);

    ok_ = new PushButton(QStringLiteral("OK"), this);
    cancel_ = new PushButton(QStringLiteral("Cancel"), this);
    SetControlId(ok_, 1);
    SetControlId(cancel_, 2);
    ApplyDialogButtonColors(ok_, cancel_);
    ok_->setGeometry(kWidth - kMargin - kButtonWidth, kHeight - kRowHeight - 18, kButtonWidth, kRowHeight);
    cancel_->setGeometry(ok_->x() - kButtonWidth - 12, ok_->y(), kButtonWidth, kRowHeight);

    // Entries are added in the order of papers_, because OnPaperSelected uses the selector's index
    // to look up the paper. Sorting or filtering only one of them would give the wrong sizes.
    papers_ = ParsePaperSizes(LoadLangString(strings::kPaperSizeList));
    for (int index = 0; index < static_cast<int>(papers_.size()); ++index)
        paper_->AddString(papers_[static_cast<size_t>(index)].name)->SetData(index);
    const QStringList orientations = LoadLangString(strings::kOrientationList).split(QLatin1Char('\n'));
    // Takes at most two lines, for portrait and landscape, and fewer if the string holds fewer.
    for (int index = 0; index < 2 && index < orientations.size(); ++index)
        orientation_->AddString(orientations[index])->SetData(index);
    orientation_->SetCurSel(kPortrait);

    // Connected before the paper is selected at the end, so that this first selection can reach
    // OnPaperSelected, which is what fills the size boxes.
    connect(paper_, &ComboBox::SelectionChanged, this, &BlankPageSettingsDialog::OnPaperSelected);
    connect(ok_, &QAbstractButton::clicked, this, &BlankPageSettingsDialog::OnOk);
    connect(cancel_, &QAbstractButton::clicked, this, &QDialog::reject);
    LocalizeDialog(this, kDialogId);
    // Prefers a real paper to the custom entry and falls back to index 0 when the list is too
    // short to have one.
    paper_->SetCurSel(papers_.size() > kFirstPaper ? kFirstPaper : 0);
}

QString BlankPageSettingsDialog::ErrorText() const { return error_->text(); }

// The dialog is the label's parent and deletes it; the returned pointer is only for further
// set-up, such as the alignment of the unit label.
QLabel* BlankPageSettingsDialog::AddLabel(const QString& text, int id, const QRect& place) {
    auto* label = new QLabel(text, this);
    SetControlId(label, id);
    label->setGeometry(place);
    return label;
}

void BlankPageSettingsDialog::OnPaperSelected() {
    const int index = paper_->GetCurSel();
    // Covers an empty selection and an empty paper list; the sides and boxes then stay as they
    // were.
    if (index < 0 || index >= static_cast<int>(papers_.size()))
        return;
    const blank_document::PaperSizeEntry& paper = papers_[static_cast<size_t>(index)];
    // Only the custom paper lets the user type its sides. Its boxes start at 0, which is below
    // kMinPageSide, so OK is refused until both are filled in.
    const bool custom = index == 0;
    widthEdit_->setEnabled(custom);
    heightEdit_->setEnabled(custom);
    // The sides are kept in points, so 61200 hundredths become 612. For a listed paper OnOk uses
    // these values and does not read the boxes.
    width_ = static_cast<float>(paper.width) / 100.0f;
    height_ = static_cast<float>(paper.height) / 100.0f;
    widthEdit_->setText(custom ? QStringLiteral("0") : Points(paper.width));
    heightEdit_->setText(custom ? QStringLiteral("0") : Points(paper.height));
    error_->clear();
}

// Each failed check shows its message and returns before any result is stored, so a refused OK
// leaves width_, height_, pageCount_ and title_ unchanged. The count is checked first, so its
// message appears when the size is wrong too.
void BlankPageSettingsDialog::OnOk() {
    using namespace blank_document;
    const std::optional<int> count = ParsePageCount(pageCountEdit_->GetText());
    if (!count) {
        error_->setText(QStringLiteral("The number of pages must be a whole number from 1 to %1.").arg(kMaxPageCount));
        return;
    }
    if (paper_->GetCurSel() == 0) {
        const std::optional<float> width = ParsePageSide(widthEdit_->text());
        const std::optional<float> height = ParsePageSide(heightEdit_->text());
        if (!width || !height) {
            error_->setText(QStringLiteral("Width and height must be numbers from %1 to %2 points.")
                                .arg(static_cast<int>(kMinPageSide))
                                .arg(static_cast<int>(kMaxPageSide)));
            return;
        }
        // Written only once both sides are valid, so one good side is never stored beside an old
        // one.
        width_ = *width;
        height_ = *height;
    }
    // Comes after the last check that can return. If it ran earlier, a refused OK would leave the
    // sides swapped and the next one would swap them back. A 612 x 792 paper ends as 792 x 612.
    if (orientation_->GetCurSel() == kLandscape)
        std::swap(width_, height_);
    pageCount_ = *count;
    title_ = titleEdit_->text().trimmed();
    accept();
}
