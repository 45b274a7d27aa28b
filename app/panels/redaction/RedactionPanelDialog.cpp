/*
 * Runs the side panel where a document's redaction marks are listed, styled and applied. Painting,
 * hit testing and scrolling share one source of positions, ComputeLayout, which works from the
 * panel's size, scroll offset, marks and selection; a click becomes a zone and index in HitTest
 * and an action in Activate. The list in marks_ is a snapshot of the document, taken again by a
 * timer while the panel is visible and after actions that add or remove marks. Changes of fill and
 * overlay text go to the selected mark, or to the look for new marks when none is selected. After
 * a successful apply the result card and its two buttons replace the marking cards until the user
 * continues marking.
 */
#include "panels/redaction/RedactionPanelDialog.h"

#include <QColorDialog>
#include <QFileInfo>
#include <QMarginsF>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

#include "IPDF_Annot.h"
#include "annotations/tools/RedactTool.h"
#include "annotations/tools/RedactionMarkSteps.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/host/DocumentInterface.h"
#include "security/look/PanelPainting.h"
#include "security/look/SidePanelStyle.h"
#include "security/redaction/RedactionAppearanceDialog.h"
#include "security/redaction/RedactionResultDialog.h"
#include "security/redaction/RedactionSearchDialog.h"
#include "security/redaction/RedactionTexts.h"
#include "ui/kit/SkinnedEdit.h"
#include "ui/ThemeColor.h"
#include "view/PdfView.h"
#include "view/PageViewCommandIds.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"

namespace {

using namespace redaction_texts;

// The gap left of the cards. kCardSideMargins is twice this, so a card leaves the same 14 pixels
// free on its right.
constexpr int kCardLeft = 14;
constexpr int kSwatchSide = 22;
// Swatches 22 pixels wide at a pitch of 28 leave 6 between neighbours, which is the ring's gap of
// 3 on both sides.
constexpr int kSwatchPitch = 28;
// The height that the overlay edit and the chips take together. It moves the link below them from
// content y 308 to 376, and the list card with it, and it comes off the content height while the
// overlay is off.
constexpr int kOverlayRows = 68;
constexpr int kWheelStep = 60;
constexpr int kOverlayEditId = 1905;
// In the chips' order on the panel: an index here is also the index in Layout::chips and in a Chip
// hit. kExemptionPreset is a position in this array, so reordering the entries means changing it
// too.
constexpr unsigned kPresets[] = {kDefaultOverlay, kPresetConfidential, kPresetRedacted, kPresetExemption};
constexpr int kExemptionPreset = 3;
// Where the colour dialog opens: this far below the custom-colour button's lower-left corner.
constexpr int kColorDialogGap = 4;
// The colour the dialog starts from when new marks have no fill.
constexpr int kDefaultCustomFill = WindowsRgb(17, 19, 24);

// How the panel is drawn, in pixels. The cards of the scrolled part are laid out from the
// content's top; each card's parts from the card's own corner.
constexpr double kCardSideMargins = 28;  // both sides together
// A panel 300 pixels wide gets cards of 272; below 148 the cards stop shrinking and stay at 120.
constexpr double kLeastCardWidth = 120;
constexpr double kCardRadius = 8;
constexpr double kButtonRadius = 8;
constexpr double kSwatchRadius = 4;
constexpr double kRingRadius = 6;
constexpr double kRingGap = 3;  // between a swatch and the ring around the current one
constexpr double kOutlineWidth = 1;
constexpr double kRingWidth = 2;
constexpr double kIconStroke = 1.5;
constexpr double kCardInset = 16;       // the result and status cards' margin
constexpr double kCardTitleInset = 12;  // the appearance and list cards' margin
// Text sizes.
constexpr double kTitleSize = 16;
constexpr double kCardTitleSize = 14;
constexpr double kBodySize = 13;
constexpr double kSmallSize = 12;
constexpr double kRowTitleSize = 12.5;
constexpr double kTinySize = 11;
constexpr double kFigureSize = 22;
constexpr double kCountSize = 28;

// The card after applying: a shield beside the title, a summary, three figures and the note
// of the backup.
constexpr double kResultCardTop = 58;
// The card covers content y 58 to 308. The two result buttons follow at 330 and 374, written as
// plain numbers in ComputeLayout, so a taller card means moving them as well.
constexpr double kResultCardHeight = 250;
constexpr double kShieldSide = 28;
constexpr double kShieldStroke = 1.7;
constexpr double kResultTitleLeft = 56;
constexpr double kResultTitleTop = 14;
constexpr double kResultTitleHeight = 32;
constexpr double kResultTitleRightMargin = 14;
constexpr double kSummaryTop = 56;
constexpr double kSummaryHeight = 22;
constexpr double kFiguresTop = 92;
constexpr double kFigureHeight = 60;
constexpr double kFigureNumberHeight = 36;  // the caption below it
constexpr int kFigureCount = 3;
constexpr double kBackupNoteTop = 165;
constexpr double kBackupNoteHeight = 80;

// The status card: the number of pending marks, then what they are and the pages marked.
constexpr double kStatusCardTop = 58;
// Ends at content y 120; the warning runs from 130 to 184 and the appearance card starts at 196.
// These tops are absolute, as are the numbers in ComputeLayout, so a card that grows doesn't push
// down what lies below it.
constexpr double kStatusCardHeight = 62;
constexpr double kPendingCountTop = 8;
constexpr double kPendingCountWidth = 70;
constexpr double kPendingCountHeight = 46;
constexpr double kStatusTextLeft = 90;
constexpr double kStatusTextRightMargin = 10;
constexpr double kPendingTop = 10;
constexpr double kPagesMarkedTop = 32;
constexpr double kStatusTextHeight = 20;
// The warning under it.
constexpr double kWarningTop = 130;
constexpr double kWarningHeight = 54;
constexpr QMarginsF kWarningPadding(12, 8, 12, 6);

// The appearance card: its title, the fill row of swatches, the overlay row with its switch
// and chips, and the link to more settings, with room below.
constexpr double kAppearanceTop = 196;
constexpr double kAppearanceBottomPadding = 14;
constexpr double kCardTitleTop = 10;
constexpr double kAppearanceTitleWidth = 150;
constexpr double kCardTitleHeight = 22;
constexpr double kFillRowTop = 233;
constexpr double kFillLabelWidth = 120;
constexpr double kFillLabelHeight = 22;
constexpr double kOverlayRowTop = 271;
constexpr double kOverlayLabelWidth = 160;
constexpr double kOverlayLabelHeight = 19;
constexpr double kNoFillSlashInset = 3;  // the red slash of the empty swatch
constexpr double kPlusInset = 4;         // the custom-colour button's plus
constexpr double kKnobInset = 2;
// With the inset of 2 above and below, the knob fills the switch's height of 19.
constexpr double kKnobSide = 15;
// Half of a chip's height of 24, which gives it fully round ends.
constexpr double kChipRadius = 12;

// The list card: its title with the count badge, the empty list's hint and button, or a row
// per mark with its icon, two lines and, while lit, the locate and delete icons.
constexpr double kListHeader = 36;  // the rows start below it
constexpr double kEmptyListHeight = 158;
constexpr double kListBottomPadding = 10;
constexpr double kListTitleTop = 8;
constexpr double kListTitleWidth = 160;
constexpr double kBadgeRightOffset = 44;  // from the card's right to the badge's left
constexpr double kBadgeTop = 10;
constexpr double kBadgeWidth = 32;
constexpr double kBadgeHeight = 18;
constexpr double kEmptyTitleTop = 44;
constexpr double kEmptyTitleHeight = 22;
constexpr double kEmptyHintInset = 30;
constexpr double kEmptyHintTop = 70;
constexpr double kEmptyHintHeight = 36;
constexpr double kRowLitInset = 2;  // top and bottom
constexpr double kRowLitRadius = 6;
constexpr double kRowIconLeft = 8;
constexpr double kRowIconTop = 9;
constexpr double kRowIconSide = 18;
constexpr double kRowTextLeft = 34;
// That is 34 pixels before the text and 60 after it. The locate icon starts 50 from the right, so
// the text ends 10 pixels before it.
constexpr double kRowTextRoom = 94;  // the row's width less the text's
constexpr double kRowTitleTop = 2;
constexpr double kRowTitleHeight = 18;
constexpr double kRowDetailTop = 18;
constexpr double kRowDetailHeight = 16;
// HitTest repeats these places as plain numbers: 50 to 28 pixels from the right edge for locate
// and 26 to 4 for delete, with icons 22 wide. Change them there too, or clicks no longer match the
// drawn icons.
constexpr double kLocateRightOffset = 50;  // from the row's right to the icon's left
constexpr double kDeleteRightOffset = 26;
constexpr double kRowActionTop = 7;
constexpr double kRowActionSide = 22;

// The fixed header with the title, and the footer's divider and the count pill on Apply.
constexpr double kPanelTitleLeft = 16;
constexpr double kPanelTitleRightMargin = 60;
constexpr double kDividerHeight = 1;
constexpr double kApplyCountRoom = 40;  // at the Apply button's right, left of its text
constexpr double kPillRightOffset = 44;
constexpr double kPillTop = 8;
constexpr double kPillWidth = 32;
constexpr double kPillHeight = 17;
constexpr int kPillAlpha = 70;
constexpr double kDisabledApplyMix = 0.5;

double CardWidth(double panelWidth) { return std::max(kLeastCardWidth, panelWidth - kCardSideMargins); }

// The system colour dialog with every colour on offer, kept inside the work area of the
// screen under at.
std::optional<int> AskSystemColor(QWidget* parent, int initial, QPoint at) {
    QColorDialog dialog(theme_color::FromColorRef(initial), parent);
    // The dialog needs its size before it is shown, because the placing below works with it.
    dialog.adjustSize();
    QRect frame(at, dialog.frameGeometry().size());
    // A point that lies on no screen gives null; the dialog then stays exactly where it was asked
    // for.
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        // The far edge is applied first and the near edge last, so a dialog larger than the work
        // area still shows its upper-left corner. In an area from x 0 to 1919, a frame 500 wide
        // wanted at 1800 moves to 1419.
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width())));
        frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height())));
    }
    dialog.move(frame.topLeft());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    return WindowsRgb(chosen.red(), chosen.green(), chosen.blue());
}

