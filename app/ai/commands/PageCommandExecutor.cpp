// AiCommandExecutor: showing a page, searching and the page operations: blank pages,
// deleting, extracting, rotating, inserting and replacing pages.
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "ai/commands/AiCommandExecutor.h"
#include "ai/commands/AiCommandTexts.h"
#include "ai/commands/CommandUndoGroup.h"
#include "ai/commands/LoadPdfWithPasswordPrompt.h"
#include "ai/commands/ParsePageRanges.h"
#include "base/engine/EngineHandle.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "base/resources/StringTable.h"
#include "base/lang/LanguageLayer.h"
#include "ui/kit/SkinnedEdit.h"
#include "view/PdfView.h"
#include "view/PermissionGate.h"
#include "view/findbar/FindBarDialog.h"

using namespace ai_commands;
using namespace ai_texts;

namespace {

// More blank pages than this in one command are taken for a mistake.
constexpr int kMaxBlankPages = 100;
// Degrees in one step of rotation; the engine counts rotation in such steps from 0 to 3.
constexpr int kQuarterTurn = 90;
const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");

// Converts the selection's signed numbers to the index type of the document calls. The indices are
// zero-based and must not be negative.
PageIndexArray IndexArray(const std::vector<int>& pages) { return PageIndexArray(pages.begin(), pages.end()); }

// The size of the page the view shows, else of the first page; Letter without pages.
void CurrentPageSize(DocumentInterface& document, const PdfView* view, float& width, float& height) {
    // The fallback is written first, so each early way out leaves a usable size. Whatever the
    // caller had in the two values is overwritten.
    width = 612;
    height = 792;
    IPDF_Document* engine = document.GetPDFDocument();
    const int count = engine ? engine->GetPageCount() : 0;
    if (count < 1)
        return;
    // The view's page number is forced into the valid range before it is loaded. The test above
    // guarantees at least one page, without which the bounds of the clamp would cross.
    const int index = view ? std::clamp(view->CurrentPage(), 0, count - 1) : 0;
    const EngineHandle<IPDF_Page> page(engine->LoadPage(index));
    if (page && page->GetWidth() > 0 && page->GetHeight() > 0) {
        width = page->GetWidth();
        height = page->GetHeight();
    }
}

}  // namespace

// Refuse and Done are the common way out of the commands: the text is kept in message_ and the
// returned number, 0 or 1, says whether the command succeeded. Commands can therefore end with
// "return Refuse(...)".
int AiCommandExecutor::Refuse(const QString& message) {
    message_ = message;
    return 0;
}

// An empty message is replaced by the general success text, so callers can pass on a result line
// without testing it first.
int AiCommandExecutor::Done(const QString& message) {
    message_ = message.isEmpty() ? AiText(kActionDone) : message;
    return 1;
}

// A null result means that the refusal is already recorded, so callers just return 0. The engine
// document is tested as well, which lets the commands use it without asking again.
DocumentInterface* AiCommandExecutor::RequireDocument() {
    if (!context_.document || !context_.document->GetPDFDocument()) {
        Refuse(AiText(kNoDocument));
        return nullptr;
    }
    return context_.document;
}

int AiCommandExecutor::NotAvailable(const AiActionCard&) { return Refuse(AiText(kActionNotAvailable)); }

int AiCommandExecutor::Open(const AiActionCard& card) {
    PdfView* view = context_.view;
    if (!RequireDocument() || !view)
        return 0;
    // A negative index leaves the page alone. The page is checked before the view is changed, so a
    // refused card does not alter display mode or zoom either.
    if (card.pageIndex >= 0) {
        // The index is zero-based but the message counts from 1: index 9 in a document of 8 pages
        // reports 8 and 10.
        if (card.pageIndex >= view->PageItemCount())
            return Refuse(AiText(kPagesRefused).arg(view->PageItemCount()).arg(card.pageIndex + 1));
        if (card.pageIndex != view->CurrentPage())
            view->GoToPage(card.pageIndex, 1);
    }
    // GetDisplayMode is given the address of columns, and the value is handed back with the new
    // mode, so that switching modes does not reset it.
    int columns = 1;
    if (card.displayMode > 0 && card.displayMode != view->GetDisplayMode(&columns))
        view->SetDisplayMode(card.displayMode, columns);
    // A zoom mode wins over a factor. The factor is used only when no mode is set, and it is
    // applied through mode 1, skipped if the view already has that zoom.
    if (card.zoomMode > 0)
        view->SetZoom(card.zoomMode, 1.0, 1);
    else if (card.zoomFactor > 0 && card.zoomFactor != view->GetZoom())
        view->SetZoom(1, card.zoomFactor, 1);
    return Done();
}

