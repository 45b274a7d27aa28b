/*
 * Runs the crop side of the dialog around four margin edits, whose text is the only store of the
 * margins until OK. Dragging in the preview, RESET, loading and unit changes write the edits
 * through WriteMargins; typing and the step buttons change them directly. All of these end in
 * UpdatePreviewMargins, which reads the text back as points for the preview and the size label.
 * Both tabs share one preview, and ShowTab swaps the page and the widgets. On OK, AcceptCrop
 * checks the range, the subset and the margins in turn, and fills the results only when all pass.
 */
#include "pages/CropPageDialog.h"

#include <QLabel>

#include <algorithm>
#include <array>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/lang/Localize.h"
#include "base/resources/StringTable.h"
#include "pages/CropPreview.h"
#include "pages/PageCropping.h"
#include "pages/PageRangeCheck.h"
#include "pages/SubsetSelector.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/SegmentButton.h"

namespace {

constexpr int kWidth = 860;
constexpr int kHeight = 600;
constexpr int kPreviewWidth = 420;
constexpr int kTabWidth = 140;
constexpr int kTabHeight = 32;
constexpr int kLabelWidth = 110;
constexpr int kBoxWidth = 200;
constexpr int kStepWidth = 26;
// Height kept free below the preview.
constexpr int kBottomBand = 70;

// Control ids.
constexpr int kUnitBoxId = 1163;
constexpr int kRangeBoxId = 1179;
constexpr int kSubsetBoxId = 1178;
constexpr int kRangeEditId = 1012;
constexpr int kResetMarginsId = 1303;
// Same order as kSideNames and marginEdits_: top, bottom, left, right. TypedMargins and
// WriteMargins rely on it.
constexpr std::array<int, 4> kMarginEditIds{1166, 1167, 1168, 1169};

// The order of the unit box's entries, so a selection index is an index here. Inches must stay
// first to match the starting value of unit_.
constexpr std::array<CropUnit, 6> kUnits{CropUnit::Inches,      CropUnit::Percent, CropUnit::Centimeters,
                                         CropUnit::Millimeters, CropUnit::Picas,   CropUnit::Points};
constexpr std::array<const char*, 4> kSideNames{"Top:", "Bottom:", "Left:", "Right:"};
constexpr char kRangeHint[] = "e.g.(1,3,5,7-10)";

// A CropUnit's value is itself the id of its name in the string table.
QString UnitName(CropUnit unit) { return LoadLangString(static_cast<unsigned>(unit)); }

// Always written with a dot, whatever the locale, which is the form ReadNumber parses; "1,5" would
// read as 0.
QString Number(double value) { return QString::number(value, 'f', 2); }

// The text read as a number; text that is not one counts as 0.
double ReadNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

}  // namespace

// The page index is clamped to at least 0 even for an empty document, because std::clamp needs its
// upper bound not below the lower one. The initialisers rely on the members' declaration order:
// splitPage_ copies currentPage_, which is declared before it.
CropPageDialog::CropPageDialog(DocumentInterface& document, int currentPage, QWidget* parent)
    : PageDialogFrame(QStringLiteral("Crop and Split Pages"), QSize(kWidth, kHeight), parent), document_(document),
      pageCount_(document.GetPageCount()),
      currentPage_(std::clamp(currentPage, 0, std::max(0, document.GetPageCount() - 1))), splitPage_(currentPage_) {
    IPDF_Document* engine = document_.GetPDFDocument();
    if (engine && pageCount_ > 0)
        currentPageObject_.reset(engine->LoadPage(currentPage_));

    const int top = kCaptionHeight + 12;
    cropTabButton_ = new SegmentButton(QStringLiteral("Crop Pages"), this);
    splitTabButton_ = new SegmentButton(QStringLiteral("Split Pages"), this);
    JoinRadioGroup({cropTabButton_, splitTabButton_});
    cropTabButton_->setGeometry(kWidth / 2 - kTabWidth, top, kTabWidth, kTabHeight);
    splitTabButton_->setGeometry(kWidth / 2, top, kTabWidth, kTabHeight);
    connect(cropTabButton_, &QAbstractButton::clicked, this, [this] { ShowTab(Tab::Crop); });
    connect(splitTabButton_, &QAbstractButton::clicked, this, [this] { ShowTab(Tab::Split); });

    const int bodyTop = top + kTabHeight + 16;
    preview_ = new CropPreview(this);
    preview_->setGeometry(kMargin, bodyTop, kPreviewWidth, kHeight - bodyTop - kBottomBand);
    preview_->SetPage(currentPageObject_.get());
    // A drag goes through the edits and comes back to the preview rounded to two decimals.
    connect(preview_, &CropPreview::MarginsDragged, this, [this](const CropMargins& m) { WriteMargins(m); });
    connect(preview_, &CropPreview::SplitLinesChanged, this, [this] { UpdateSplitLabels(); });

    const int left = kMargin + kPreviewWidth + 24;
    // Both tabs must be built before the calls below: LoadInitialMargins writes the margin edits
    // and the size label, SetRangeChoice the range widgets, and ShowTab shows or hides everything
    // collected.
    BuildCropTab(left, bodyTop);
    BuildSplitTab(left, bodyTop);
    PlaceProblemLine(kHeight - kBottomBand - 40);
    LoadInitialMargins();
    SetRangeChoice(RangeChoice::CurrentPage);
    initialised_ = true;
    ShowTab(Tab::Crop);
    LocalizeDialog(this, kDialogId);
}

