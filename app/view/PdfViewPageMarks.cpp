// PdfView: the page-mark commands: adding, updating and removing a watermark, a
// background, a header and footer or Bates numbers on the document's pages, through the
// document's page designer, the mark's dialog and a progress window the user may cancel.
#include <QPointer>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageDesigner.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "document/PageMarkUndo.h"
#include "document/UndoManager.h"
#include "ui/kit/PopupMenu.h"
#include "ui/kit/ProgressWindow.h"
#include "view/PdfView.h"
#include "view/PageMarkLookup.h"
#include "view/PageMarkPages.h"
#include "view/PageViewCommandIds.h"
#include "view/PermissionGate.h"

namespace {

using namespace view_commands;

enum class MarkAction { Add, Update, Remove };

struct PageMarkCommand {
    int id;
    int markType;
    MarkAction action;
};

// Searched by id from the top, so each id belongs in one row only; the order of the rows does not
// matter.
constexpr PageMarkCommand kPageMarkCommands[] = {
    {kWatermarkAdd, IPDF_PageDesigner::kWatermark, MarkAction::Add},
    {kWatermarkUpdate, IPDF_PageDesigner::kWatermark, MarkAction::Update},
    {kWatermarkRemove, IPDF_PageDesigner::kWatermark, MarkAction::Remove},
    {kBackgroundAdd, IPDF_PageDesigner::kBackground, MarkAction::Add},
    {kBackgroundUpdate, IPDF_PageDesigner::kBackground, MarkAction::Update},
    {kBackgroundRemove, IPDF_PageDesigner::kBackground, MarkAction::Remove},
    {kHeaderFooterAdd, IPDF_PageDesigner::kHeaderFooter, MarkAction::Add},
    {kHeaderFooterUpdate, IPDF_PageDesigner::kHeaderFooter, MarkAction::Update},
    {kHeaderFooterRemove, IPDF_PageDesigner::kHeaderFooter, MarkAction::Remove},
    {kBatesAdd, IPDF_PageDesigner::kBates, MarkAction::Add},
    {kBatesUpdate, IPDF_PageDesigner::kBates, MarkAction::Update},
    {kBatesRemove, IPDF_PageDesigner::kBates, MarkAction::Remove},
};

// The drop-down button of each kind and its first command (add, update, remove follow).
struct PageMarkMenu {
    int button;
    int firstCommand;
};

// The menu reaches the other two commands by adding 1 and 2 to the first, so the three ids of a
// kind must stay consecutive. Each first command also needs a row in kPageMarkCommands, since
// ShowPageMarkMenu uses the lookup result unchecked.
constexpr PageMarkMenu kPageMarkMenus[] = {
    {kWatermarkMenu, kWatermarkAdd},
    {kBackgroundMenu, kBackgroundAdd},
    {kHeaderFooterMenu, kHeaderFooterAdd},
    {kBatesMenu, kBatesAdd},
};

constexpr int kDropDownFlags = PopupMenu::kCenterAlign;

const PageMarkCommand* FindPageMarkCommand(int id) {
    for (const PageMarkCommand& command : kPageMarkCommands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

// Bates numbers have no title of their own here and take the header and footer one.
unsigned AddingTitle(int markType) {
    switch (markType) {
    case IPDF_PageDesigner::kWatermark: return strings::kAddingWatermark;
    case IPDF_PageDesigner::kBackground: return strings::kAddingBackground;
    default: return strings::kAddingHeaderFooter;
    }
}

// The progress window of one command, modal over the main window while the pages change.
class MarkProgress {
public:
    MarkProgress(QWidget* owner, const QString& title, int pageCount) : window_(owner, title) {
        window_.SetText(title);
        window_.SetRange(0, pageCount, 1);
        window_.GoModal(title, false);
    }
    // False once the user cancelled.
    bool Step(int position, const QString& text) {
        // An empty text leaves the current one standing, so marks without a page counter keep the
        // title throughout.
        if (!text.isEmpty())
            window_.SetText(text);
        window_.SetPos(position);
        // Lets the window handle pending input between pages; without it a click on cancel would
        // not be seen by the check below.
        window_.PumpMessages(true);
        return !window_.IsCancelled();
    }

private:
    ProgressWindow window_;
};

using MarkUndoPtr = std::unique_ptr<PageMarkUndo, UndoActionReleaser>;

// Makes the change one undo step: the pages as they are now join what they were before.
void RecordMarkStep(DocumentInterface& document, MarkUndoPtr step) {
    UndoManager* undo = document.GetUndoManager();
    // CaptureAfter has to run once the pages are changed. The step passes to the undo manager only
    // if that succeeds; otherwise the smart pointer releases it.
    if (step && undo && step->CaptureAfter())
        undo->AddAction(step.release());
}

}  // namespace

void PageDesignerDestroy::operator()(IPDF_PageDesigner* designer) const {
    if (designer)
        designer->Destroy();
}

// False means only that the id is no page-mark command. A refused right or a missing designer
// still returns true, because the command was recognised.
bool PdfView::OnPageMarkCommand(int id) {
    const PageMarkCommand* command = FindPageMarkCommand(id);
    if (!command)
        return false;
    if (!EnsureDocumentRight(document_, DocumentRight::Modify, this))
        return true;
    IPDF_PageDesigner* designer = PageDesigner();
    if (!designer)
        return true;
    if (command->action == MarkAction::Remove)
        RemovePageMarks(*designer, command->markType);
    else
        StampPageMarks(*designer, command->markType, command->action == MarkAction::Update);
    return true;
}

// Returns the chosen id, or 0 when the button has no menu here. The command has already run by
// then, so the caller must not run it again.
int PdfView::ShowPageMarkMenu(int button, QPoint global) {
    for (const PageMarkMenu& kind : kPageMarkMenus) {
        if (kind.button != button)
            continue;
        PopupMenu menu(this);
        menu.AppendItem(LoadLangString(strings::kMarkAddCommand), kind.firstCommand);
        menu.AppendItem(LoadLangString(strings::kMarkUpdateCommand), kind.firstCommand + 1);
        menu.AppendItem(LoadLangString(strings::kMarkRemoveCommand), kind.firstCommand + 2);
        // Only a mark the document carries can be updated or removed.
        IPDF_PageDesigner* designer = PageDesigner();
        if (!designer || !DocumentHasPageMark(*designer, FindPageMarkCommand(kind.firstCommand)->markType)) {
            menu.SetItemState(kind.firstCommand + 1, PopupMenu::kGrayed);
            menu.SetItemState(kind.firstCommand + 2, PopupMenu::kGrayed);
        }
        const int chosen = menu.TrackPopup(kDropDownFlags, global.x(), global.y());
        if (chosen >= kind.firstCommand && chosen <= kind.firstCommand + 2)
            OnPageMarkCommand(chosen);
        return chosen;
    }
    return 0;
}

// Made on first use and then kept for as long as the engine document stays the same. If creation
// gives null, the next call tries again.
IPDF_PageDesigner* PdfView::PageDesigner() {
    IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
    if (!engine)
        return nullptr;
    // A reloaded document gets a designer of its own.
    if (pageDesigner_ && pageDesigner_->GetDocument() != engine)
        pageDesigner_.reset();
    if (!pageDesigner_)
        pageDesigner_.reset(engine->CreatePageDesigner());
    return pageDesigner_.get();
}

// Null when the index is out of range or the item has no page. A page that is already parsed is
// not parsed again.
IPDF_Page* PdfView::ParsedPage(int index) {
    PageViewItem* item = GetPageItem(index);
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    if (page && !page->IsParsed())
        page->ParseContent();
    return page;
}

// The dialog works on the designer itself, so after it is accepted the page range is read back
// from there. The pages are then stamped one by one until the list ends or the user cancels.
void PdfView::StampPageMarks(IPDF_PageDesigner& designer, int markType, bool update) {
    const PageMarkDialogRunner& runner = host_.GetPageMarkDialogRunner();
    if (!runner)
        return;
    // The view may be destroyed while the dialog is open, so self is tested before any member is
    // used again.
    QPointer<PdfView> self(this);
    const PageMarkDialogAnswer answer =
        runner(PageMarkDialogRequest{&designer, markType, update, std::max(currentPage_, 0), this});
    if (!self || !answer.accepted)
        return;
    IPDF_Document* engine = designer.GetDocument();
    const int pageCount = engine ? engine->GetPageCount() : 0;
    PageMarkRange range;
    int odd = 0;
    int even = 0;
    designer.GetPageRange(markType, &range.start, &range.end, &odd, &even);
    range.odd = odd != 0;
    range.even = even != 0;
    const std::vector<int> pages = PageMarkPages(range, pageCount);
    // Bates numbers run on from the first page of the range, so an old run always goes.
    const bool replace = answer.replaceExisting || markType == IPDF_PageDesigner::kBates;
    const QString title = LoadLangString(AddingTitle(markType));
    // The earlier state must be captured before the first page changes. It covers the whole range,
    // since nobody knows yet whether the user will cancel.
    MarkUndoPtr step = PageMarkUndo::Before(*document_, host_, PageMarkStepName(markType, false),
                                            PageIndexArray(pages.begin(), pages.end()));
    // Holds the pages reached before the end or a cancel, and decides whether there is an undo
    // step and which pages are reported.
    PageIndexArray visited;
    {
        // The enclosing block closes the progress window before the undo step is recorded and the
        // view refreshed.
        MarkProgress progress(window(), title, pageCount);
        // This is the number of the last page in the range, not how many pages there are: for
        // indices 2, 4 and 6 the first text ends in (3 / 7).
        const int lastNumber = pages.empty() ? 0 : pages.back() + 1;
        for (const int index : pages) {
            const QString text = markType == IPDF_PageDesigner::kWatermark
                                     ? QStringLiteral("%1(%2 / %3)").arg(title).arg(index + 1).arg(lastNumber)
                                     : QString();
            if (!progress.Step(index, text))
                break;
            visited.push_back(static_cast<uint32_t>(index));
            IPDF_Page* page = ParsedPage(index);
            if (!page)
                continue;
            // The old mark has to go first, as removing by type after adding would take the new
            // one too.
            if (replace)
                designer.RemoveFromPage(page, markType);
            designer.AddToPage(page, index, markType);
            // One regeneration per page is enough for both the removal and the new mark.
            page->GenerateContent();
        }
    }
    // After a cancel on the first page nothing was touched, so the step is dropped, and the call
    // below only refreshes the view.
    if (!visited.empty())
        RecordMarkStep(*document_, std::move(step));
    AfterPageMarksChanged(visited, !visited.empty());
}

// Needs no dialog or range: every page is tried, because the mark may be on any of them.
void PdfView::RemovePageMarks(IPDF_PageDesigner& designer, int markType) {
    IPDF_Document* engine = designer.GetDocument();
    const int pageCount = engine ? engine->GetPageCount() : 0;
    const QString title = LoadLangString(strings::kRemovingMarks);
    PageIndexArray everyPage;
    for (int index = 0; index < pageCount; ++index)
        everyPage.push_back(static_cast<uint32_t>(index));
    // Whether a page carries the mark is known only once removal is tried, so the earlier state is
    // taken for all pages.
    MarkUndoPtr step = PageMarkUndo::Before(*document_, host_, PageMarkStepName(markType, true), everyPage);
    PageIndexArray visited;
    bool changed = false;
    {
        MarkProgress progress(window(), title, pageCount);
        for (int index = 0; index < pageCount; ++index) {
            const QString text = markType == IPDF_PageDesigner::kWatermark
                                     ? QStringLiteral("%1    (%2/%3)").arg(title).arg(index + 1).arg(pageCount)
                                     : QString();
            if (!progress.Step(index, text))
                break;
            visited.push_back(static_cast<uint32_t>(index));
            IPDF_Page* page = ParsedPage(index);
            // Pages without the mark are not regenerated, yet they stay in visited and are
            // reported with the rest if anything changed.
            if (page && designer.RemoveFromPage(page, markType)) {
                page->GenerateContent();
                changed = true;
            }
        }
    }
    // Only a change is reported: removing what is not there leaves the document as it was.
    if (changed) {
        RecordMarkStep(*document_, std::move(step));
        AfterPageMarksChanged(visited, true);
    }
}

// The pages are reported and the document marked as modified only for a real change, but the
// viewer is refreshed either way.
void PdfView::AfterPageMarksChanged(const PageIndexArray& pages, bool modified) {
    if (modified) {
        // Undo steps that hold objects of the regenerated pages take their new state.
        document_->RefreshUndoItems();
        // Sent after the undo steps are refreshed, so a listener that looks at them finds the new
        // state.
        host_.FirePagesChanged(document_, pages);
        document_->SetModified(1);
    }
    RefreshViewer();
    InvalidateView();
}
