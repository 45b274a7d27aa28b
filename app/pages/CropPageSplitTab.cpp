// CropPageDialog: the split tab: the split mode and its line counts, the page it splits, and
// the split itself.
#include <QLabel>

#include <algorithm>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/Localize.h"
#include "pages/CropPageDialog.h"
#include "pages/CropPreview.h"
#include "pages/PageSplit.h"
#include "ui/kit/CheckBox.h"
#include "ui/kit/ComboBox.h"
#include "ui/kit/PushButton.h"
#include "ui/kit/RadioButton.h"

namespace {

constexpr int kLabelWidth = 110;
constexpr int kBoxWidth = 80;
constexpr int kModeWidth = 88;
constexpr int kNavWidth = 36;
// The first entry of each parts box stands for this many parts, so the boxes offer 2 to 8 and
// PartsIn adds this value to the chosen index.
constexpr int kFewestParts = 2;
constexpr int kMostParts = 8;

constexpr int kRowsBoxId = 1872;
constexpr int kColumnsBoxId = 1873;
constexpr int kKeepOriginalId = 1876;
constexpr int kResetSplitId = 1879;

// Turns the chosen entry into a number of parts: index 0 gives 2, index 3 gives 5. A box with no
// selection reports a negative index and counts as 2.
int PartsIn(const ComboBox* box) {
    const int index = box->GetCurSel();
    return index < 0 ? kFewestParts : kFewestParts + index;
}

}  // namespace

// Lays the tab out row by row from top, with y carried down, and puts each widget it makes into
// splitWidgets_. preview_ has to exist before this runs, because the closing SetSplitMode call
// already sends it a split.
void CropPageDialog::BuildSplitTab(int left, int top) {
    int y = top;
    splitWidgets_.push_back(AddLabel(QStringLiteral("Split:"), QRect(left, y, kLabelWidth, kRowHeight)));
    // The position of a name is also the SplitMode value its button passes on and its index in
    // modeButtons_. The names must therefore stay in the order of the enumerators.
    const char* modeNames[] = {"Horizontal", "Vertical", "Grid"};
    for (int mode = 0; mode < 3; ++mode) {
        auto* button = new RadioButton(QString::fromLatin1(modeNames[mode]), this);
        button->setGeometry(left + kLabelWidth + mode * kModeWidth, y, kModeWidth, kRowHeight);
        // mode is captured by value, so each button keeps its own number after the loop has moved
        // on.
        connect(button, &QAbstractButton::clicked, this, [this, mode] { SetSplitMode(static_cast<SplitMode>(mode)); });
        modeButtons_.push_back(button);
        splitWidgets_.push_back(button);
    }
    JoinRadioGroup({modeButtons_[0], modeButtons_[1], modeButtons_[2]});
    y += kRowHeight + 12;
    splitWidgets_.push_back(AddLabel(QStringLiteral("Rows x Columns:"), QRect(left, y, kLabelWidth, kRowHeight)));
    // Builds both parts boxes alike. y is captured by value here, so both land on this row
    // whatever y becomes later.
    const auto partsBox = [this, y](int id, int x) {
        auto* box = new ComboBox(this);
        box->SetControlId(id);
        box->setGeometry(x, y, kBoxWidth, kRowHeight);
        for (int parts = kFewestParts; parts <= kMostParts; ++parts)
            box->AddString(QString::number(parts));
        box->SetCurSel(0);
        // Until initialised_ is set, a changed selection leaves the split lines alone.
        connect(box, &ComboBox::SelectionChanged, this, [this] {
            if (initialised_)
                UpdateSplitLines();
        });
        splitWidgets_.push_back(box);
        return box;
    };
    rowsBox_ = partsBox(kRowsBoxId, left + kLabelWidth);
    splitWidgets_.push_back(
        AddLabel(QStringLiteral("x"), QRect(left + kLabelWidth + kBoxWidth + 8, y, 16, kRowHeight)));
    columnsBox_ = partsBox(kColumnsBoxId, left + kLabelWidth + kBoxWidth + 28);
    auto* reset = new PushButton(QStringLiteral("RESET"), this);
    SetControlId(reset, kResetSplitId);
    reset->setGeometry(columnsBox_->geometry().right() + 8, y, 64, kRowHeight);
    // Goes back to even lines for the counts still chosen in the boxes, dropping lines that were
    // dragged, added or deleted. Grid also falls back to Horizontal; the other two modes stay.
    connect(reset, &QAbstractButton::clicked, this, [this] {
        if (splitMode_ == SplitMode::Grid)
            SetSplitMode(SplitMode::Horizontal);
        UpdateSplitLines();
    });
    splitWidgets_.push_back(reset);

    y += kRowHeight + 12;
    keepOriginal_ = new CheckBox(QStringLiteral("Keep original page"), this);
    SetControlId(keepOriginal_, kKeepOriginalId);
    keepOriginal_->setGeometry(left, y, 260, kRowHeight);
    splitWidgets_.push_back(keepOriginal_);

    y += kRowHeight + 12;
    // Starts empty; UpdateSplitLabels writes the text, so the label must be made before
    // SetSplitMode is called below.
    splitCount_ = AddLabel(QString(), QRect(left, y, 360, kRowHeight));
    splitWidgets_.push_back(splitCount_);
    y += kRowHeight;
    splitWidgets_.push_back(
        AddLabel(QStringLiteral("Drag the dashed lines to adjust them."), QRect(left, y, 360, kRowHeight)));
    y += kRowHeight;
    splitWidgets_.push_back(AddLabel(QStringLiteral("+ on top adds a horizontal line, + on the left a vertical one;"),
                                     QRect(left, y, 360, kRowHeight)));
    y += kRowHeight;
    splitWidgets_.push_back(AddLabel(QStringLiteral("x deletes a line."), QRect(left, y, 360, kRowHeight)));

    y += kRowHeight + 12;
    auto* previous = new PushButton(QStringLiteral("<"), this);
    previous->setGeometry(left, y, kNavWidth, kRowHeight);
    splitPageLabel_ = AddLabel(QString(), QRect(left + kNavWidth + 8, y, 90, kRowHeight));
    splitPageLabel_->setAlignment(Qt::AlignCenter);
    auto* next = new PushButton(QStringLiteral(">"), this);
    next->setGeometry(left + kNavWidth + 106, y, kNavWidth, kRowHeight);
    // Both buttons ask for the neighbouring page without a check of their own; ShowSplitPage
    // ignores an index outside the document.
    connect(previous, &QAbstractButton::clicked, this, [this] { ShowSplitPage(splitPage_ - 1); });
    connect(next, &QAbstractButton::clicked, this, [this] { ShowSplitPage(splitPage_ + 1); });
    splitWidgets_.insert(splitWidgets_.end(), {previous, splitPageLabel_, next});

    // Comes last because it reaches the mode buttons, both boxes, the preview and the count label.
    SetSplitMode(SplitMode::Horizontal);
}