// The page handles are members and are released right after this body, while the preview, a child
// widget, is deleted later by the QWidget base.
CropPageDialog::~CropPageDialog() {
    // The preview shows the pages this dialog holds; it lets go of them first.
    preview_->SetPage(nullptr);
}

// Lays the rows out downwards from top with y as the running position. Each widget made here must
// also go into cropWidgets_, or ShowTab would leave it visible on the split tab.
void CropPageDialog::BuildCropTab(int left, int top) {
    int y = top;
    const auto label = [this](const QString& text, const QRect& place) {
        cropWidgets_.push_back(AddLabel(text, place));
    };
    label(QStringLiteral("Unit:"), QRect(left, y, kLabelWidth, kRowHeight));
    unitBox_ = new ComboBox(this);
    unitBox_->SetControlId(kUnitBoxId);
    unitBox_->setGeometry(left + kLabelWidth, y, kBoxWidth - 70, kRowHeight);
    for (CropUnit unit : kUnits)
        unitBox_->AddString(UnitName(unit));
    unitBox_->SetCurSel(0);
    // A negative index, meaning no selection, is taken as the first entry.
    connect(unitBox_, &ComboBox::SelectionChanged, this,
            [this] { SetUnit(kUnits[static_cast<size_t>(std::max(0, unitBox_->GetCurSel()))]); });
    auto* reset = new PushButton(QStringLiteral("RESET"), this);
    SetControlId(reset, kResetMarginsId);
    reset->setGeometry(left + kLabelWidth + kBoxWidth - 60, y, 64, kRowHeight);
    // Sets all four margins to zero, not back to the ones loaded from the page's CropBox.
    connect(reset, &QAbstractButton::clicked, this, [this] { WriteMargins({}); });
    cropWidgets_.insert(cropWidgets_.end(), {unitBox_, reset});

    y += kRowHeight + 12;
    for (size_t side = 0; side < kSideNames.size(); ++side) {
        label(QString::fromLatin1(kSideNames[side]), QRect(left, y, kLabelWidth, kRowHeight));
        auto* edit = new SkinnedEdit(this);
        SetControlId(edit, kMarginEditIds[side]);
        edit->setGeometry(left + kLabelWidth, y, kBoxWidth - 2 * kStepWidth - 8, kRowHeight);
        FrameTextBox(edit, false);
        // textEdited fires only for the user's typing, not for setText, so WriteMargins and
        // StepMargin refresh the preview themselves and no loop arises.
        connect(edit, &QLineEdit::textEdited, this, [this] { UpdatePreviewMargins(); });
        marginEdits_.push_back(edit);
        cropWidgets_.push_back(edit);
        // Plus is stored before minus for each side; StepButton computes its index from this
        // order.
        for (bool up : {true, false}) {
            auto* step = new PushButton(up ? QStringLiteral("+") : QStringLiteral("-"), this);
            step->setGeometry(edit->geometry().right() + 4 + (up ? 0 : kStepWidth + 2), y, kStepWidth, kRowHeight);
            connect(step, &QAbstractButton::clicked, this,
                    [this, side, up] { StepMargin(static_cast<int>(side), up); });
            stepButtons_.push_back(step);
            cropWidgets_.push_back(step);
        }
        y += kRowHeight + 8;
    }
    croppedSize_ = AddLabel(QString(), QRect(left, y, kWidth - left - kMargin, kRowHeight));
    cropWidgets_.push_back(croppedSize_);

    y += kRowHeight + 16;
    label(QStringLiteral("Page Range:"), QRect(left, y, kLabelWidth, kRowHeight));
    rangeBox_ = new ComboBox(this);
    rangeBox_->SetControlId(kRangeBoxId);
    rangeBox_->setGeometry(left + kLabelWidth, y, kBoxWidth, kRowHeight);
    rangeBox_->AddString(QStringLiteral("All pages"));
    rangeBox_->AddString(QStringLiteral("Current page"));
    rangeBox_->AddString(QStringLiteral("Customize"));
    // The entries were added in the order of RangeChoice's values, so the index converts directly.
    connect(rangeBox_, &ComboBox::SelectionChanged, this,
            [this] { SetRangeChoice(static_cast<RangeChoice>(std::max(0, rangeBox_->GetCurSel()))); });
    y += kRowHeight + 8;
    rangeEdit_ = new SkinnedEdit(this);
    SetControlId(rangeEdit_, kRangeEditId);
    rangeEdit_->setGeometry(left + kLabelWidth, y, kBoxWidth, kRowHeight);
    rangeEdit_->SetPlaceholder(QString::fromLatin1(kRangeHint));
    FrameTextBox(rangeEdit_, true);
    connect(rangeEdit_, &QLineEdit::textEdited, this, [this] { ClearProblem(); });
    y += kRowHeight + 8;
    label(QStringLiteral("Subset:"), QRect(left, y, kLabelWidth, kRowHeight));
    subsetBox_ = NewSubsetSelector(kSubsetBoxId, this, QRect(left + kLabelWidth, y, kBoxWidth, kRowHeight));
    cropWidgets_.insert(cropWidgets_.end(), {rangeBox_, rangeEdit_, subsetBox_});
}