// Compares the low 24 bits, so a colour with something in its high byte still matches its swatch.
// PaintSwatches shows a fill that fails this test on the custom-colour button.
bool IsSwatch(int color) {
    return std::any_of(std::begin(RedactionPanelDialog::kSwatches), std::end(RedactionPanelDialog::kSwatches),
                       [color](int swatch) { return swatch == color || (swatch & 0xFFFFFF) == (color & 0xFFFFFF); });
}

// The text a chip puts into the edit. The exemption chip has its own text here, separate from the
// kPresets entry drawn as its label; for the other chips label and text are the same.
QString PresetText(int chip) {
    return chip == kExemptionPreset ? RedactionText(kExemptionText) : RedactionText(kPresets[chip]);
}

}  // namespace

// Every clickable place, in panel coordinates for the present scroll position.
struct RedactionPanelDialog::Layout {
    // A place that doesn't exist in the present state stays a null rectangle, which contains no
    // point. That is why HitTest can test emptyStart without asking whether the list is empty.
    QRectF close, clearAll, apply, applyToAll, customColor, overlaySwitch, overlayEdit, more, listCard, emptyStart;
    QRectF viewReport, continueMarking;
    // chips is empty while the overlay is off. The index of a row is also the index of its mark in
    // marks_, but there are at most kMaxRows rows, however many marks there are.
    std::vector<QRectF> swatches, chips, rows;
    QRectF content;  // the scrolled part between header and footer
    // A content position, unlike the rectangles, which are already on the panel. PaintCard adds y0
    // to it, so adding y0 before the call would count the scroll offset twice.
    double listTop = 0;
    int contentHeight = 0;
    // The negative of the scroll offset. Scrolled by 60, the status card at content y 58 starts at
    // panel y -2, behind the header.
    double y0 = 0;  // content y 0 on the panel
};

// The edit starts hidden; painting gives it its place and shows it. The look's overlay text is
// written into it before the first refresh, because that refresh replaces it with the selected
// mark's text when the document has marks.
RedactionPanelDialog::RedactionPanelDialog(PdfView* pageView, QWidget* parent)
    : QWidget(parent), pageView_(pageView), overlayEdit_(new SkinnedEdit(this)) {
    // Without tracking, moves would arrive only while a button is held, and the hover effects
    // would not follow the mouse.
    setMouseTracking(true);
    // Holds because paintEvent starts by filling the whole widget; a paint path that left parts
    // untouched would show stale pixels.
    setAttribute(Qt::WA_OpaquePaintEvent);
    overlayEdit_->setProperty("controlId", kOverlayEditId);
    overlayEdit_->SetCentredText(false, true);
    overlayEdit_->hide();
    connect(overlayEdit_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!suppressEditChange_)
            OnOverlayTextChanged(text);
    });
    refresh_.setInterval(kRefreshMs);
    // Marks can also be made or removed outside this panel, so the document is asked again at an
    // interval. A hidden panel skips the work and can therefore hold an old list.
    connect(&refresh_, &QTimer::timeout, this, [this] {
        if (isVisible())
            RefreshMarks(false);
    });
    refresh_.start();
    WriteEdit(Appearance().overlayText);
    RefreshMarks(true);
}

// Null without a page view, without the tool, or when the tool of that name is of another class.
// dynamic_cast passes a null tool through as null, so one check at the end is enough.
RedactionAppearance* RedactionPanelDialog::ToolAppearance() const {
    ToolInterface* tool = pageView_ ? pageView_->Host().GetToolByName(RedactTool::kName) : nullptr;
    auto* redact = dynamic_cast<RedactTool*>(tool);
    return redact ? &redact->Appearance() : nullptr;
}

// Gives the redaction tool's own settings, so a change made through the reference is a change to
// the tool. Without the tool the panel works on fallbackAppearance_. The lookup is repeated at
// each call, so a tool that appears later takes over, and the fallback's values are not copied to
// it.
RedactionAppearance& RedactionPanelDialog::Appearance() {
    RedactionAppearance* tool = ToolAppearance();
    return tool ? *tool : fallbackAppearance_;
}

const RedactionAppearance& RedactionPanelDialog::Appearance() const {
    const RedactionAppearance* tool = ToolAppearance();
    return tool ? *tool : fallbackAppearance_;
}