// Leaves enabled only the boxes the mode reads: Horizontal uses the rows, Vertical the columns,
// Grid both. Changing the mode also replaces the current lines with even ones.
void CropPageDialog::SetSplitMode(SplitMode mode) {
    splitMode_ = mode;
    modeButtons_[static_cast<size_t>(mode)]->SetCheck(1);
    rowsBox_->setEnabled(mode != SplitMode::Vertical);
    columnsBox_->setEnabled(mode != SplitMode::Horizontal);
    UpdateSplitLines();
}

// The direction a mode does not divide counts as 1, whatever its disabled box shows. With 3 rows
// chosen, Horizontal asks for 3 by 1; Grid with 3 rows and 2 columns asks for 3 by 2. SetEvenSplit
// sends no signal, so the labels are refreshed here.
void CropPageDialog::UpdateSplitLines() {
    const int rows = splitMode_ == SplitMode::Vertical ? 1 : PartsIn(rowsBox_);
    const int columns = splitMode_ == SplitMode::Horizontal ? 1 : PartsIn(columnsBox_);
    preview_->SetEvenSplit(rows, columns);
    UpdateSplitLabels();
}

// Counts the lines in the preview's grid and not the boxes, since the marks in the preview add and
// delete lines without changing a box. An earlier problem message goes away too.
void CropPageDialog::UpdateSplitLabels() {
    const SplitGrid& grid = preview_->Grid();
    splitCount_->setText(QStringLiteral("H: %1    V: %2    => %3 pages")
                             .arg(grid.Horizontal().size())
                             .arg(grid.Vertical().size())
                             .arg(grid.TileCount()));
    ClearProblem();
}

// index counts from 0 and the label from 1, so index 0 of 5 pages reads "1 / 5". The split lines
// stay as they are, because SetPage does not touch the grid.
void CropPageDialog::ShowSplitPage(int index) {
    if (index < 0 || index >= pageCount_)
        return;
    // The preview only borrows the page, so it must drop its pointer before reset releases the
    // object.
    preview_->SetPage(nullptr);
    splitPageObject_.reset();
    splitPage_ = index;
    if (IPDF_Document* engine = document_.GetPDFDocument())
        splitPageObject_.reset(engine->LoadPage(splitPage_));
    // On another tab the page is loaded and remembered, but the preview is not given it.
    if (tab_ == Tab::Split)
        preview_->SetPage(splitPageObject_.get());
    splitPageLabel_->setText(QStringLiteral("%1 / %2").arg(splitPage_ + 1).arg(pageCount_));
}

void CropPageDialog::AcceptSplit() {
    // The split changes the pages, so the preview and the dialog let go of theirs first: a
    // page held open would keep standing for its index after it left the document.
    preview_->SetPage(nullptr);
    splitPageObject_.reset();
    currentPageObject_.reset();
    // The grid outlives the page in the preview, so the lines the user set can still be read after
    // SetPage(nullptr).
    const SplitOutcome outcome =
        SplitPageIntoTiles(document_, splitPage_, preview_->Grid(), keepOriginal_->GetCheck() != 0);
    // A failed split keeps the dialog open, so both pages released above are loaded again before
    // the problem is shown.
    if (!outcome.done) {
        if (IPDF_Document* engine = document_.GetPDFDocument())
            currentPageObject_.reset(engine->LoadPage(currentPage_));
        ShowSplitPage(splitPage_);
        ShowProblem(outcome.problem);
        return;
    }
    // Both results are stored before accept ends the dialog, as the caller reads them once exec
    // returns.
    splitDone_ = true;
    pageToShow_ = outcome.pageToShow;
    accept();
}
