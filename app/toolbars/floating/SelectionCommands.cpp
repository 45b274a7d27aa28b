/*
 * Turns a toolbar command id plus the text selected in a view into annotations, a bookmark or a
 * translation request. Run is the entry: it sends the translation range straight to the view host,
 * otherwise gathers the pages with selected text, picks the page for single-page commands and
 * dispatches. Markup goes through MakeTextMarkup, while a link is built here from the selection's
 * line boxes. Changes to annotations are recorded between BeginGroup and EndGroup of the
 * document's undo manager, so one command undoes in one step.
 */
#include "toolbars/floating/SelectionCommands.h"

#include <QDialog>
#include <QPointer>

#include <algorithm>
#include <vector>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "IPDF_PageText.h"
#include "annotations/AnnotCommandStates.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotUndo.h"
#include "annotations/AnnotWorkspace.h"
#include "annotations/AnnotationModule.h"
#include "annotations/LinkSettingsDialog.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/TextMarkupTool.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "cloud/ITextActionService.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"
#include "document/UndoManager.h"
#include "view/ViewHost.h"

namespace selection_command {
namespace {

constexpr char kAnnotationModule[] = "module_annotation";
constexpr char kTranslationUnavailable[] = "Translating the selection is not available in this version.";
// A bookmark's title is the selected text, cut to this many characters.
constexpr int kBookmarkTitleLength = 120;

// What the text request of a translation command asks for.
int TextModeOf(int command) {
    // Explain and Summary have modes of their own; any other id, Translation included, asks for a
    // translation.
    switch (command) {
    case kExplain: return AiTextExplain;
    case kSummarize: return AiTextSummarize;
    default: return AiTextTranslate;
    }
}

// One page's share of the selection. SelectedPages fills it with start below end, whichever way
// the user dragged; the item is borrowed, so the pointer must not be kept across anything that
// runs an event loop.
struct SelectedPage {
    PageViewItem* item;
    int start;
    int end;
};

// Null when the item is null or has no host, so callers can pass on an unchecked item.
PdfView* ViewOf(PageViewItem* item) {
    ViewHost* host = item ? item->GetViewHost() : nullptr;
    return host ? host->GetView() : nullptr;
}

// True only for a non-empty selection on a page whose text is available. The two ends may come
// back in reverse order, and they are left untouched when the item or its text is missing, so a
// caller must not read them after false.
bool SelectionOf(PageViewItem* item, int* start, int* end) {
    if (!item || !item->GetPageText())
        return false;
    item->GetTextSelection(start, end);
    return *start >= 0 && *end >= 0 && *start != *end;
}

// Every page of the view with selected text, first to last; the item alone without a view.
std::vector<SelectedPage> SelectedPages(PageViewItem* item) {
    std::vector<SelectedPage> pages;
    int start = -1;
    int end = -1;
    PdfView* view = ViewOf(item);
    if (!view) {
        if (SelectionOf(item, &start, &end))
            pages.push_back({item, std::min(start, end), std::max(start, end)});
        return pages;
    }
    // A null page from PeekPageItem is simply skipped, since SelectionOf answers false for it. A
    // backward selection such as 40 to 12 is stored as 12 to 40.
    for (int i = 0; i < view->PageItemCount(); ++i) {
        PageViewItem* page = view->PeekPageItem(i);
        if (SelectionOf(page, &start, &end))
            pages.push_back({page, std::min(start, end), std::max(start, end)});
    }
    return pages;
}

// The selected text's line boxes as quadrilaterals: upper left, upper right, lower left,
// lower right.
std::vector<FloatPoint> SelectionQuads(const SelectedPage& page) {
    // Needs a page that passed SelectionOf, because the page text is used unchecked. CountRects
    // comes first: it takes the character range, while GetRect takes only an index into the boxes.
    std::vector<FloatPoint> quads;
    IPDF_PageText* text = page.item->GetPageText();
    const int count = text->CountRects(page.start, page.end);
    for (int i = 0; i < count; ++i) {
        PageRect r{};
        // Page coordinates grow upward, so a real box has top above bottom; boxes without width or
        // height are left out. A box with left 72, right 200, top 700 and bottom 688 gives
        // (72,700), (200,700), (72,688), (200,688).
        if (!text->GetRect(i, &r) || r.right <= r.left || r.top <= r.bottom)
            continue;
        quads.insert(quads.end(), {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}});
    }
    return quads;
}

QString SelectedText(const SelectedPage& page) {
    const char16_t* text = page.item->GetPageText()->GetRangeText(page.start, page.end);
    return text ? QString::fromUtf16(text) : QString();
}

// Makes an annotation of the type over the quadrilaterals, on top of the page's list.
IPDF_Annot* AddOverQuads(PageViewItem* item, int type, std::vector<FloatPoint> quads, int color) {
    // Null when the page has no annotation list, when there are no quadrilaterals or when creation
    // fails. Nothing is recorded for undo here; that is the caller's part once the annotation is
    // complete.
    IPDF_Page* page = item->GetPage();
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    IPDF_Annot* annotation = list && !quads.empty() ? list->CreateAnnot(type) : nullptr;
    if (!annotation)
        return nullptr;
    // SetPoints takes pointers to points, so these refer into the local quads, which must not grow
    // or be reassigned until the call returns.
    std::vector<FloatPoint*> points;
    for (FloatPoint& point : quads)
        points.push_back(&point);
    if (type != kAnnotLink)
        annotation->SetColor(color);
    // The annotation is already in the page's list by now, so a refusal has to take it out again
    // or an annotation without an area would stay on the page.
    if (!annotation->SetPoints(points.data(), static_cast<int>(points.size()), 0)) {
        list->Remove(annotation);
        return nullptr;
    }
    return annotation;
}

// Call it only once the annotation has its final settings and while an undo group is open: the
// undo entry goes in first, then the addition is announced.
void Recorded(AppHost& host, PageViewItem* item, IPDF_Annot* annotation) {
    item->GetDocument()->GetUndoManager()->AddAction(new AnnotAddUndo(host, AnnotRef::Of(item, annotation), nullptr));
    TellAnnotationAdded(item, annotation);
}

bool MayAnnotate(PageViewItem* item) {
    return EnsureDocumentRight(item->GetDocument(), DocumentRight::AnnotateAndFill, ViewOf(item));
}

QString UndoName(int command) {
    switch (command) {
    case kHighlight: return QStringLiteral("Highlight");
    case kUnderline: return QStringLiteral("Underline");
    case kStrikeOut: return QStringLiteral("Strikeout");
    case kHighlightWithNote: return QStringLiteral("Add Note");
    default: return QStringLiteral("Add Link");
    }
}

// Markup over the selection of every page, with the type's defaults, as one undo step; the
// annotations made.
std::vector<std::pair<PageViewItem*, IPDF_Annot*>> AddMarkup(AppHost& host, const std::vector<SelectedPage>& pages,
                                                             int command) {
    // The note command falls to the highlight type: it is a highlight whose pop-up is opened
    // afterwards.
    const int type = command == kUnderline   ? kAnnotUnderline
                     : command == kStrikeOut ? kAnnotStrikeOut
                                             : kAnnotHighlight;
    std::vector<std::pair<PageViewItem*, IPDF_Annot*>> made;
    // The list must not be empty, as the first page supplies the document and its undo manager. No
    // path may leave between BeginGroup and EndGroup, or the group would stay open.
    UndoManager* undo = pages.front().item->GetDocument()->GetUndoManager();
    undo->BeginGroup(UndoName(command), 1);
    for (const SelectedPage& page : pages) {
        // A page where no markup could be made is passed over and the others still get theirs, so
        // the result may be shorter than the list of pages.
        if (IPDF_Annot* annotation = MakeTextMarkup(host, page.item, type, page.start, page.end)) {
            FinishCreatedAnnot(host, page.item, annotation, false);
            made.emplace_back(page.item, annotation);
        }
    }
    undo->EndGroup();
    if (!made.empty())
        RefreshCommandStates(made.front().first);
    return made;
}

// Opens the pop-up at the lower left corner of the annotation's box, converted to device
// coordinates. Without the annotation module or its workspace nothing opens, but the highlight
// made before stays.
void OpenNote(AppHost& host, PageViewItem* item, IPDF_Annot* annotation) {
    auto* module = dynamic_cast<AnnotationModule*>(host.GetModuleByName(kAnnotationModule));
    AnnotWorkspace* workspace = module ? module->Workspace() : nullptr;
    if (!workspace)
        return;
    const PageRect box = annotation->GetRect();
    const IntPoint below = item->PageToDevicePoint(FloatPoint{box.left, box.bottom});
    workspace->Popups().OpenNote(item, annotation, below);
}

// A caller's linkTarget replaces the dialog entirely, which lets the command run without a window.
// An empty result means cancelled.
std::optional<LinkSettings> AskLinkTarget(const Prompts& prompts, QWidget* parent) {
    if (prompts.linkTarget)
        return prompts.linkTarget(parent);
    LinkSettingsDialog dialog(LinkSettings{}, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Settings();
}

bool AddLink(AppHost& host, SelectedPage page, const Prompts& prompts) {
    // The view is held by a QPointer, which turns null if the view is destroyed while the question
    // is open, and the page is remembered by index because its item may not survive either.
    const QPointer<PdfView> view = ViewOf(page.item);
    const int index = view ? view->IndexOfPageItem(page.item) : -1;
    const std::optional<LinkSettings> target = AskLinkTarget(prompts, view);
    if (!target || target->address.trimmed().isEmpty() || !view)
        return false;
    // The dialog ran its own event loop: the page is taken again from its view, with the
    // selection it holds now.
    page.item = index >= 0 && index < view->PageItemCount() ? view->PeekPageItem(index) : nullptr;
    if (!SelectionOf(page.item, &page.start, &page.end))
        return false;
    if (page.start > page.end)
        std::swap(page.start, page.end);
    UndoManager* undo = page.item->GetDocument()->GetUndoManager();
    IPDF_Annot* link = AddOverQuads(page.item, kAnnotLink, SelectionQuads(page), 0);
    if (!link)
        return false;
    // Settings are applied before anything is recorded, so a refused target only needs the link
    // removed and leaves no undo step behind.
    if (!ApplyLinkSettings(link, *target)) {
        page.item->GetPage()->GetAnnotList()->Remove(link);
        return false;
    }
    undo->BeginGroup(UndoName(kLink), 1);
    Recorded(host, page.item, link);
    undo->EndGroup();
    AfterAnnotationsChanged(page.item, true);
    RefreshCommandStates(page.item);
    return true;
}

// Climbs from the view through its parent widgets until one is a DocumentWindowPanels, which takes
// the bookmark. Finding one implies the view is not null.
bool AddBookmark(const SelectedPage& page) {
    PdfView* view = ViewOf(page.item);
    DocumentWindowPanels* container = nullptr;
    for (QWidget* around = view; around && !container; around = around->parentWidget())
        container = dynamic_cast<DocumentWindowPanels*>(around);
    // Line breaks and runs of spaces are collapsed before the cut, so the 120 characters are not
    // spent on white space; a selection of white space alone gives an empty title and no bookmark.
    const QString title = SelectedText(page).simplified().left(kBookmarkTitleLength);
    const int index = view ? view->IndexOfPageItem(page.item) : -1;
    if (!container || title.isEmpty() || index < 0)
        return false;
    // The bookmark leads to the selection's first line.
    float left = 0;
    float top = 0;
    if (const std::vector<FloatPoint> quads = SelectionQuads(page); !quads.empty()) {
        left = quads.front().x;
        top = quads.front().y;
    }
    return container->AddBookmark(index, title, left, top, static_cast<float>(view->GetZoom())) != 0;
}

}  // namespace

// The range check covers 34694 to 34696, ends included, so the three ids must stay consecutive
// with no other command between them.
QString UnavailableReason(int command, bool canTranslate) {
    if (command >= kFirstTranslate && command <= kLastTranslate && !canTranslate)
        return QString::fromUtf8(kTranslationUnavailable);
    return {};
}

// A null item is harmless: neither branch finds a selection for it and the result is false.
bool Run(AppHost& host, PageViewItem* item, int command, const Prompts& prompts) {
    if (command >= kFirstTranslate && command <= kLastTranslate) {
        // What the translation's own window adds, it records itself.
        int start = -1;
        int end = -1;
        // Returns false even when the request was handed over, because this call itself has
        // changed nothing in the document.
        if (SelectionOf(item, &start, &end) && item->GetViewHost())
            item->GetViewHost()->TranslateSelection(item, TextModeOf(command));
        return false;
    }
    std::vector<SelectedPage> pages = SelectedPages(item);
    if (pages.empty())
        return false;
    // The page the toolbar stands by is the one the commands that take one page work on.
    const auto by = std::find_if(pages.begin(), pages.end(), [item](const SelectedPage& p) { return p.item == item; });
    // With text selected on two pages and the toolbar by the second, Highlight marks both, while a
    // note, link or bookmark uses the second. If the item has no selection of its own, the first
    // selected page stands in.
    const SelectedPage own = by != pages.end() ? *by : pages.front();
    switch (command) {
    case kHighlight:
    case kUnderline:
    case kStrikeOut:
        if (!MayAnnotate(item))
            return false;
        return !AddMarkup(host, pages, command).empty();
    case kHighlightWithNote: {
        if (!MayAnnotate(item))
            return false;
        const auto made = AddMarkup(host, {own}, command);
        if (made.empty())
            return false;
        OpenNote(host, made.front().first, made.front().second);
        return true;
    }
    case kLink: return MayAnnotate(item) && AddLink(host, own, prompts);
    case kBookmark: return AddBookmark(own);
    default: return false;
    }
}

}  // namespace selection_command
