// CVktEdt_NavPageThumbnView: the page commands. Each checks the document's permissions,
// asks what it needs, and changes the document only through its services, in a named undo
// group where it makes several changes; the view follows from the page events.
#include <QFileInfo>

#include <algorithm>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "panels/thumbnails/CVktEdt_NavPageThumbnView.h"
#include "panels/thumbnails/PageOperationSteps.h"
#include "panels/thumbnails/PageRanges.h"
#include "panels/thumbnails/ThumbnailCommandIds.h"
#include "pdsdk.h"
#include "shell/commands/CommandRouter.h"
#include "shell/host/iVktEdt_Document.h"
#include "toolbars/framework/ToolbarCommandTarget.h"
#include "view/UndoManager.h"

using page_steps::Record;
using page_steps::UndoGroup;

using namespace thumbnail_commands;

namespace {

constexpr int kLoadOk = 0;
constexpr int kLoadNeedsPassword = 3;
// Counts passwords, not loads: with the first load, which has none, a file is tried at most four
// times.
constexpr int kPasswordAttempts = 3;

// Indexes start at 0, so a count of 3 gives 0, 1, 2; a count of 0 gives an empty list.
PageIndexArray AllPages(int count) {
    PageIndexArray pages;
    for (int page = 0; page < count; ++page)
        pages.push_back(static_cast<uint32_t>(page));
    return pages;
}

}  // namespace

void CVktEdt_NavPageThumbnView::RefreshCommandStates() {
    if (CommandRouter* router = FindCommandRouter(this))
        router->RequestUpdate();
}

// The command states are refreshed after every id this view takes, even if its dialog was
// cancelled, because RunCommand reports only that the id was known.
bool CVktEdt_NavPageThumbnView::OnCommand(int id) {
    const bool handled = RunCommand(id);
    if (handled)
        RefreshCommandStates();
    return handled;
}

// True means that the id belongs to this view, not that anything changed. False leaves the id to
// other targets.
bool CVktEdt_NavPageThumbnView::RunCommand(int id) {
    switch (id) {
    case kInsertBlankPages:
    case kInsertBlankPagesRibbon: OnInsertBlankPages(); return true;
    case kInsertFromFile:
    case kInsertFromFileRibbon: OnInsertPagesFromFile(); return true;
    case kReplacePages:
    case kReplacePagesRibbon: OnReplacePages(); return true;
    case kExtractPages:
    case kExtractPagesRibbon: OnExtractPages(); return true;
    case kDeletePages:
    case kDeletePagesRibbon: OnDeletePages(); return true;
    case kRotatePage:
    case kRotateLeft: OnRotatePages(true, false); return true;
    case kRotateRight: OnRotatePages(false, false); return true;
    // The ribbon ids turn the pages by the same angle as the plain ones; their second argument
    // only reverses the order in which the page runs are worked through.
    case kRotateLeftRibbon: OnRotatePages(true, true); return true;
    case kRotateRightRibbon: OnRotatePages(false, true); return true;
    case kZoomIn: OnZoom(true); return true;
    case kZoomOut: OnZoom(false); return true;
    case kUndo:
    case kRedo:
        // Without a document or an undo manager the id still counts as handled and does nothing.
        if (UndoManager* undo = document_ ? document_->GetUndoManager() : nullptr)
            id == kUndo ? undo->Undo() : undo->Redo();
        return true;
    default: return false;
    }
}

bool CVktEdt_NavPageThumbnView::Permits(DocumentRight right) { return EnsureDocumentRight(document_, right, this); }

// Returns an owned, loaded document, or null if it can't be created or loaded or no password is
// given. On the failing paths the handle releases the half-made document.
EngineDocumentHandle CVktEdt_NavPageThumbnView::LoadSource(const QString& path) {
    EngineDocumentHandle source(PDSDK_NewDocument());
    if (!source)
        return nullptr;
    const std::u16string wide = path.toStdU16String();
    int result = source->LoadFromFileW(wide.c_str(), 0);
    // Only the result that asks for a password starts another round; any other failure ends the
    // loop at once. The flag given to the prompt is false for the first question and true for the
    // repeats.
    for (int attempt = 0; result == kLoadNeedsPassword && attempt < kPasswordAttempts; ++attempt) {
        QByteArray password = prompts_->AskSourcePassword(this, path, attempt > 0).toUtf8();
        if (password.isEmpty())
            return nullptr;
        source->SetPassword(password.constData());
        password.fill('\0');
        result = source->LoadFromFileW(wide.c_str(), 0);
    }
    // This also catches a file that still asks for a password after the last attempt.
    if (result != kLoadOk)
        return nullptr;
    return source;
}