bool RedactionPanelDialog::RunCommand(int id) {
    switch (id) {
    case view_commands::kRedactMarkPage: MarkWholePage(); return true;
    case view_commands::kRedactApply:
        // The command can come while the panel is hidden and its timer does nothing, so the list
        // is brought up to date first.
        RefreshMarks(true);
        ApplyRedactions();
        return true;
    case view_commands::kRedactSearch: ShowSearchDialog(); return true;
    case view_commands::kRedactAppearance: ShowAppearanceDialog(); return true;
    default: return false;
    }
}

// Sets the edit without treating the new text as typing. Without the flag, selecting a mark would
// send its text through OnOverlayTextChanged, which writes it to the mark, sets the document
// modified and repaints the pages.
void RedactionPanelDialog::WriteEdit(const QString& text) {
    suppressEditChange_ = true;
    overlayEdit_->setText(text);
    suppressEditChange_ = false;
}

// Takes a new snapshot of the document's marks. The entries carry annotation pointers that later
// edits use directly, so code that adds or removes marks has to end with a refresh. Selection,
// edit and scroll offset are touched only when forced or when the number of marks has changed;
// otherwise the timer would overwrite the edit while the user types.
void RedactionPanelDialog::RefreshMarks(bool force) {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (!document || !document->GetPDFDocument()) {
        // With no document there is nothing the old annotation pointers could belong to, so list
        // and selection are dropped together.
        marks_.clear();
        selected_ = -1;
        update();
        return;
    }
    marks_ = CollectRedactionMarks(document);
    const int count = static_cast<int>(marks_.size());
    if (force || count != lastCount_) {
        lastCount_ = count;
        // An index still in range is kept, even if it now means another mark. Otherwise the first
        // mark is selected, or none in an empty list: with selection 4, a count of 3 gives 0 and a
        // count of 0 gives -1.
        if (selected_ >= count || selected_ < 0)
            selected_ = count > 0 ? 0 : -1;
        if (selected_ >= 0)
            WriteEdit(marks_[static_cast<size_t>(selected_)].text);
        // A shorter list can leave the offset past the end. The inner maximum keeps the visible
        // height from going negative in a very low panel, the outer one gives 0 when everything
        // fits. ScrollBy uses the same limit, so keep the two alike.
        scroll_ = std::clamp(scroll_, 0, std::max(0, ComputeLayout().contentHeight - std::max(0, height() - 101)));
    }
    update();
}

// Callers pass false when marks were added, removed or changed, which needs just a new picture of
// the pages. The apply workflow gets a callback that passes true: page content is then different,
// so the text of the loaded page items is read again and listeners are told about the whole page
// range.
void RedactionPanelDialog::RepaintPages(bool contentChanged) {
    if (!pageView_)
        return;
    if (contentChanged) {
        for (int i = 0; i < pageView_->PageItemCount(); ++i) {
            // Pages that have no item yet give null here and have nothing to reload.
            if (PageViewItem* item = pageView_->PeekPageItem(i))
                item->ReloadPageText();
        }
    }
    pageView_->RefreshViewer();
    pageView_->InvalidateView();
    // The thumbnails and other page pictures follow.
    if (contentChanged && pageView_->Document())
        pageView_->Host().FirePagesChanged(pageView_->Document(),
                                           PageIndexRun(0, pageView_->Document()->GetPageCount()));
}

void RedactionPanelDialog::MarkWholePage() {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (!document)
        return;
    int index = -1;
    auto* item = dynamic_cast<PageViewItem*>(document->GetCurrentPageObject(&index));
    const PageRect visible = VisiblePageRect(item ? item->GetPage() : nullptr);
    // Page coordinates grow upwards, so top must be greater than bottom: a page from 0 to 792
    // passes with bottom 0 and top 792. A rectangle without width or height gets no mark.
    if (visible.right <= visible.left || visible.top <= visible.bottom)
        return;
    if (MarkRedactionsAsOneStep(pageView_->Host(), item, {visible}, Appearance(), RedactMarkKind::Page) > 0) {
        RepaintPages(false);
        RefreshMarks(true);
    }
}

// Called back by the search dialog for the finds of one page, and returns how many marks were
// made; a page without an item gives 0. It neither repaints nor refreshes: ShowSearchDialog does
// both once, after the dialog has closed.
int RedactionPanelDialog::MarkFind(int pageIndex, const std::vector<PageRect>& rects) {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    auto* item = document ? dynamic_cast<PageViewItem*>(document->GetPageObject(pageIndex)) : nullptr;
    return item ? MarkRedactionsAsOneStep(pageView_->Host(), item, rects, Appearance(), RedactMarkKind::Search) : 0;
}

// Hands the work to RunRedactionWorkflow and decides from its result whether the panel changes to
// the result view. The right to modify the document is checked before anything else happens.
void RedactionPanelDialog::ApplyRedactions() {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (!document || !EnsureDocumentRight(document, DocumentRight::Modify, this))
        return;
    int current = 0;
    document->GetCurrentPageObject(&current);
    // Works on a copy, so the default callback below serves this run and prompts_ stays as it was
    // set.
    RedactionPrompts prompts = prompts_;
    if (!prompts.pagesChanged)
        prompts.pagesChanged = [this] { RepaintPages(true); };
    const RedactionRun run =
        RunRedactionWorkflow(document, current, Appearance(), pageView_->Host().GetFontList(), this, prompts);
    // A run that stopped at a page it couldn't erase still counts when marks were applied before
    // that: with 5 marks applied the result card appears, with 0 the panel stays in marking mode
    // like after any other outcome.
    if (run.result.status == RedactApplyResult::kApplied ||
        (run.result.status == RedactApplyResult::kPageNotErased && run.result.marksApplied > 0)) {
        lastResult_ = run.result;
        // The result dialog may have deleted it.
        backupPath_ = QFileInfo::exists(run.backupPath) ? run.backupPath : QString();
        resultMode_ = true;
    }
    RefreshMarks(true);
}

void RedactionPanelDialog::ShowSearchDialog() {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (!document)
        return;
    int current = 0;
    document->GetCurrentPageObject(&current);
    RedactionSearchDialog dialog(
        document, current,
        [this](int pageIndex, const std::vector<PageRect>& rects) { return MarkFind(pageIndex, rects); }, this);
    // Cancelling skips the repaint, but the list is refreshed either way.
    if (dialog.exec() == QDialog::Accepted)
        RepaintPages(false);
    RefreshMarks(true);
}

