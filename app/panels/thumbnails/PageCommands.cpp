/*
 * Carries out the page commands on a PageChoice supplied by the caller, so the same code serves
 * any view that can name its pages. Run picks the method by id, and the editing methods follow one
 * order: check the document and its rights, ask through the prompts, validate the answers, then
 * change the document inside a named undo group. Source and target documents are held in owning
 * handles, so an early return releases them. Nothing is kept between commands except the document,
 * the prompts and the parent widget.
 */
#include "panels/thumbnails/PageCommands.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "base/host/DocumentInterface.h"
#include "base/engine/EngineHandle.h"
#include "panels/thumbnails/PageOperationSteps.h"
#include "panels/thumbnails/PageRanges.h"
#include "panels/thumbnails/SourceDocument.h"
#include "panels/thumbnails/ThumbnailCommandIds.h"
#include "panels/thumbnails/ThumbnailPrompts.h"
#include "pages/SplitDocumentCommand.h"
#include "pdsdk.h"
#include "view/PermissionGate.h"

using page_steps::UndoGroup;

using namespace thumbnail_commands;

// The prompts are held by reference and must outlive this object.
PageCommands::PageCommands(DocumentInterface* document, ThumbnailPrompts& prompts, QWidget* parent)
    : document_(document), prompts_(prompts), parent_(parent) {}

// Needs no object, so a route can test an id before there is a document to work on. The list has
// to match the cases of Run: an id missing here never gets there through the route.
bool PageCommands::Takes(int id) {
    switch (id) {
    case kInsertBlankPages:
    case kInsertBlankPagesRibbon:
    case kInsertFromFile:
    case kInsertFromFileRibbon:
    case kReplacePages:
    case kReplacePagesRibbon:
    case kExtractPages:
    case kExtractPagesRibbon:
    case kDeletePages:
    case kDeletePagesRibbon:
    case kRotatePage:
    case kRotateLeft:
    case kRotateRight:
    case kRotateLeftRibbon:
    case kRotateRightRibbon:
    case kSplitIntoFilesRibbon: return true;
    default: return false;
    }
}

// True says only that the id is known; a refused right, a cancelled dialog or a failed change also
// returns true.
bool PageCommands::Run(int id, const PageChoice& choice) {
    switch (id) {
    case kInsertBlankPages:
    case kInsertBlankPagesRibbon: InsertBlankPages(choice); return true;
    case kInsertFromFile:
    case kInsertFromFileRibbon: InsertPagesFromFile(choice); return true;
    case kReplacePages:
    case kReplacePagesRibbon: ReplacePages(choice); return true;
    case kExtractPages:
    case kExtractPagesRibbon: ExtractPages(choice); return true;
    case kDeletePages:
    case kDeletePagesRibbon: DeletePages(choice); return true;
    case kRotatePage:
    case kRotateLeft: RotatePages(choice, true, false); return true;
    case kRotateRight: RotatePages(choice, false, false); return true;
    case kRotateLeftRibbon: RotatePages(choice, true, true); return true;
    case kRotateRightRibbon: RotatePages(choice, false, true); return true;
    case kSplitIntoFilesRibbon: SplitIntoFiles(); return true;
    default: return false;
    }
}

// Both ends are inclusive and start at 0: with 10 pages, 0 to 9 passes and 0 to 10 fails. Without
// a document the count is 0, so no choice passes.
bool PageCommands::HasPages(const PageChoice& choice) const {
    const int count = document_ && document_->GetPDFDocument() ? document_->GetPageCount() : 0;
    return choice.first >= 0 && choice.first <= choice.last && choice.last < count;
}

void PageCommands::InsertBlankPages(const PageChoice& choice) {
    IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
    // Only the focus page matters here, as it gives both the size and the place of the new pages,
    // so first and last are not checked.
    if (!engine || choice.focus < 0 || choice.focus >= engine->GetPageCount())
        return;
    if (!EnsureDocumentRight(document_, DocumentRight::Assemble, parent_))
        return;
    const EngineHandle<IPDF_Page> page(engine->LoadPage(choice.focus));
    // A page that can't be loaded gives size 0, which ends the command below before any document
    // is made.
    const float width = page ? page->GetWidth() : 0;
    const float height = page ? page->GetHeight() : 0;
    const int count = std::max(prompts_.AskBlankPageCount(parent_), 0);
    if (count == 0 || width <= 0 || height <= 0)
        return;
    // The pages are built in a temporary document that is only lent to the insertion; its handle
    // releases it on return.
    EngineDocumentHandle blank(PDSDK_NewDocument());
    if (!blank || !blank->CreateNew(width, height, count))
        return;
    const UndoGroup group(document_, "Insert Pages");
    const PageIndexArray blankPages = PageIndexRun(0, blank->GetPageCount());
    if (document_->InsertPagesFromDocument(choice.focus, blank.get(), blankPages, 0, 0, 0))
        document_->SetModified(1);
}

