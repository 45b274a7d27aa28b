/*
 * Shows a finished compare as a page pane beside a change list, with clickable areas for modes,
 * navigation, filters, export and closing. SetCompareResult copies the results into members, and
 * both children read those copies through pointers. A selection, whether it comes from the list or
 * from Navigate, is stored here and passed to both children so that they agree. With a usable AI
 * result, selectedItem_ indexes the AI changes instead of a page's own changes. Clicks run through
 * HitTest, and export talks to the user through the functions in prompts_.
 */
#include "translate-compare/compare/ComparisonView.h"

#include <QCursor>
#include <QFileDialog>
#include <QMouseEvent>

#include <algorithm>

#include "base/lang/LanguageLayer.h"
#include "base/resources/CompareStringTable.h"
#include "base/resources/CountText.h"
#include "dialogs/PromptDialog.h"
#include "ui/kit/PopupMenu.h"
#include "translate-compare/compare/CompareChangeList.h"
#include "translate-compare/compare/CompareExports.h"
#include "translate-compare/compare/ComparePagePane.h"

namespace {

constexpr int kListWheelStep = 60;
constexpr int kPaneWheelStep = 80;

ComparisonView::Prompts StandardPrompts() {
    ComparisonView::Prompts prompts;
    prompts.savePath = [](QWidget* parent, const QString& name, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, QString(), name, filter);
    };
    // The two formats in a menu where Export was clicked.
    prompts.exportChoice = [](QWidget* parent) {
        PopupMenu menu(parent);
        menu.AppendItem(LoadLangString(strings::kCompareExportMergedChoice), ComparisonView::kMergedPdfChoice);
        menu.AppendItem(LoadLangString(strings::kCompareExportReportChoice), ComparisonView::kReportChoice);
        const QPoint at = QCursor::pos();
        // The return value goes to OnExport, which compares it with the two choices; any other
        // value exports nothing.
        return menu.TrackPopup(0, at.x(), at.y());
    };
    prompts.message = [](QWidget* parent, const QString& text) {
        PromptDialog::ShowNotice(LoadLangString(strings::kCompareTitle), text, parent);
    };
    return prompts;
}

}  // namespace

ComparisonView::ComparisonView(QWidget* parent) : QWidget(parent), prompts_(StandardPrompts()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    pagePane_ = new ComparePagePane(this);
    changeList_ = new CompareChangeList(this);
    connect(changeList_, &CompareChangeList::ChangeSelected, this, &ComparisonView::SelectChange);
}

ComparisonView::~ComparisonView() = default;

void ComparisonView::SetCompareResult(const CompareSource& oldFile, const CompareSource& newFile,
                                      const std::vector<ComparePageResult>* pages,
                                      const std::vector<RevisionStream>* streams, const CompareOptions& options,
                                      const AiCompareResult* ai) {
    oldFile_ = oldFile;
    newFile_ = newFile;
    options_ = options;
    // Copies, so the caller's vectors may go after this call; a null pointer becomes an empty
    // list.
    pages_ = pages ? *pages : std::vector<ComparePageResult>();
    streams_ = streams ? *streams : std::vector<RevisionStream>();
    aiMode_ = ai && ai->ok;
    aiResult_ = aiMode_ ? *ai : AiCompareResult();
    // Old indexes mean nothing in the new result. The mode and the filter are kept and handed to
    // the children again below.
    selectedPage_ = -1;
    selectedItem_ = -1;
    pagePane_->SetData(oldFile_, newFile_, &pages_);
    pagePane_->SetRevisionStreams(&streams_);
    pagePane_->SetViewMode(viewMode_);
    pagePane_->SetKindFilter(kindFilter_);
    pagePane_->SelectChange(-1, -1);
    changeList_->SetKindFilter(kindFilter_);
    changeList_->SetData(&pages_);
    changeList_->SetSelection(-1, -1);
    if (aiMode_)
        changeList_->SetAiResult(&aiResult_);
    update();
}

// A third of the width within limits: 900 gives 300, 1200 would give 400 and is cut to 348, 600
// would give 200 and is raised to 240.
int ComparisonView::SidePanelWidth() const { return std::clamp(width() / 3, 240, 348); }