int AiCommandExecutor::Search(const AiActionCard& card) {
    PdfView* view = context_.view;
    if (!RequireDocument() || !view)
        return 0;
    if (card.sourceText.isEmpty())
        return Refuse(AiText(kActionFailed));
    view->OnEditFind();
    // The bar is fetched only after OnEditFind has run, and it can still be null then.
    FindBarDialog* bar = view->FindBar();
    if (!bar)
        return Refuse(AiText(kActionFailed));
    // The text has to be in the box before OnNext starts the search.
    bar->TextBox()->setText(card.sourceText);
    bar->OnNext();
    // The bar's position text becomes the message; if it is empty, Done puts in the general one.
    return Done(bar->PositionText());
}

int AiCommandExecutor::AdvancedSearch(const AiActionCard& card) {
    // Only the view is required here, not a document, since the search may cover a folder or all
    // open documents.
    if (!context_.view)
        return Refuse(AiText(kNoDocument));
    if (!context_.hooks || !context_.hooks->AdvancedSearch())
        return NotAvailable(card);
    if (card.sourceText.isEmpty())
        return Refuse(AiText(kActionFailed));
    AdvancedSearchCardRequest request;
    request.text = card.sourceText;
    // An empty first path counts as no folder, so no chooser opens for it.
    if (!card.paths.isEmpty() && !card.paths.front().isEmpty()) {
        // The folder the answer names only pre-fills the user's choice.
        const QString suggestion = card.paths.front();
        request.folder = context_.chooseFolder
                             ? context_.chooseFolder(suggestion)
                             : QFileDialog::getExistingDirectory(context_.parent, QString(), suggestion);
        // A cancelled choice ends the command instead of falling back to the current document,
        // which would search something the user did not ask for.
        if (request.folder.isEmpty() || !QFileInfo(request.folder).isDir())
            return Refuse(AiText(kActionFailed));
    }
    request.allOpenDocuments = card.allOpenDocuments != 0;
    // The current document is the scope only when neither a folder nor all open documents were
    // asked for.
    request.currentDocument = request.folder.isEmpty() && !request.allOpenDocuments;
    if (!context_.hooks->AdvancedSearch()(*context_.view, request))
        return Refuse(AiText(kActionFailed));
    return Done();
}

int AiCommandExecutor::ReplaceText(const AiActionCard& card) {
    if (!RequireDocument() || !context_.view)
        return 0;
    if (!context_.hooks || !context_.hooks->Replacer())
        return NotAvailable(card);
    // The right is asked for after the replacer is known to exist, so the user is not troubled for
    // an action that cannot run.
    if (!EnsureDocumentRight(context_.document, DocumentRight::Modify, context_.parent))
        return Refuse(AiText(kRightRefused));
    TextReplaceRequest request;
    request.source = card.sourceText;
    request.target = card.targetText;
    // Only the edit command carries formatting; a plain replacement leaves the format fields of
    // the request at their defaults. In the colour below the outer bytes trade places, so
    // 0x00332211 becomes 0x00112233, and a negative colour is passed as -1.
    if (card.operation == "edit") {
        request.format = true;
        request.fontName = card.fontName;
        request.fontSize = card.fontSize;
        // 0x00BBGGRR to 0x00RRGGBB.
        request.colorRgb = card.fontColor < 0 ? -1
                                              : ((card.fontColor & 0xFF) << 16) | (card.fontColor & 0xFF00) |
                                                    ((card.fontColor >> 16) & 0xFF);
        request.bold = card.bold;
        request.italic = card.italic;
    }
    // Nothing replaced (no match, or none could be changed) is no success.
    const TextReplaceOutcome outcome = context_.hooks->Replacer()(*context_.view, request);
    // The replacer's own line explains a failure better than the general text, so it is preferred
    // whenever there is one.
    if (outcome.replaced < 1)
        return Refuse(outcome.resultLine.isEmpty() ? AiText(kActionFailed) : outcome.resultLine);
    return Done(outcome.resultLine);
}