// The choice goes to two places: the look for new marks, and the selected mark if there is one.
// Cancelling changes neither.
void RedactionPanelDialog::ShowAppearanceDialog() {
    RedactionAppearanceDialog dialog(Appearance(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const RedactionAppearance chosen = dialog.Chosen();
    RedactionAppearance& look = Appearance();
    // Read before the assignment below, which overwrites the look as a whole.
    const int keptFill = look.fillColor;
    look = chosen;
    // A choice of no fill is not taken over into the look, which keeps the colour it had. The
    // selected mark further down is given the chosen value itself.
    if (chosen.fillColor == RedactionAppearance::kNoFill)
        look.fillColor = keptFill;
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (document && selected_ >= 0 && selected_ < static_cast<int>(marks_.size())) {
        IPDF_Annot* mark = marks_[static_cast<size_t>(selected_)].annot;
        SetRedactionMarkFill(mark, chosen.fillColor);
        // A mark has no separate overlay switch: an empty text is what turns its overlay off, and
        // OverlayShown reads it the same way.
        SetRedactionMarkText(mark, chosen.overlayEnabled ? chosen.overlayText : QString());
        document->SetModified(1);
        RepaintPages(false);
    }
    // This text stays only when no mark is selected; the refresh that follows writes the selected
    // mark's text over it.
    WriteEdit(chosen.overlayText);
    RefreshMarks(true);
}

// Gives the two lines of a list row: the overlay text, or the kind of mark when it has none, then
// page and kind. Page indexes count from 0, so index 4 is shown as 5. An index out of range still
// gives two strings, because PaintMarkRow reads both without checking.
QStringList RedactionPanelDialog::RowText(int index) const {
    if (index < 0 || index >= static_cast<int>(marks_.size()))
        return {QString(), QString()};
    const RedactMarkEntry& mark = marks_[static_cast<size_t>(index)];
    const QString kind = RedactMarkKindName(mark.kind);
    return {mark.text.isEmpty() ? kind : mark.text, RedactionText(kFindLine).arg(mark.pageIndex + 1).arg(kind)};
}

void RedactionPanelDialog::SelectMark(int index) {
    if (index < 0 || index >= static_cast<int>(marks_.size()))
        return;
    selected_ = index;
    WriteEdit(marks_[static_cast<size_t>(index)].text);
    update();
}

// With a mark selected the colour goes to that mark and the look for new marks stays unchanged;
// without one it is the other way round. No refresh is needed, since CurrentFill reads the colour
// from the annotation itself.
void RedactionPanelDialog::SetFillColor(int color) {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (selected_ >= 0 && selected_ < static_cast<int>(marks_.size())) {
        // Choosing no fill leaves a selected mark's colour as it is; the value is taken over only
        // into the look for new marks.
        if (color != RedactionAppearance::kNoFill && document) {
            SetRedactionMarkFill(marks_[static_cast<size_t>(selected_)].annot, color);
            document->SetModified(1);
            RepaintPages(false);
        }
    } else {
        Appearance().fillColor = color;
    }
    update();
}

void RedactionPanelDialog::ChooseCustomColor() {
    const int fill = Appearance().fillColor;
    const int initial = fill == RedactionAppearance::kNoFill ? kDefaultCustomFill : fill;
    const QRectF button = ComputeLayout().customColor;
    const QPoint at = mapToGlobal(QPoint(qRound(button.left()), qRound(button.bottom()) + kColorDialogGap));
    // A set askColor_ replaces the system dialog and gets the same starting colour and screen
    // position. An empty answer means the user cancelled, and the fill stays.
    const std::optional<int> chosen = askColor_ ? askColor_(initial, at) : AskSystemColor(this, initial, at);
    if (chosen)
        SetFillColor(*chosen);
}

void RedactionPanelDialog::SetOverlayEnabled(bool on) {
    QString text = overlayEdit_->text();
    // For a mark an empty text means no overlay, so switching on with an empty edit would have no
    // effect. The look's text fills in, and the default text if that is empty too.
    if (on && text.isEmpty()) {
        text = Appearance().overlayText.isEmpty() ? RedactionText(kDefaultOverlay) : Appearance().overlayText;
        WriteEdit(text);
    }
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (selected_ >= 0 && selected_ < static_cast<int>(marks_.size()) && document) {
        RedactMarkEntry& entry = marks_[static_cast<size_t>(selected_)];
        // The snapshot is changed together with the annotation, since the switch, the row's icon
        // and its title are drawn from the entry. The edit keeps its text when the overlay goes
        // off, so switching it on again brings the same words back.
        entry.text = on ? text : QString();
        SetRedactionMarkText(entry.annot, entry.text);
        document->SetModified(1);
        RepaintPages(false);
    } else {
        Appearance().overlayEnabled = on;
        if (on)
            Appearance().overlayText = text;
    }
    update();
}

// Receives typed text from the edit and is also called for a chip; text set through WriteEdit
// doesn't arrive here by itself. Each change goes straight to the mark, so typing three letters
// writes the annotation three times.
void RedactionPanelDialog::OnOverlayTextChanged(const QString& text) {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (selected_ >= 0 && selected_ < static_cast<int>(marks_.size()) && document) {
        RedactMarkEntry& entry = marks_[static_cast<size_t>(selected_)];
        entry.text = text;
        SetRedactionMarkText(entry.annot, text);
        document->SetModified(1);
        RepaintPages(false);
    } else {
        Appearance().overlayText = text;
        // Emptying the edit switches the overlay off for new marks, just as an empty text does for
        // a selected one.
        Appearance().overlayEnabled = !text.isEmpty();
    }
    update();
}

// Writes to every mark in the snapshot, including those beyond the kMaxRows shown as rows. Fill
// and switch are taken from the look for new marks, the text from the edit. The closing refresh
// brings the new texts into the list.
void RedactionPanelDialog::ApplyToAll() {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (!document || marks_.empty())
        return;
    const RedactionAppearance& look = Appearance();
    for (const RedactMarkEntry& mark : marks_) {
        SetRedactionMarkFill(mark.annot, look.fillColor);
        SetRedactionMarkText(mark.annot, look.overlayEnabled ? overlayEdit_->text() : QString());
    }
    document->SetModified(1);
    RepaintPages(false);
    RefreshMarks(true);
}

void RedactionPanelDialog::ClearAll() {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (!document || marks_.empty())
        return;
    // A set askClear_ replaces the question box; a false answer from either leaves the marks
    // alone.
    const bool yes = askClear_ ? askClear_()
                               : QMessageBox::question(this, RedactionText(kRedactionTitle),
                                                       RedactionText(kClearAllQuestion)) == QMessageBox::Yes;
    if (!yes)
        return;
    if (ClearRedactionMarks(document) > 0)
        RepaintPages(false);
    RefreshMarks(true);
}

// An index out of range is ignored. The refresh after a removal drops the entry whose annotation
// is gone and moves the selection if it now points past the end.
void RedactionPanelDialog::RemoveMarkAt(int index) {
    DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
    if (index < 0 || index >= static_cast<int>(marks_.size()))
        return;
    if (RemoveRedactionMark(document, marks_[static_cast<size_t>(index)].annot)) {
        RepaintPages(false);
        RefreshMarks(true);
    }
}

// The selected mark decides, by having a text or not; the look's switch counts only while no mark
// is selected. Layout, switch and edit all follow this answer.
bool RedactionPanelDialog::OverlayShown() const {
    if (selected_ >= 0 && selected_ < static_cast<int>(marks_.size()))
        return !marks_[static_cast<size_t>(selected_)].text.isEmpty();
    return Appearance().overlayEnabled;
}

// The fill shown as current. A mark that yields no interior colour falls back to the look's fill,
// which is returned unmasked so that kNoFill can still be recognised.
int RedactionPanelDialog::CurrentFill() const {
    if (selected_ >= 0 && selected_ < static_cast<int>(marks_.size())) {
        int color = 0;
        if (marks_[static_cast<size_t>(selected_)].annot->GetInteriorColor(&color))
            return color & 0xFFFFFF;
    }
    return Appearance().fillColor;
}

// Computed anew at each call and not stored, so a changed size, mark list or scroll offset can't
// leave old places behind. Painting and HitTest both use it, which keeps what is drawn and what
// can be clicked in step.
RedactionPanelDialog::Layout RedactionPanelDialog::ComputeLayout() const {
    Layout l;
    const double w = width();
    const double h = height();
    const double cw = CardWidth(w);
    const double footer = h - kFooterHeight;
    l.close = QRectF(w - 36, 10, 26, 26);
    l.clearAll = QRectF(14, footer + 11, 88, 33);
    // Starts 8 pixels after Clear all, which ends at 102, and ends 14 before the panel's right
    // edge. The width stops at 0 in a panel narrower than 124.
    l.apply = QRectF(110, footer + 11, std::max(0.0, w - 124), 33);
    l.content = QRectF(0, kHeaderHeight, w, std::max(0.0, footer - kHeaderHeight));
    l.y0 = -scroll_;
    // Turns content positions into panel positions. Header and footer parts above don't go through
    // it, which is why they don't scroll.
    const auto at = [&](double x, double y, double width, double height) { return QRectF(x, l.y0 + y, width, height); };
    // The marking parts keep their null rectangles and empty lists in this mode, and only the two
    // buttons are placed.
    if (InResultMode()) {
        l.viewReport = at(kCardLeft, 330, cw, 36);
        l.continueMarking = at(kCardLeft, 374, cw, 36);
        l.contentHeight = 430;
        return l;
    }
    l.applyToAll = at(kCardLeft + cw - 100, 210, 88, 18);
    for (int k = 0; k < static_cast<int>(std::size(kSwatches)); ++k)
        l.swatches.push_back(at(kCardLeft + cw - 160 + k * kSwatchPitch, kFillRowTop, kSwatchSide, kSwatchSide));
    l.customColor = at(kCardLeft + cw - 160 + static_cast<double>(std::size(kSwatches)) * kSwatchPitch, kFillRowTop,
                       kSwatchSide, kSwatchSide);
    l.overlaySwitch = at(kCardLeft + cw - 46, kOverlayRowTop, 34, 19);
    const bool overlay = OverlayShown();
    double more = 308;
    if (overlay) {
        l.overlayEdit = at(26, 306, cw - 24, 30);
        double x = 26;
        for (int chip = 0; chip < static_cast<int>(std::size(kPresets)); ++chip) {
            const double textWidth = MeasurePanelText(RedactionText(kPresets[chip]), 13, font().family()).width() + 16;
            // The measured width includes 16 pixels of padding. A text 14 wide gives 30 and is
            // widened to 34, a text 40 wide gives 56. Chips follow each other with a gap of 5 and
            // don't wrap.
            const double width = textWidth <= 30 ? 34 : textWidth;
            l.chips.push_back(at(x, 342, width, 24));
            x += width + 5;
        }
        // From 308 to 376: the edit takes 306 to 336 and the chips 342 to 366, so the link moves
        // below both.
        more += kOverlayRows;
    }
    l.more = at(26, more, 160, 16);
    l.listTop = more + 36;
    l.listCard = at(kCardLeft, l.listTop, cw, 0);
    // Only the rows are limited; the count badge, the footer's count and the actions on all marks
    // still use the full list.
    const int rows = std::min(static_cast<int>(marks_.size()), kMaxRows);
    if (rows == 0)
        l.emptyStart = at(kCardLeft + cw / 2 - 60, l.listTop + 110, 120, 30);
    for (int i = 0; i < rows; ++i)
        l.rows.push_back(at(kCardLeft + 4, l.listTop + kListHeader + i * kRowHeight, cw - 8, kRowHeight));
    // Measured from content y 0, header area included. An empty list gives 158 + 423 = 581 with
    // the overlay on, and 68 less, 513, with it off.
    l.contentHeight =
        (rows == 0 ? static_cast<int>(kEmptyListHeight) : kRowHeight * rows) + 423 - (overlay ? 0 : kOverlayRows);
    return l;
}

// Tells which part lies under the point, with its index in its list or -1 where there is no list.
// The fixed parts are tested before the scrolled ones, because scrolled parts can have places that
// reach under the footer.
RedactionPanelDialog::Hit RedactionPanelDialog::HitTest(QPointF p) const {
    const Layout l = ComputeLayout();
    if (l.close.contains(p))
        return {Zone::Close, -1};
    if (p.y() >= height() - kFooterHeight) {
        if (l.clearAll.contains(p))
            return {Zone::ClearAll, -1};
        if (l.apply.contains(p))
            return {Zone::Apply, -1};
        return {};
    }
    // Rows and buttons scrolled behind the header keep their rectangles there; this test stops a
    // click on the header from reaching them.
    if (!l.content.contains(p))
        return {};
    if (InResultMode()) {
        if (l.viewReport.contains(p))
            return {Zone::ViewReport, -1};
        if (l.continueMarking.contains(p))
            return {Zone::ContinueMarking, -1};
        return {};
    }
    // The link is drawn only when there are marks, so its place must not react without them
    // either.
    if (!marks_.empty() && l.applyToAll.contains(p))
        return {Zone::ApplyToAll, -1};
    for (size_t k = 0; k < l.swatches.size(); ++k) {
        if (l.swatches[k].contains(p))
            return {Zone::Swatch, static_cast<int>(k)};
    }
    if (l.customColor.contains(p))
        return {Zone::CustomColor, -1};
    if (l.overlaySwitch.contains(p))
        return {Zone::OverlaySwitch, -1};
    for (size_t c = 0; c < l.chips.size(); ++c) {
        if (l.chips[c].contains(p))
            return {Zone::Chip, static_cast<int>(c)};
    }
    if (l.more.contains(p))
        return {Zone::MoreAppearance, -1};
    if (l.emptyStart.contains(p))
        return {Zone::StartMarking, -1};
    for (size_t i = 0; i < l.rows.size(); ++i) {
        const QRectF& row = l.rows[i];
        if (!row.contains(p))
            continue;
        const double right = row.right();
        // The icons take the full height of the row, and the 2 pixels between them count as the
        // row. In a row ending at 282, locate runs from 232 to 254 and delete from 256 to 278.
        if (p.x() >= right - 50 && p.x() < right - 28)
            return {Zone::Locate, static_cast<int>(i)};
        if (p.x() >= right - 26 && p.x() < right - 4)
            return {Zone::Delete, static_cast<int>(i)};
        return {Zone::Row, static_cast<int>(i)};
    }
    return {};
}

// Carries out a hit. Some indexes are used unchecked, so the hit has to come from a HitTest made
// just before, as in mouseReleaseEvent; a stored one could point past the end of a list that has
// since shrunk.
void RedactionPanelDialog::Activate(Hit hit) {
    switch (hit.zone) {
    case Zone::Close:
        if (pageView_)
            pageView_->ShowRightPanel(false, right_panel::kRedaction);
        break;
    case Zone::Swatch: SetFillColor(kSwatches[hit.index]); break;
    case Zone::CustomColor: ChooseCustomColor(); break;
    case Zone::OverlaySwitch: SetOverlayEnabled(!OverlayShown()); break;
    case Zone::Chip: {
        const QString text = PresetText(hit.index);
        // The edit must be written first, because SetOverlayEnabled takes its text from there and
        // would otherwise switch the overlay on with the old words.
        WriteEdit(text);
        SetOverlayEnabled(true);
        OnOverlayTextChanged(text);
        break;
    }
    case Zone::MoreAppearance: ShowAppearanceDialog(); break;
    case Zone::ApplyToAll: ApplyToAll(); break;
    case Zone::Row: SelectMark(hit.index); break;
    case Zone::Locate:
        // Selecting first puts the mark's text into the edit and highlights its row before the
        // view moves to the page.
        SelectMark(hit.index);
        if (pageView_)
            pageView_->GoToPage(marks_[static_cast<size_t>(hit.index)].pageIndex, 1);
        break;
    case Zone::Delete: RemoveMarkAt(hit.index); break;
    case Zone::StartMarking:
        if (pageView_)
            pageView_->Host().SetCurrentToolByName(RedactTool::kName, 1);
        break;
    case Zone::ClearAll: ClearAll(); break;
    case Zone::Apply: ApplyRedactions(); break;
    case Zone::ViewReport: {
        DocumentInterface* document = pageView_ ? pageView_->Document() : nullptr;
        const char16_t* path = document ? document->GetPathName() : nullptr;
        RedactionResultDialog dialog(
            RedactionReport{lastResult_.marksApplied, lastResult_.pagesCovered, lastResult_.objectsRemoved, backupPath_,
                            QDateTime::currentDateTime()},
            document ? document->GetPDFDocument() : nullptr, path ? QString::fromUtf16(path) : QString(), backupPath_,
            this);
        dialog.exec();
        // The file may have gone while the dialog was open. An empty path makes PaintResult leave
        // out the backup note.
        if (!QFileInfo::exists(backupPath_))
            backupPath_.clear();
        update();
        break;
    }
    case Zone::ContinueMarking:
        // The result state is dropped before the refresh, since the refresh lays the panel out
        // again to limit the scroll offset.
        resultMode_ = false;
        lastResult_ = {};
        backupPath_.clear();
        if (pageView_)
            pageView_->Host().SetCurrentToolByName(RedactTool::kName, 1);
        RefreshMarks(true);
        break;
    case Zone::None: break;
    }
}

void RedactionPanelDialog::mouseMoveEvent(QMouseEvent* event) {
    const Hit hit = HitTest(event->position());
    // Repaints only when the mouse enters another part, not for every move inside the same one.
    if (hit.zone != hover_.zone || hit.index != hover_.index) {
        hover_ = hit;
        update();
    }
}

void RedactionPanelDialog::leaveEvent(QEvent*) {
    hover_ = {};
    update();
}

void RedactionPanelDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Activate(HitTest(event->position()));
}

// Moves the content by the given pixels, down for positive values, and stops at both ends. Content
// of 581 in a panel 500 high leaves 399 visible, so the offset ends at 182; in a panel 700 high it
// stays 0.
void RedactionPanelDialog::ScrollBy(int pixels) {
    const int largest = std::max(0, ComputeLayout().contentHeight - std::max(0, height() - 101));
    scroll_ = std::clamp(scroll_ + pixels, 0, largest);
    update();
}

void RedactionPanelDialog::wheelEvent(QWheelEvent* event) {
    // A wheel notch is 120 and turning away from the user is positive, so 120 gives -60 and moves
    // back towards the top, while -240 gives 120.
    ScrollBy(-event->angleDelta().y() / 120 * kWheelStep);
    event->accept();
}

// Scrolling by 0 only applies the limits again: a taller panel shows more, and the old offset may
// now be too large.
void RedactionPanelDialog::resizeEvent(QResizeEvent*) { ScrollBy(0); }

void RedactionPanelDialog::paintEvent(QPaintEvent*) {
    const SidePanelStyle style = SidePanelStyle::Current();
    const Layout layout = ComputeLayout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), style.panelBackground);
    painter.save();
    // Keeps scrolled cards out of header and footer. The clip ends with the restore below, so the
    // fixed parts can be painted outside it.
    painter.setClipRect(layout.content);
    if (InResultMode()) {
        PaintResult(painter, style, layout);
    } else {
        PaintStatus(painter, style, layout);
        PaintAppearance(painter, style, layout);
        PaintMarkList(painter, style, layout);
    }
    painter.restore();
    PaintHeaderAndFooter(painter, style, layout);
    // The edit is a real child widget, so painting over the content can't move it. Placing it here
    // means that a call of update is enough after scrolling, selecting or switching the overlay.
    PlaceOverlayEdit(layout);
}