void ComparisonView::LayoutPanes() {
    const int w = width();
    const int h = height();
    const int rw = SidePanelWidth();
    pagePane_->setGeometry(0, kTopBarHeight, w - rw, std::max(0, h - kTopBarHeight));
    // The list sits 10 in from each side of its column and ends 12 above the bottom: 148 is the
    // top of 136 plus 12. The maximum keeps a small window from giving a negative height.
    changeList_->setGeometry(w - rw + 10, 136, rw - 20, std::max(0, h - 148));
}

void ComparisonView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutPanes();
    update();
}

void ComparisonView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    LayoutPanes();
}

void ComparisonView::SetViewMode(int mode) {
    viewMode_ = mode;
    pagePane_->SetViewMode(mode);
    update();
}

void ComparisonView::SetKindFilter(int filter) {
    // The selection is left alone even when the new filter hides it; CounterText then shows
    // position 0 and Navigate starts from an end.
    kindFilter_ = filter;
    changeList_->SetKindFilter(filter);
    pagePane_->SetKindFilter(filter);
    update();
}

// The list selects by item, while the pane marks linkedChange, an index into the page's own
// changes; for AI changes the two can differ. A negative page is ignored, so this cannot clear the
// selection.
void ComparisonView::SelectChange(int page, int item, int linkedChange) {
    if (page < 0)
        return;
    selectedPage_ = page;
    selectedItem_ = item;
    changeList_->SetSelection(page, item);
    pagePane_->SelectChange(page, linkedChange);
    update();
}

void ComparisonView::Navigate(int step) {
    if (aiMode_) {
        const int n = static_cast<int>(aiResult_.changes.size());
        if (n == 0)
            return;
        int next = step > 0 ? 0 : n - 1;
        for (int i = 0; i < n; ++i) {
            if (i == selectedItem_ && aiResult_.changes[static_cast<size_t>(i)].pageIndex == selectedPage_) {
                // Adding n keeps the remainder from going negative: from 0 with step -1 and n 5
                // this is 4, so stepping wraps round.
                next = (i + step + n) % n;
                break;
            }
        }
        const AiCompareChange& change = aiResult_.changes[static_cast<size_t>(next)];
        selectedPage_ = change.pageIndex;
        selectedItem_ = next;
        changeList_->SetSelection(selectedPage_, next);
        pagePane_->SelectChange(selectedPage_, change.linkedChange);
        update();
        return;
    }
    // Flattens the changes the filter shows into (page, index) pairs, so a step crosses pages and
    // skips hidden changes; the stored index still counts the hidden ones.
    std::vector<std::pair<int, int>> shown;
    for (const ComparePageResult& page : pages_) {
        for (int i = 0; i < static_cast<int>(page.changes.size()); ++i) {
            if (KindFilterShows(kindFilter_, page.changes[static_cast<size_t>(i)].kind))
                shown.emplace_back(page.pageIndex, i);
        }
    }
    if (shown.empty())
        return;
    const int n = static_cast<int>(shown.size());
    const auto current = std::find(shown.begin(), shown.end(), std::make_pair(selectedPage_, selectedItem_));
    const int next =
        current == shown.end() ? (step > 0 ? 0 : n - 1) : (static_cast<int>(current - shown.begin()) + step + n) % n;
    selectedPage_ = shown[static_cast<size_t>(next)].first;
    selectedItem_ = shown[static_cast<size_t>(next)].second;
    changeList_->SetSelection(selectedPage_, selectedItem_);
    pagePane_->SelectChange(selectedPage_, selectedItem_);
    update();
}

QString ComparisonView::CounterText() const {
    // The kind filter is not applied to AI changes, so just their number is shown.
    if (aiMode_)
        return QString::number(aiResult_.changes.size());
    int total = 0;
    int position = 0;
    for (const ComparePageResult& page : pages_) {
        for (int i = 0; i < static_cast<int>(page.changes.size()); ++i) {
            if (!KindFilterShows(kindFilter_, page.changes[static_cast<size_t>(i)].kind))
                continue;
            ++total;
            // Stays 0 when no shown change is selected, giving for example "0 / 5".
            if (page.pageIndex == selectedPage_ && i == selectedItem_)
                position = total;
        }
    }
    if (total < 1)
        return LoadLangString(strings::kCompareNoDifferences);
    return QStringLiteral("%1 / %2").arg(position).arg(total);
}