int AiCommandExecutor::AddBlankPages(const AiActionCard& card) {
    DocumentInterface* document = RequireDocument();
    if (!document)
        return 0;
    const int count = document->GetPageCount();
    if (card.pageCount < 1 || card.pageCount > kMaxBlankPages)
        return Refuse(AiText(kActionFailed));
    // A position equal to the page count is allowed and means behind the last page; only a larger
    // one is refused.
    if (card.position > count)
        return Refuse(AiText(kPagesRefused).arg(count).arg(card.position + 1));
    if (!EnsureDocumentRight(document, DocumentRight::Assemble, context_.parent))
        return Refuse(AiText(kRightRefused));
    // Local copies are needed because the card is constant and CurrentPageSize writes both values,
    // even if just one of them was missing.
    float width = card.pageWidth;
    float height = card.pageHeight;
    // A page without a size of its own takes the size of the page shown.
    if (!(width > 0) || !(height > 0))
        CurrentPageSize(*document, context_.view, width, height);
    // The blank pages are made in a temporary document and then inserted like pages of any other
    // file, so blank and foreign pages share InsertAndShow. The handle must live until that call
    // returns.
    EngineDocumentHandle blank(PDSDK_NewDocument());
    if (!blank || !blank->CreateNew(width, height, card.pageCount))
        return Refuse(AiText(kActionFailed));
    // A negative position, such as the -1 the card builder makes from "insertPage" 0, means the
    // end.
    const int position = card.position < 0 ? count : card.position;
    PageIndexArray pages;
    for (int index = 0; index < card.pageCount; ++index)
        pages.push_back(static_cast<uint32_t>(index));
    return InsertAndShow(*document, position, *blank, pages);
}

// Checks the rights of the source file, which are separate from those of the open document. The
// callback lets the user enter that file's permission password. On false the refusal is already
// recorded, so the caller returns 0.
bool AiCommandExecutor::MayTakePagesOf(IPDF_Document& source, const QString& path) {
    const PermissionPasswordAsker ask = [&](const PasswordCheck& isRight) {
        return AskPagesPermissionPassword(context_.parent, path, isRight);
    };
    if (EnsureEngineDocumentRight(source, path, DocumentRight::CopyPages, ask))
        return true;
    Refuse(PagesRefusal(path));
    return false;
}

// The last step of AddBlankPages and InsertPages, which have checked position and rights before.
// The position is the zero-based index the first new page will have, so the same number is used to
// show it.
int AiCommandExecutor::InsertAndShow(DocumentInterface& document, int position, IPDF_Document& source,
                                     const PageIndexArray& pages) {
    int inserted = 0;
    {
        // The inner braces close the undo group before the view moves. SetModified has to stay
        // inside them, and it is called only if pages really came in.
        const CommandUndoGroup group(document, QStringLiteral("Insert Pages"));
        inserted = document.InsertPagesFromDocument(position, &source, pages, 1, 0, 0);
        if (inserted)
            document.SetModified(1);
    }
    if (!inserted)
        return Refuse(AiText(kActionFailed));
    if (context_.view)
        context_.view->GoToPage(position, 1);
    return Done();
}

int AiCommandExecutor::DeletePages(const AiActionCard& card) {
    DocumentInterface* document = RequireDocument();
    if (!document)
        return 0;
    const int count = document->GetPageCount();
    // The whole selection is judged before anything changes, so a range text that is not accepted
    // deletes nothing at all.
    const PageSelection selection = SelectPages(card.pageRanges, count);
    if (!selection.Accepted())
        return Refuse(RefusalText(selection, count));
    // A document has to keep at least one page, so a selection that covers all of them is refused.
    if (static_cast<int>(selection.pages.size()) >= count)
        return Refuse(AiText(kDeleteAllRefused));
    if (!EnsureDocumentRight(document, DocumentRight::Assemble, context_.parent))
        return Refuse(AiText(kRightRefused));
    // Neighbouring pages are joined to runs: indices 1, 2, 3 and 7 become three pages from 1 and
    // one page from 7. Deleting 7 first leaves 1 to 3 in place; the other way round, page 7 would
    // have moved to 4.
    std::vector<PageRunOf> runs = RunsOfPages(selection.pages);
    bool deleted = true;
    {
        const CommandUndoGroup group(*document, QStringLiteral("Delete Pages"));
        // From the last run to the first, so that no run moves before it is deleted.
        std::reverse(runs.begin(), runs.end());
        // The call stands before "&& deleted", so the remaining runs are still deleted after one
        // has failed, and a single failure is remembered in the result.
        for (const PageRunOf& run : runs)
            deleted = document->DeletePages(run.first, run.count) && deleted;
        // Marked even after a failure, as other runs may already be gone.
        document->SetModified(1);
    }
    return deleted ? Done() : Refuse(AiText(kActionFailed));
}