// Takes the top in content coordinates and returns the card in panel coordinates, so callers place
// their parts from the returned box without adding the scroll offset again.
QRectF RedactionPanelDialog::PaintCard(QPainter& painter, const SidePanelStyle& style, const Layout& layout, double top,
                                       double height) const {
    const QRectF box(kCardLeft, layout.y0 + top, CardWidth(width()), height);
    FillRoundRect(painter, box, kCardRadius, style.cardBackground);
    DrawRoundRect(painter, box, kCardRadius, style.cardBorder, kOutlineWidth);
    return box;
}

void RedactionPanelDialog::PaintResult(QPainter& painter, const SidePanelStyle& style, const Layout& layout) const {
    const QString& face = style.fontFace;
    const double cardWidth = CardWidth(width());
    const double textWidth = cardWidth - 2 * kCardInset;
    const QRectF box = PaintCard(painter, style, layout, kResultCardTop, kResultCardHeight);
    DrawLineIcon(painter, LineIcon::ShieldTick,
                 QRectF(box.left() + kCardInset, box.top() + kCardInset, kShieldSide, kShieldSide), style.accent,
                 kShieldStroke);
    DrawPanelText(painter, RedactionText(kResultTitle),
                  QRectF(box.left() + kResultTitleLeft, box.top() + kResultTitleTop,
                         cardWidth - kResultTitleLeft - kResultTitleRightMargin, kResultTitleHeight),
                  style.titleText, kTitleSize, face, PanelTextAlign::Left, true);
    DrawPanelText(painter, AppliedSummaryText(lastResult_.marksApplied, lastResult_.objectsRemoved),
                  QRectF(box.left() + kCardInset, box.top() + kSummaryTop, textWidth, kSummaryHeight), style.bodyText,
                  kBodySize, face);
    const int figures[kFigureCount] = {lastResult_.marksApplied, lastResult_.pagesCovered, lastResult_.objectsRemoved};
    const unsigned oneCaptions[kFigureCount] = {kFigureMark, kFigurePage, kFigureObject};
    const unsigned captions[kFigureCount] = {kFigureMarks, kFigurePages, kFigureObjects};
    for (int i = 0; i < kFigureCount; ++i) {
        // The figures share the text width equally: a card 272 wide has 240 for text, so the cells
        // are 80 wide and start 16, 96 and 176 pixels from its left edge.
        const QRectF cell(box.left() + kCardInset + i * textWidth / kFigureCount, box.top() + kFiguresTop,
                          textWidth / kFigureCount, kFigureHeight);
        DrawPanelText(painter, QString::number(figures[i]),
                      QRectF(cell.topLeft(), QSizeF(cell.width(), kFigureNumberHeight)), style.accentStrong,
                      kFigureSize, face, PanelTextAlign::Centre, true);
        DrawPanelText(painter, FigureCaption(figures[i], oneCaptions[i], captions[i]),
                      cell.adjusted(0, kFigureNumberHeight, 0, 0), style.secondaryText, kSmallSize, face,
                      PanelTextAlign::Centre);
    }
    if (!backupPath_.isEmpty())
        DrawWrappedPanelText(painter, RedactionText(kBackupNote) + QLatin1Char(' ') + backupPath_,
                             QRectF(box.left() + kCardInset, box.top() + kBackupNoteTop, textWidth, kBackupNoteHeight),
                             style.noteText, kSmallSize, face);
    for (const auto& [button, text] :
         {std::pair{layout.viewReport, kViewReport}, std::pair{layout.continueMarking, kContinueMarking}}) {
        FillRoundRect(painter, button, kButtonRadius, style.cardBackground);
        DrawRoundRect(painter, button, kButtonRadius, style.outline, kOutlineWidth);
        DrawPanelText(painter, RedactionText(text), button, style.text, kBodySize, face, PanelTextAlign::Centre);
    }
}