void CVktEdt_NavPageThumbnView::OnInsertBlankPages() {
    if (!document_ || !document_->GetPDFDocument() || focus_ < 0)
        return;
    if (!Permits(DocumentRight::Assemble))
        return;
    // Size and position are taken before the dialog opens, so both belong to the same page even if
    // focus_ moves while the dialog is up.
    IPDF_Page* page = PageAt(focus_);
    const float width = page ? page->GetWidth() : 0;
    const float height = page ? page->GetHeight() : 0;
    const int position = focus_;
    // A negative answer is treated like 0, the value for a cancelled dialog. A page that was not
    // available has width and height 0 and also ends the command here.
    const int count = std::max(prompts_->AskBlankPageCount(this), 0);
    if (count == 0 || width <= 0 || height <= 0)
        return;
    // The blank pages are first made in a temporary document with the focused page's size, so they
    // go in through the same service as pages from a file. The handle releases that document on
    // return.
    EngineDocumentHandle blank(PDSDK_NewDocument());
    if (!blank || !blank->CreateNew(width, height, count))
        return;
    const UndoGroup group(document_, "Insert Pages");
    // The step is recorded and the document marked modified only when the insertion succeeded.
    if (document_->InsertPagesFromDocument(position, blank.get(), AllPages(blank->GetPageCount()), 0, 0, 0)) {
        Record(document_, page_steps::PagesInserted(document_, host_, position, blank->GetPageCount()));
        document_->SetModified(1);
    }
}

void CVktEdt_NavPageThumbnView::OnInsertPagesFromFile() {
    if (!document_ || !document_->GetPDFDocument())
        return;
    if (!Permits(DocumentRight::Assemble))
        return;
    const QString path = prompts_->AskInsertFile(this);
    if (path.isEmpty())
        return;
    EngineDocumentHandle source = LoadSource(path);
    int first = 0;
    int last = 0;
    // The selection is needed only for the position first offered in the dialog, which is its
    // first page.
    if (source && GetSelectionBounds(&first, &last)) {
        InsertFromFileChoice choice;
        choice.position = first;
        const int sourceCount = source->GetPageCount();
        if (prompts_->AskInsertPages(this, path, document_->GetPageCount(), sourceCount, choice)) {
            PageIndexArray pages = choice.all
                                       ? AllPages(sourceCount)
                                       : PagesOfRuns(ParsePageRanges(CleanRangeText(choice.rangeText)), choice.subset,
                                                     sourceCount);
            // A one-page source leaves nothing to choose, so its page goes in even when range and
            // subset yield none. With a longer source an empty list inserts nothing.
            if (pages.empty() && sourceCount == 1)
                pages.push_back(0);
            // The page count itself is a valid position, one past the last index: in a document of
            // 10 pages, 12 becomes 10 and -1 becomes 0.
            const int position = std::clamp(choice.position, 0, document_->GetPageCount());
            const UndoGroup group(document_, "Insert Pages");
            if (!pages.empty() && document_->InsertPagesFromDocument(position, source.get(), pages, 0, 0, 0)) {
                Record(document_, page_steps::PagesInserted(document_, host_, position, static_cast<int>(pages.size())));
                document_->SetModified(1);
            }
        }
    }
    setFocus();
}

void CVktEdt_NavPageThumbnView::OnReplacePages() {
    if (!document_ || !document_->GetPDFDocument())
        return;
    // Both rights are needed, since a replacement can change existing pages and also add new ones.
    // The second is not asked for once the first is refused.
    if (!Permits(DocumentRight::Modify) || !Permits(DocumentRight::Assemble))
        return;
    ReplaceChoice choice;
    if (!GetSelectionBounds(&choice.targetFrom, &choice.targetTo))
        return;
    if (!prompts_->AskReplacePages(this, document_->GetPageCount(), choice) || choice.sourcePath.isEmpty())
        return;
    const int pageCount = document_->GetPageCount();
    // The dialog's values are checked against a page count read after it closed. Both ends are
    // inclusive and start at 0, so with 10 pages the highest valid targetTo is 9.
    if (choice.targetFrom < 0 || choice.targetTo < choice.targetFrom || choice.targetTo >= pageCount)
        return;
    EngineDocumentHandle source = LoadSource(choice.sourcePath);
    if (!source)
        return;
    const int sourceCount = source->GetPageCount();
    if (choice.sourceFrom < 0 || choice.sourceTo < choice.sourceFrom || choice.sourceTo >= sourceCount)
        return;
    // The plan splits the source pages into those that take the place of target pages and those
    // that have to be inserted, because the two go through different calls. Both stay in one undo
    // group, so one undo takes back the whole replacement.
    const ReplacePlan plan = PlanReplacement(choice.targetFrom, choice.targetTo, choice.sourceFrom, choice.sourceTo);
    {
        const UndoGroup group(document_, "Replace Pages");
        if (!plan.inserted.empty() &&
            document_->InsertPagesFromDocument(plan.insertAt, source.get(), plan.inserted, 0, 0, 0))
            Record(document_,
                   page_steps::PagesInserted(document_, host_, plan.insertAt, static_cast<int>(plan.inserted.size())));
        Record(document_, page_steps::ReplacePages(document_, choice.targetFrom, source.get(), plan.replaced));
    }
    document_->SetModified(1);
}