// Two buttons a side, plus first: the minus button of the left margin (side 2) is at 2 * 2 + 1 =
// 5.
PushButton* CropPageDialog::StepButton(int side, bool up) const {
    return stepButtons_[static_cast<size_t>(2 * side + (up ? 0 : 1))];
}

// Also called from code, not only by the tab buttons, so it checks the matching button itself. The
// page is set again on each switch because the split tab may have put another one in the shared
// preview.
void CropPageDialog::ShowTab(Tab tab) {
    tab_ = tab;
    const bool crop = tab == Tab::Crop;
    (crop ? cropTabButton_ : splitTabButton_)->SetCheck(1);
    for (QWidget* widget : cropWidgets_)
        widget->setVisible(crop);
    for (QWidget* widget : splitWidgets_)
        widget->setVisible(!crop);
    preview_->SetSplitMode(!crop);
    if (crop) {
        preview_->SetPage(currentPageObject_.get());
        UpdatePreviewMargins();
    } else {
        ShowSplitPage(splitPage_);
    }
    ClearProblem();
    OkButton()->setText(crop ? QStringLiteral("Apply Crop") : QStringLiteral("Split Pages"));
    // The frames of the tab's text boxes are the dialog's own painting.
    update();
}

// Starts from the crop the page already has. With no page or no MediaBox the margins are zero, and
// a page without a CropBox counts as uncropped.
void CropPageDialog::LoadInitialMargins() {
    PageRect media{};
    PageRect crop{};
    if (!currentPageObject_ || !currentPageObject_->GetMediaBox(&media))
        return WriteMargins({});
    if (!currentPageObject_->GetCropBox(&crop))
        crop = media;
    // The boxes are written for the unturned page, the edits for the page as seen. On a page
    // turned once, 36 points cut from the unturned left side appear under Top.
    WriteMargins(ShownMargins(MarginsOfBoxes(media, crop), currentPageObject_->GetRotation()));
}

// Converts with the current unit_, so the text and unit_ must belong together when this is called.
CropMargins CropPageDialog::TypedMargins() const {
    const auto points = [this](int side) { return ToPoints(ReadNumber(MarginEdit(side)->text()), unit_); };
    return {points(0), points(1), points(2), points(3)};
}