void RedactionPanelDialog::PaintStatus(QPainter& painter, const SidePanelStyle& style, const Layout& layout) const {
    const QString& face = style.fontFace;
    const double cardWidth = CardWidth(width());
    const double textWidth = cardWidth - kStatusTextLeft - kStatusTextRightMargin;
    const QRectF status = PaintCard(painter, style, layout, kStatusCardTop, kStatusCardHeight);
    DrawPanelText(
        painter, QString::number(static_cast<int>(marks_.size())),
        QRectF(status.left() + kCardInset, status.top() + kPendingCountTop, kPendingCountWidth, kPendingCountHeight),
        style.accentStrong, kCountSize, face, PanelTextAlign::Left, true);
    DrawPanelText(painter, RedactionText(kPending),
                  QRectF(status.left() + kStatusTextLeft, status.top() + kPendingTop, textWidth, kStatusTextHeight),
                  style.titleText, kBodySize, face);
    DrawPanelText(painter, RedactionText(kPagesMarking).arg(PageCountText(CountMarkedPages(marks_))),
                  QRectF(status.left() + kStatusTextLeft, status.top() + kPagesMarkedTop, textWidth, kStatusTextHeight),
                  style.secondaryText, kSmallSize, face);
    const QRectF warning(kCardLeft, layout.y0 + kWarningTop, cardWidth, kWarningHeight);
    FillRoundRect(painter, warning, kCardRadius, style.dangerTint);
    DrawWrappedPanelText(painter, RedactionText(kMarkingWarning), warning.marginsRemoved(kWarningPadding),
                         style.noteText, kSmallSize, face);
}