void PageCommands::InsertPagesFromFile(const PageChoice& choice) {
    if (!document_ || !document_->GetPDFDocument())
        return;
    if (!EnsureDocumentRight(document_, DocumentRight::Assemble, parent_))
        return;
    const char16_t* documentPath = document_->GetPathName();
    // The file dialog starts in the folder of the open document, or is given no folder if the
    // document has no path name.
    const QString folder = documentPath ? QFileInfo(QString::fromUtf16(documentPath)).absolutePath() : QString();
    const QString path = prompts_.AskInsertFile(parent_, folder);
    if (path.isEmpty())
        return;
    EngineDocumentHandle source = LoadSource(path, prompts_, parent_);
    // The source is loaded before the page dialog because that dialog needs its page count, and a
    // file that can't be opened should not lead to a question about its pages.
    if (!source || !HasPages(choice))
        return;
    InsertFromFileChoice insert;
    insert.position = choice.first;
    const int sourceCount = source->GetPageCount();
    if (!prompts_.AskInsertPages(parent_, path, document_->GetPageCount(), sourceCount, insert))
        return;
    // The typed text is cleaned, parsed into runs and then narrowed to the chosen subset within
    // the source's page count.
    PageIndexArray pages =
        insert.all ? PageIndexRun(0, sourceCount)
                   : PagesOfRuns(ParsePageRanges(CleanRangeText(insert.rangeText)), insert.subset, sourceCount);
    // The only page of a one-page source is inserted even if range and subset leave nothing.
    if (pages.empty() && sourceCount == 1)
        pages.push_back(0);
    // Keeps the position between 0 and the page count, which stands for the place after the last
    // page: 15 in a document of 12 pages becomes 12.
    const int position = std::clamp(insert.position, 0, document_->GetPageCount());
    const UndoGroup group(document_, "Insert Pages");
    if (!pages.empty() && document_->InsertPagesFromDocument(position, source.get(), pages, 0, 0, 0))
        document_->SetModified(1);
}

void PageCommands::ReplacePages(const PageChoice& choice) {
    if (!document_ || !document_->GetPDFDocument())
        return;
    if (!EnsureDocumentRight(document_, DocumentRight::Modify, parent_) ||
        !EnsureDocumentRight(document_, DocumentRight::Assemble, parent_))
        return;
    if (!HasPages(choice))
        return;
    ReplaceChoice replace;
    replace.targetFrom = choice.first;
    replace.targetTo = choice.last;
    if (const char16_t* path = document_->GetPathName())
        replace.documentPath = QString::fromUtf16(path);
    if (!prompts_.AskReplacePages(parent_, document_->GetPageCount(), replace) || replace.sourcePath.isEmpty())
        return;
    const int pageCount = document_->GetPageCount();
    // The range comes back from the dialog and may differ from the choice that HasPages accepted,
    // so it is checked again before it is used as page indexes.
    if (replace.targetFrom < 0 || replace.targetTo < replace.targetFrom || replace.targetTo >= pageCount)
        return;
    // A source the dialog already opened is taken over, which spares the user a second password
    // question. Otherwise the file is loaded from its path.
    EngineDocumentHandle source =
        replace.source ? std::move(replace.source) : LoadSource(replace.sourcePath, prompts_, parent_);
    if (!source)
        return;
    const int sourceCount = source->GetPageCount();
    // Checked against the source just opened, since the file may differ from the one the dialog
    // counted.
    if (replace.sourceFrom < 0 || replace.sourceTo < replace.sourceFrom || replace.sourceTo >= sourceCount)
        return;
    // Separates the source pages that replace target pages from those that need inserting; the
    // second list can be empty, and then only the replacement runs.
    const ReplacePlan plan =
        PlanReplacement(replace.targetFrom, replace.targetTo, replace.sourceFrom, replace.sourceTo);
    {
        // The inner block ends the undo group before the document is marked modified, and holds
        // both calls as one undo step.
        const UndoGroup group(document_, "Replace Pages");
        if (!plan.inserted.empty())
            document_->InsertPagesFromDocument(plan.insertAt, source.get(), plan.inserted, 0, 0, 0);
        document_->ReplacePages(replace.targetFrom, source.get(), plan.replaced);
    }
    document_->SetModified(1);
}