void CVktEdt_NavPageThumbnView::OnExtractPages() {
    if (!document_ || !document_->GetPDFDocument())
        return;
    if (!Permits(DocumentRight::ModifyAndAnnotate))
        return;
    int first = 0;
    int last = 0;
    if (!GetSelectionBounds(&first, &last))
        return;
    // Brings rangeText_ up to date with the selection before it is copied into the dialog's
    // choice.
    BuildSelectionRanges();
    ExtractChoice choice;
    choice.rangeText = rangeText_;
    if (!prompts_->AskExtractPages(this, first, document_->GetPageCount(), choice))
        return;
    const PageIndexArray pages =
        PagesOfRuns(ParsePageRanges(CleanRangeText(choice.rangeText)), choice.subset, document_->GetPageCount());
    if (pages.empty())
        return;
    EngineDocumentHandle target(PDSDK_NewDocument());
    // With a count of 0 the target starts without pages, so the 1 by 1 size ends up on no page of
    // the result.
    if (!target || !target->CreateNew(1.0f, 1.0f, 0))
        return;
    // The handle lets go only after a window has taken the document. If extracting or opening
    // fails, it still owns the target and releases it on return.
    if (document_->ExtractPages(pages, target.get()) && prompts_->OpenExtracted(target.get()))
        target.release();
}

void CVktEdt_NavPageThumbnView::OnDeletePages() {
    if (!document_ || !document_->GetPDFDocument() || document_->GetPageCount() <= 1)
        return;
    if (!Permits(DocumentRight::Assemble))
        return;
    BuildSelectionRanges();
    if (rangeText_.isEmpty())
        return;
    const std::vector<PageRun> runs = ParsePageRanges(rangeText_);
    // Runs 2-4 and 7 give 3 + 1 = 4, which a document of 10 pages can lose; in a document of 4
    // pages the same total is refused below.
    int total = 0;
    for (const PageRun& run : runs)
        total += run.count;
    if (total >= document_->GetPageCount()) {
        // A document keeps at least one page.
        prompts_->RefuseDeletingAllPages(this);
        return;
    }
    {
        const UndoGroup group(document_, "Delete Pages");
        // Every deletion lowers the indexes of the pages behind it, so the steps have to run in
        // the order DeletionSteps gives them.
        for (const PageRun& step : DeletionSteps(runs))
            Record(document_, page_steps::DeletePages(document_, host_, step.first, step.count));
        // The selected indexes meant pages that are now gone or have moved. The selection must be
        // cleared before the ranges are rebuilt below, or rangeText_ would name the wrong pages.
        selection_.clear();
        document_->SetModified(1);
    }
    BuildSelectionRanges();
}

void CVktEdt_NavPageThumbnView::OnRotatePages(bool left, bool ribbon) {
    if (!document_ || !document_->GetPDFDocument())
        return;
    if (!Permits(DocumentRight::Assemble))
        return;
    BuildSelectionRanges();
    if (rangeText_.isEmpty())
        return;
    std::vector<PageRun> runs = ParsePageRanges(rangeText_);
    // Only the runs change places; within a run the pages still go upwards.
    if (ribbon)
        std::reverse(runs.begin(), runs.end());
    {
        const UndoGroup group(document_, "Rotate Pages");
        for (const PageRun& run : runs) {
            // The second bound cuts off a run that reaches beyond the last item.
            for (int page = run.first; page < run.first + run.count && page < ItemCount(); ++page) {
                IPDF_Page* engine = PageAt(page);
                const int rotation = engine ? engine->GetRotation() : 0;
                // Rotation is counted in quarter turns from 0 to 3. A left turn adds 3, the same
                // as taking 1 away modulo 4, but never goes negative: 0 becomes 3 and 2 becomes 1.
                // A right turn takes 3 back to 0.
                Record(document_, page_steps::RotatePage(document_, page, (rotation + (left ? 3 : 1)) % 4));
            }
        }
        document_->SetModified(1);
    }
}