int AiCommandExecutor::ExtractPages(const AiActionCard& card) {
    DocumentInterface* document = RequireDocument();
    if (!document)
        return 0;
    const int count = document->GetPageCount();
    const PageSelection selection = SelectPages(card.pageRanges, count, card.oddEven);
    if (!selection.Accepted())
        return Refuse(RefusalText(selection, count));
    // Copying is the right that counts here, not assembling, because the open document itself is
    // not changed.
    if (!EnsureDocumentRight(document, DocumentRight::CopyPages, context_.parent))
        return Refuse(AiText(kRightRefused));
    EngineDocumentHandle target(PDSDK_NewDocument());
    // The new document starts with no pages at all, so it ends up with the extracted ones only.
    if (!target || !target->CreateNew(1.0f, 1.0f, 0) ||
        !document->ExtractPages(IndexArray(selection.pages), target.get()))
        return Refuse(AiText(kActionFailed));
    if (!context_.host)
        return Refuse(AiText(kActionFailed));
    // Kept in a variable so that the pointer passed to OpenDocumentWindow stays valid during the
    // call.
    const std::u16string untitled = LoadLangString(strings::kUntitled).toStdU16String();
    DocumentInterface* opened = context_.host->OpenDocumentWindow(target.get(), untitled.c_str(), 0);
    if (!opened)
        return Refuse(AiText(kActionFailed));
    // The opened window owns the engine document from here on. Releasing only after success
    // matters: on each earlier return the handle still owns the document and frees it, while
    // without the release it would be freed under the open window.
    target.release();
    // The extracted pages exist in no file yet, so the new document counts as changed.
    opened->SetModified(1);
    return Done();
}

int AiCommandExecutor::RotatePages(const AiActionCard& card) {
    DocumentInterface* document = RequireDocument();
    if (!document)
        return 0;
    IPDF_Document* engine = document->GetPDFDocument();
    const int count = document->GetPageCount();
    // The card's angle, clockwise; a card without one turns a quarter clockwise.
    const int angle = card.rotation == -1 ? kQuarterTurn : card.rotation;
    // Negative angles pass too if they are multiples of 90, since the remainder is then 0 as well.
    if (angle % kQuarterTurn != 0)
        return Refuse(AiText(kActionFailed));
    const PageSelection selection = SelectPages(card.pageRanges, count, card.oddEven);
    if (!selection.Accepted())
        return Refuse(RefusalText(selection, count));
    if (!EnsureDocumentRight(document, DocumentRight::Assemble, context_.parent))
        return Refuse(AiText(kRightRefused));
    // Brings the angle to 0 to 3 quarter turns. The remainder keeps the sign in C++, hence the
    // added 4: -180 gives -2 and then 2, and 450 gives 5 and then 1.
    const int quarters = ((angle / kQuarterTurn) % 4 + 4) % 4;
    // A full turn succeeds without an undo step and without marking the document changed.
    if (quarters == 0)
        return Done();
    bool rotated = true;
    {
        const CommandUndoGroup group(*document, QStringLiteral("Rotate Pages"));
        for (const int index : selection.pages) {
            const EngineHandle<IPDF_Page> page(engine->LoadPage(index));
            // RotatePage takes the final rotation, not a difference, so the page's present one is
            // read and added: a page at 3 turned by 2 ends at 1. A page that cannot be loaded is
            // counted as 0.
            const int before = page ? page->GetRotation() : 0;
            rotated = document->RotatePage(index, (before + quarters) % 4) && rotated;
        }
        document->SetModified(1);
    }
    return rotated ? Done() : Refuse(AiText(kActionFailed));
}