void PageCommands::SplitIntoFiles() {
    IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
    if (!engine || !EnsureDocumentRight(document_, DocumentRight::CopyPages, parent_))
        return;
    // The document as it is open, unsaved changes included, goes into the parts.
    // A new document's path name is only its title: it has no folder to put the parts in.
    const char16_t* path = document_->GetPathName();
    const QFileInfo file(path ? QString::fromUtf16(path) : QString());
    // Both tests are needed: a bare title such as "Untitled" is not an absolute path, and an
    // absolute path may name a file that no longer exists. In either case the split gets an empty
    // path.
    RunSplitDocument(*engine, file.isAbsolute() && file.isFile() ? file.absoluteFilePath() : QString(), parent_);
}

void PageCommands::ExtractPages(const PageChoice& choice) {
    if (!document_ || !document_->GetPDFDocument())
        return;
    // Extracting needs both rights. The checks run in turn, so a refusal of the first means the
    // second is not asked for.
    if (!EnsureDocumentRight(document_, DocumentRight::ModifyAndAnnotate, parent_) ||
        !EnsureDocumentRight(document_, DocumentRight::CopyPages, parent_))
        return;
    if (!HasPages(choice))
        return;
    ExtractChoice extract;
    extract.rangeText = choice.rangeText;
    if (!prompts_.AskExtractPages(parent_, choice.first, document_->GetPageCount(), extract))
        return;
    // Parsed from the text the dialog returned, not from the original choice, because the user may
    // have edited the range.
    const PageIndexArray pages =
        PagesOfRuns(ParsePageRanges(CleanRangeText(extract.rangeText)), extract.subset, document_->GetPageCount());
    if (pages.empty())
        return;
    // The target is created with 0 pages, so the extracted ones are its only content.
    EngineDocumentHandle target(PDSDK_NewDocument());
    if (!target || !target->CreateNew(1.0f, 1.0f, 0))
        return;
    // Ownership passes to the new window only when both calls succeed. Without release() the
    // handle would free a document that the window is showing.
    if (document_->ExtractPages(pages, target.get()) && prompts_.OpenExtracted(target.get()))
        target.release();
}

// Returns true only after the deletion steps have run, so a caller can tell when its own page
// indexes are out of date.
bool PageCommands::DeletePages(const PageChoice& choice) {
    if (!document_ || !document_->GetPDFDocument() || document_->GetPageCount() <= 1)
        return false;
    if (!EnsureDocumentRight(document_, DocumentRight::Assemble, parent_))
        return false;
    if (choice.rangeText.isEmpty())
        return false;
    const std::vector<PageRun> runs = ParsePageRanges(choice.rangeText);
    int total = 0;
    for (const PageRun& run : runs)
        total += run.count;
    // Equality is refused too: choosing 5 of 5 pages would leave none, while 4 of 5 is allowed.
    if (total >= document_->GetPageCount()) {
        // A document keeps at least one page.
        prompts_.RefuseDeletingAllPages(parent_);
        return false;
    }
    const UndoGroup group(document_, "Delete Pages");
    // Page indexes shift down behind each deleted run, so the order of the steps matters and is
    // taken from DeletionSteps as it is.
    for (const PageRun& step : DeletionSteps(runs))
        document_->DeletePages(step.first, step.count);
    document_->SetModified(1);
    return true;
}

void PageCommands::RotatePages(const PageChoice& choice, bool left, bool lastPieceFirst) {
    IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
    if (!engine)
        return;
    if (!EnsureDocumentRight(document_, DocumentRight::Assemble, parent_))
        return;
    if (choice.rangeText.isEmpty())
        return;
    std::vector<PageRun> runs = ParsePageRanges(choice.rangeText);
    // Reverses the runs but not the pages inside them: 1-2, 5-6 is worked through as 5, 6, 1, 2.
    if (lastPieceFirst)
        std::reverse(runs.begin(), runs.end());
    // Read once, since turning pages doesn't change how many there are; it stops a run that
    // reaches past the end.
    const int count = engine->GetPageCount();
    const UndoGroup group(document_, "Rotate Pages");
    for (const PageRun& run : runs) {
        for (int page = run.first; page < run.first + run.count && page < count; ++page) {
            const EngineHandle<IPDF_Page> pageObject(engine->LoadPage(page));
            // Each page is turned from its own current rotation, so pages that differ before the
            // command still differ after it. A page that can't be loaded is taken as 0.
            const int rotation = pageObject ? pageObject->GetRotation() : 0;
            // The service takes the resulting rotation, not the turn. Adding 3 modulo 4 is one
            // quarter turn back: 1 becomes 0 and 0 becomes 3, while a right turn makes 3 into 0.
            document_->RotatePage(page, (rotation + (left ? 3 : 1)) % 4);
        }
    }
    document_->SetModified(1);
}