void RedactionPanelDialog::PaintAppearance(QPainter& painter, const SidePanelStyle& style, const Layout& layout) const {
    const QString& face = style.fontFace;
    // The height follows the link at the bottom, so the card grows with the overlay rows: 324 -
    // 196 + 14 = 142 without them and 210 with them. It ends 6 pixels above the list card either
    // way.
    const double height = layout.more.bottom() - (layout.y0 + kAppearanceTop) + kAppearanceBottomPadding;
    const QRectF look = PaintCard(painter, style, layout, kAppearanceTop, height);
    DrawPanelText(
        painter, RedactionText(kAppearanceCard),
        QRectF(look.left() + kCardTitleInset, look.top() + kCardTitleTop, kAppearanceTitleWidth, kCardTitleHeight),
        style.titleText, kCardTitleSize, face, PanelTextAlign::Left, true);
    if (!marks_.empty())
        DrawPanelText(painter, RedactionText(kApplyToAll), layout.applyToAll, style.accent, kSmallSize, face,
                      PanelTextAlign::Right);
    DrawPanelText(painter, RedactionText(kFill),
                  QRectF(look.left() + kCardTitleInset, layout.y0 + kFillRowTop, kFillLabelWidth, kFillLabelHeight),
                  style.bodyText, kBodySize, face);
    PaintSwatches(painter, style, layout);
    DrawPanelText(
        painter, RedactionText(kOverlayText),
        QRectF(look.left() + kCardTitleInset, layout.y0 + kOverlayRowTop, kOverlayLabelWidth, kOverlayLabelHeight),
        style.bodyText, kBodySize, face);
    PaintOverlayChoice(painter, style, layout);
    DrawPanelText(painter, RedactionText(kMoreAppearance), layout.more, style.accent, kSmallSize, face);
}

void RedactionPanelDialog::PaintSwatches(QPainter& painter, const SidePanelStyle& style, const Layout& layout) const {
    const QMarginsF ring(kRingGap, kRingGap, kRingGap, kRingGap);
    const int fill = CurrentFill();
    for (size_t k = 0; k < layout.swatches.size(); ++k) {
        const QRectF swatch = layout.swatches[k];
        const int color = kSwatches[k];
        if (color == RedactionAppearance::kNoFill) {
            FillRoundRect(painter, swatch, kSwatchRadius, style.panelBackground);
            painter.setPen(QPen(style.danger, kIconStroke));
            painter.drawLine(swatch.bottomLeft() + QPointF(kNoFillSlashInset, -kNoFillSlashInset),
                             swatch.topRight() + QPointF(-kNoFillSlashInset, kNoFillSlashInset));
        } else {
            FillRoundRect(painter, swatch, kSwatchRadius, theme_color::FromColorRef(color));
        }
        DrawRoundRect(painter, swatch, kSwatchRadius, style.outline, kOutlineWidth);
        if ((fill & 0xFFFFFF) == (color & 0xFFFFFF) || fill == color)
            DrawRoundRect(painter, swatch.marginsAdded(ring), kRingRadius, style.accent, kRingWidth);
    }
    // The custom-colour button shows a colour of the user's own choosing, ringed while current.
    const bool custom = !IsSwatch(fill);
    FillRoundRect(painter, layout.customColor, kSwatchRadius,
                  custom ? theme_color::FromColorRef(fill) : style.panelBackground);
    DrawRoundRect(painter, layout.customColor, kSwatchRadius, style.outline, kOutlineWidth);
    if (custom)
        DrawRoundRect(painter, layout.customColor.marginsAdded(ring), kRingRadius, style.accent, kRingWidth);
    else
        DrawLineIcon(painter, LineIcon::Plus,
                     layout.customColor.marginsRemoved(QMarginsF(kPlusInset, kPlusInset, kPlusInset, kPlusInset)),
                     style.iconColor, kIconStroke);
}

void RedactionPanelDialog::PaintOverlayChoice(QPainter& painter, const SidePanelStyle& style,
                                              const Layout& layout) const {
    const QRectF& toggle = layout.overlaySwitch;
    const bool overlay = OverlayShown();
    FillRoundRect(painter, toggle, toggle.height() / 2, overlay ? style.accent : style.neutralFill);
    // The knob lies 2 pixels from the end that stands for the state: in a switch 34 wide it starts
    // at 17 when on and at 2 when off.
    const double knob = overlay ? toggle.right() - kKnobSide - kKnobInset : toggle.left() + kKnobInset;
    FillRoundRect(painter, QRectF(knob, toggle.top() + kKnobInset, kKnobSide, kKnobSide), kKnobSide / 2, Qt::white);
    for (size_t c = 0; c < layout.chips.size(); ++c) {
        const bool lit = overlayEdit_->text() == RedactionText(kPresets[c]);
        FillRoundRect(painter, layout.chips[c], kChipRadius, lit ? style.accentTintStrong : style.accentWash);
        DrawPanelText(painter, RedactionText(kPresets[c]), layout.chips[c], lit ? style.accentStrong : style.text,
                      kSmallSize, style.fontFace, PanelTextAlign::Centre);
    }
}