int AiCommandExecutor::InsertPages(const AiActionCard& card) {
    DocumentInterface* document = RequireDocument();
    if (!document)
        return 0;
    const int count = document->GetPageCount();
    // Position and right are settled before the file chooser opens, so nobody picks a file for an
    // insertion that would be refused anyway.
    if (card.position > count)
        return Refuse(AiText(kPagesRefused).arg(count).arg(card.position + 1));
    if (!EnsureDocumentRight(document, DocumentRight::Assemble, context_.parent))
        return Refuse(AiText(kRightRefused));
    // The file the answer names only pre-fills the choice.
    const QString path = ChooseSourceFile(card.sourcePath, kPdfFilter);
    if (path.isEmpty())
        return Refuse(AiText(kSourceNotLoaded).arg(card.sourcePath));
    // A null document needs no test of its own, because LoadPdfWithPasswordPrompt answers Failed
    // for it.
    EngineDocument source(PDSDK_NewDocument());
    const PdfLoadOutcome loaded = LoadPdfWithPasswordPrompt(source.get(), path);
    // A cancelled password prompt gets the general text; the message that the file could not be
    // loaded would be wrong for it.
    if (loaded == PdfLoadOutcome::Cancelled)
        return Refuse(AiText(kActionFailed));
    if (loaded != PdfLoadOutcome::Loaded)
        return Refuse(AiText(kSourceNotLoaded).arg(path));
    if (!MayTakePagesOf(*source, path))
        return 0;
    const int sourceCount = source->GetPageCount();
    std::vector<int> pages;
    // An empty range or a lone comma takes the source file whole. The odd/even choice plays a part
    // only when a range is given.
    if (card.pageRanges.isEmpty() || card.pageRanges == QLatin1String(",")) {
        for (int index = 0; index < sourceCount; ++index)
            pages.push_back(index);
    } else {
        const PageSelection selection = SelectPages(card.pageRanges, sourceCount, card.oddEven);
        // The ranges refer to the source file, so the refusal is worded with its page count, not
        // with that of the open document.
        if (!selection.Accepted())
            return Refuse(RefusalText(selection, sourceCount));
        pages = selection.pages;
    }
    const int position = card.position < 0 ? count : card.position;
    return InsertAndShow(*document, position, *source, IndexArray(pages));
}

int AiCommandExecutor::ReplacePages(const AiActionCard& card) {
    DocumentInterface* document = RequireDocument();
    if (!document)
        return 0;
    const int count = document->GetPageCount();
    const PageSelection target = SelectPages(card.pageRanges, count);
    if (!target.Accepted())
        return Refuse(RefusalText(target, count));
    const std::vector<PageRunOf> targetRuns = RunsOfPages(target.pages);
    // The pages to replace must be one unbroken run, as the code below works from a single first
    // page and count: pages 2 to 4 pass, pages 2 and 5 are refused.
    if (targetRuns.size() != 1)
        return Refuse(AiText(kPagesRefused).arg(count).arg(card.pageRanges));
    if (!EnsureDocumentRight(document, DocumentRight::Assemble, context_.parent))
        return Refuse(AiText(kRightRefused));
    const QString path = ChooseSourceFile(card.sourcePath, kPdfFilter);
    if (path.isEmpty())
        return Refuse(AiText(kSourceNotLoaded).arg(card.sourcePath));
    EngineDocument source(PDSDK_NewDocument());
    const PdfLoadOutcome loaded = LoadPdfWithPasswordPrompt(source.get(), path);
    if (loaded != PdfLoadOutcome::Loaded)
        return Refuse(loaded == PdfLoadOutcome::Cancelled ? AiText(kActionFailed) : AiText(kSourceNotLoaded).arg(path));
    if (!MayTakePagesOf(*source, path))
        return 0;
    const int sourceCount = source->GetPageCount();
    const PageSelection sourcePages = SelectPages(card.sourceRanges, sourceCount);
    if (!sourcePages.Accepted())
        return Refuse(RefusalText(sourcePages, sourceCount));
    const int first = targetRuns[0].first;
    // Replacing pages 3 and 4 (first 2, count 2) with five source pages gives replacedCount 2 and
    // a surplus of 3. With a single source page only page 3 is replaced and page 4 stays.
    const int replacedCount = std::min<int>(targetRuns[0].count, static_cast<int>(sourcePages.pages.size()));
    const std::vector<int> replacing(sourcePages.pages.begin(), sourcePages.pages.begin() + replacedCount);
    const std::vector<int> surplus(sourcePages.pages.begin() + replacedCount, sourcePages.pages.end());
    bool replaced = true;
    {
        const CommandUndoGroup group(*document, QStringLiteral("Replace Pages"));
        // The surplus goes in behind the run, at index 4 in that example, so the indices of the
        // pages still to be replaced do not shift. Doing it first also means that a failed
        // insertion leaves the old pages untouched.
        if (!surplus.empty())
            replaced = document->InsertPagesFromDocument(first + targetRuns[0].count, source.get(), IndexArray(surplus),
                                                         1, 0, 0) != 0;
        // Here "replaced" stands first on purpose: unlike in DeletePages, the second step must not
        // run once the first has failed.
        replaced = replaced && document->ReplacePages(first, source.get(), IndexArray(replacing));
        document->SetModified(1);
    }
    return replaced ? Done() : Refuse(AiText(kActionFailed));
}