QString ComparisonView::TotalsText() const {
    if (aiMode_)
        return CountText(static_cast<qint64>(aiResult_.changes.size()), LoadLangString(strings::kCompareOneChange),
                         LoadLangString(strings::kCompareChangeCount));
    // Totals of the whole compare from the page counts; unlike CounterText they ignore the kind
    // filter.
    int deleted = 0;
    int added = 0;
    int modified = 0;
    for (const ComparePageResult& page : pages_) {
        deleted += page.deletedCount;
        added += page.addedCount;
        modified += page.modifiedCount;
    }
    return LoadLangString(strings::kCompareTotals).arg(deleted).arg(added).arg(modified);
}

// Answers the element and a number that mouseReleaseEvent passes on as it is: the mode for a tab,
// the step for navigation, the filter for a chip. The first area that contains the point wins.
std::pair<int, int> ComparisonView::HitTest(const QPoint& point) const {
    for (int i = 0; i < 3; ++i) {
        if (modeTabs_[i].contains(point))
            return {kModeTab, i};
    }
    if (previous_.contains(point))
        return {kNavigate, -1};
    if (next_.contains(point))
        return {kNavigate, 1};
    if (export_.contains(point))
        return {kExport, 0};
    if (close_.contains(point))
        return {kClose, 0};
    for (int i = 0; i < 4; ++i) {
        if (chips_[i].contains(point))
            return {kChip, i};
    }
    return {kNone, 0};
}

void ComparisonView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const auto [element, index] = HitTest(event->position().toPoint());
    switch (element) {
    case kModeTab: SetViewMode(index); break;
    case kNavigate: Navigate(index); break;
    case kExport: OnExport(); break;
    case kClose: emit CloseRequested(); break;
    case kChip: SetKindFilter(index); break;
    default: break;
    }
}

void ComparisonView::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 for one notch of a common wheel, so -240 is two notches and moves the list by
    // -120.
    const int notches = event->angleDelta().y() / 120;
    if (changeList_->geometry().contains(event->position().toPoint()))
        changeList_->ScrollBy(notches * kListWheelStep);
    else
        pagePane_->ScrollBy(notches * kPaneWheelStep);
    event->accept();
}

void ComparisonView::Message(const QString& text) {
    if (prompts_.message)
        prompts_.message(this, text);
}

// The permission check comes before the AI branch so that it covers both formats. AI results go
// straight to the text report, without the menu.
void ComparisonView::OnExport() {
    // Both forms copy the files' content out.
    if (!CompareFilesAllowExport(oldFile_, newFile_)) {
        Message(LoadLangString(strings::kCompareExportNotAllowed));
        return;
    }
    if (aiMode_) {
        ExportTextReport();
        return;
    }
    const int choice = prompts_.exportChoice ? prompts_.exportChoice(this) : 0;
    if (choice == kMergedPdfChoice)
        ExportMergedPdf();
    else if (choice == kReportChoice)
        ExportTextReport();
}

void ComparisonView::ExportMergedPdf() {
    const QString path = prompts_.savePath(this, QStringLiteral("compare-merged.pdf"), QStringLiteral("PDF (*.pdf)"));
    // An empty path means the dialog was cancelled, so nothing is written and no message appears.
    if (path.isEmpty())
        return;
    const bool written = WriteMergedComparePdf(oldFile_, newFile_, pages_, kindFilter_, path);
    Message(LoadLangString(written ? strings::kCompareMergedExported : strings::kCompareMergedFailed));
}

void ComparisonView::ExportTextReport() {
    const QString path = prompts_.savePath(this, QStringLiteral("compare-report.txt"), QStringLiteral("Text (*.txt)"));
    if (path.isEmpty())
        return;
    // The report gets the AI result only in AI mode and null otherwise; the kind filter is handed
    // over in both cases.
    const QString text =
        BuildCompareReport(oldFile_.path, newFile_.path, pages_, kindFilter_, aiMode_ ? &aiResult_ : nullptr);
    const bool written = WriteCompareReport(path, text);
    Message(LoadLangString(written ? strings::kCompareReportExported : strings::kCompareReportFailed));
}