void RedactionPanelDialog::PaintMarkList(QPainter& painter, const SidePanelStyle& style, const Layout& layout) const {
    const QString& face = style.fontFace;
    const double cardWidth = CardWidth(width());
    // Counts the rows that were laid out, not the marks, so the card stays at kMaxRows rows in a
    // longer list while the badge shows the real number.
    const double rows = kListHeader + kRowHeight * static_cast<double>(layout.rows.size());
    const QRectF list = PaintCard(painter, style, layout, layout.listTop,
                                  (layout.rows.empty() ? kEmptyListHeight : rows) + kListBottomPadding);
    DrawPanelText(painter, RedactionText(kMarkList),
                  QRectF(list.left() + kCardTitleInset, list.top() + kListTitleTop, kListTitleWidth, kCardTitleHeight),
                  style.titleText, kCardTitleSize, face, PanelTextAlign::Left, true);
    const QRectF badge(list.right() - kBadgeRightOffset, list.top() + kBadgeTop, kBadgeWidth, kBadgeHeight);
    FillRoundRect(painter, badge, badge.height() / 2, style.accentTint);
    DrawPanelText(painter, QString::number(static_cast<int>(marks_.size())), badge, style.accent, kTinySize, face,
                  PanelTextAlign::Centre);
    if (layout.rows.empty()) {
        DrawPanelText(painter, RedactionText(kEmptyTitle),
                      QRectF(list.left(), list.top() + kEmptyTitleTop, cardWidth, kEmptyTitleHeight), style.titleText,
                      kBodySize, face, PanelTextAlign::Centre);
        DrawWrappedPanelText(painter, RedactionText(kEmptyHint),
                             QRectF(list.left() + kEmptyHintInset, list.top() + kEmptyHintTop,
                                    cardWidth - 2 * kEmptyHintInset, kEmptyHintHeight),
                             style.secondaryText, kSmallSize, face);
        FillRoundRect(painter, layout.emptyStart, kButtonRadius, style.accent);
        DrawPanelText(painter, RedactionText(kStartMarking), layout.emptyStart, Qt::white, kBodySize, face,
                      PanelTextAlign::Centre);
    }
    for (size_t i = 0; i < layout.rows.size(); ++i)
        PaintMarkRow(painter, style, layout.rows[i], static_cast<int>(i));
}

void RedactionPanelDialog::PaintMarkRow(QPainter& painter, const SidePanelStyle& style, const QRectF& row,
                                        int index) const {
    const QString& face = style.fontFace;
    // The zone has to be compared too, since swatches and chips have indexes of their own: the
    // mouse on swatch 2 must not light row 2. Locate and delete count as the row, so it stays lit
    // while the mouse is on its icons.
    const bool hovered = hover_.index == index &&
                         (hover_.zone == Zone::Row || hover_.zone == Zone::Locate || hover_.zone == Zone::Delete);
    const bool lit = index == selected_ || hovered;
    if (lit)
        FillRoundRect(painter, row.adjusted(0, kRowLitInset, 0, -kRowLitInset), kRowLitRadius,
                      index == selected_ ? style.accentWash : style.hoverFill);
    // A redaction icon for a mark without overlay text, a letter for one that has it.
    DrawLineIcon(painter, marks_[static_cast<size_t>(index)].text.isEmpty() ? LineIcon::Redact : LineIcon::LetterT,
                 QRectF(row.left() + kRowIconLeft, row.top() + kRowIconTop, kRowIconSide, kRowIconSide),
                 style.iconColor, kIconStroke);
    const QStringList lines = RowText(index);
    const double textWidth = row.width() - kRowTextRoom;
    DrawPanelText(painter, lines[0],
                  QRectF(row.left() + kRowTextLeft, row.top() + kRowTitleTop, textWidth, kRowTitleHeight), style.text,
                  kRowTitleSize, face);
    DrawPanelText(painter, lines[1],
                  QRectF(row.left() + kRowTextLeft, row.top() + kRowDetailTop, textWidth, kRowDetailHeight),
                  style.secondaryText, kTinySize, face);
    if (lit) {
        DrawLineIcon(
            painter, LineIcon::Crosshair,
            QRectF(row.right() - kLocateRightOffset, row.top() + kRowActionTop, kRowActionSide, kRowActionSide),
            style.iconColor, kIconStroke);
        DrawLineIcon(
            painter, LineIcon::Bin,
            QRectF(row.right() - kDeleteRightOffset, row.top() + kRowActionTop, kRowActionSide, kRowActionSide),
            style.danger, kIconStroke);
    }
}

// The fixed header and footer over the scrolled part.
void RedactionPanelDialog::PaintHeaderAndFooter(QPainter& painter, const SidePanelStyle& style,
                                                const Layout& layout) const {
    const QString& face = style.fontFace;
    const double panelWidth = width();
    const double footerTop = height() - kFooterHeight;
    painter.fillRect(QRectF(0, 0, panelWidth, kHeaderHeight), style.panelBackground);
    DrawPanelText(painter, RedactionText(kRedactionTitle),
                  QRectF(kPanelTitleLeft, 0, panelWidth - kPanelTitleRightMargin, kHeaderHeight), style.titleText,
                  kTitleSize, face, PanelTextAlign::Left, true);
    DrawLineIcon(painter, LineIcon::Cross, layout.close, hover_.zone == Zone::Close ? style.danger : style.iconColor,
                 kIconStroke);
    painter.fillRect(QRectF(0, footerTop, panelWidth, kFooterHeight), style.panelBackground);
    painter.fillRect(QRectF(0, footerTop, panelWidth, kDividerHeight), style.divider);
    FillRoundRect(painter, layout.clearAll, kButtonRadius, style.cardBackground);
    DrawRoundRect(painter, layout.clearAll, kButtonRadius, style.outline, kOutlineWidth);
    DrawPanelText(painter, RedactionText(kClearAll), layout.clearAll, marks_.empty() ? style.mutedText : style.text,
                  kBodySize, face, PanelTextAlign::Centre);
    // The paler fill is just drawn: HitTest reports the button with an empty list as well.
    FillRoundRect(painter, layout.apply, kButtonRadius,
                  marks_.empty() ? MixColor(style.accent, style.cardBackground, kDisabledApplyMix) : style.accent);
    // The label is centred in the button without its last 40 pixels, which moves it left to make
    // room for the count.
    DrawPanelText(painter, RedactionText(kApplyRedactions), layout.apply.adjusted(0, 0, -kApplyCountRoom, 0), Qt::white,
                  kBodySize, face, PanelTextAlign::Centre, true);
    const QRectF pill(layout.apply.right() - kPillRightOffset, layout.apply.top() + kPillTop, kPillWidth, kPillHeight);
    FillRoundRect(painter, pill, pill.height() / 2, QColor(255, 255, 255, kPillAlpha));
    DrawPanelText(painter, QString::number(static_cast<int>(marks_.size())), pill, Qt::white, kTinySize, face,
                  PanelTextAlign::Centre);
}

// The edit lies over its place in the appearance card while that place is in sight.
void RedactionPanelDialog::PlaceOverlayEdit(const Layout& layout) {
    // The edit is shown only when it fits entirely between header and footer. The painter's clip
    // doesn't apply to a child widget, so a partly scrolled edit would lie on top of the header or
    // the footer buttons.
    const bool editVisible = !InResultMode() && OverlayShown() && layout.overlayEdit.top() >= kHeaderHeight &&
                             layout.overlayEdit.bottom() <= height() - kFooterHeight;
    if (editVisible)
        overlayEdit_->setGeometry(layout.overlayEdit.toRect());
    overlayEdit_->setVisible(editVisible);
}