// The text keeps two decimals of the unit, and later reads get that rounded value rather than the
// points passed in.
void CropPageDialog::WriteMargins(const CropMargins& points) {
    const std::array<double, 4> values{points.top, points.bottom, points.left, points.right};
    for (size_t side = 0; side < values.size(); ++side)
        marginEdits_[side]->setText(Number(FromPoints(values[side], unit_)));
    UpdatePreviewMargins();
}

void CropPageDialog::StepMargin(int side, bool up) {
    SkinnedEdit* edit = MarginEdit(side);
    // Steps in the chosen unit and stops at zero: 0.30 goes up to 0.80 and down to 0.00. There is
    // no upper limit here; AcceptCrop refuses margins that are too large.
    const double value = std::max(0.0, ReadNumber(edit->text()) + (up ? kMarginStep : -kMarginStep));
    edit->setText(Number(value));
    UpdatePreviewMargins();
}

void CropPageDialog::UpdatePreviewMargins() {
    // A refusal shown earlier may no longer hold once a margin has changed.
    ClearProblem();
    preview_->SetMargins(TypedMargins());
    const QSizeF size = preview_->CroppedSize();
    croppedSize_->setText(
        QStringLiteral("Cropped page size:  %1 x %2 %3")
            .arg(Number(FromPoints(size.width(), unit_)), Number(FromPoints(size.height(), unit_)), UnitName(unit_)));
}

// Keeps the margins' real size and rewrites their numbers: 1.00 inch is 72 points and becomes
// 25.40 millimetres. The early return also ends the call at once if selecting the entry below
// signals a change again.
void CropPageDialog::SetUnit(CropUnit unit) {
    if (unit == unit_)
        return;
    // Must be read before unit_ changes, or the old numbers would be converted as if typed in the
    // new unit.
    const CropMargins points = TypedMargins();
    unit_ = unit;
    const auto index = std::find(kUnits.begin(), kUnits.end(), unit) - kUnits.begin();
    unitBox_->SetCurSel(static_cast<int>(index));
    WriteMargins(points);
}

// Each choice is written out as range text, so AcceptCrop needs to read only the edit. Page
// numbers in it start at 1, hence the + 1 on the current page. Only Customize lets the user type,
// starting from an empty box.
void CropPageDialog::SetRangeChoice(RangeChoice choice) {
    range_ = choice;
    rangeBox_->SetCurSel(static_cast<int>(choice));
    switch (choice) {
    case RangeChoice::AllPages: rangeEdit_->setText(QStringLiteral("1-%1").arg(pageCount_)); break;
    case RangeChoice::CurrentPage: rangeEdit_->setText(QString::number(currentPage_ + 1)); break;
    case RangeChoice::Customize: rangeEdit_->clear(); break;
    }
    rangeEdit_->setEnabled(choice == RangeChoice::Customize);
    ClearProblem();
}

void CropPageDialog::OnOk() {
    if (tab_ == Tab::Crop)
        AcceptCrop();
    else
        AcceptSplit();
}

// Any refusal shows its reason and returns with the dialog open and pages_ and margins_ untouched.
void CropPageDialog::AcceptCrop() {
    const PageRangeVerdict verdict = CheckPageRangeText(rangeEdit_->text(), pageCount_);
    if (!verdict.ok()) {
        ShowProblem(verdict.problem);
        return;
    }
    // Uses the text handed back by the check, not the raw edit. The selector's index serves as the
    // RangeSubset value, and a negative one counts as All.
    const std::vector<int> pages =
        PagesOfRange(verdict.text, pageCount_, static_cast<RangeSubset>(std::max(0, subsetBox_->GetCurSel())));
    // Reached when the subset leaves nothing, for example current page 4 with Odd.
    if (pages.empty()) {
        ShowProblem(LoadLangString(strings::kCropNoPageInSubset));
        return;
    }
    const CropMargins margins = TypedMargins();
    // Tests every chosen page, since their sizes may differ from the one previewed. The index
    // returned is 0-based, so the message adds 1.
    if (const std::optional<int> refused = FirstPageCropRefuses(document_, pages, margins)) {
        ShowProblem(LoadLangString(strings::kCropMarginsTooLarge).arg(*refused + 1));
        return;
    }
    pages_ = pages;
    margins_ = margins;
    accept();
}
