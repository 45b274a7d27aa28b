// AiCommandExecutor: the page marks. The card's values set a page designer of the document
// up, and the mark is stamped over the card's pages under a progress window the user may
// cancel, as the mark dialogs' Apply does; removing takes the marks of the kind off every page.
// Each command that changes pages is one undo step that puts back what the pages drew.
#include <QFileInfo>

#include <algorithm>

#include <memory>
#include <string>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageDesigner.h"
#include "ai/commands/AiCommandExecutor.h"
#include "ai/commands/AiCommandTexts.h"
#include "ai/commands/ParsePageRanges.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "document/PageMarkUndo.h"
#include "document/UndoManager.h"
#include "ui/kit/ProgressWindow.h"
#include "view/PdfView.h"
#include "view/PageMarkPages.h"
#include "view/PermissionGate.h"

using namespace ai_commands;
using namespace ai_texts;

namespace {

// Used by ApplyFont when the card's size is zero or negative.
constexpr float kDefaultFontSize = 24;
// The background dialog's colour when a card names none.
constexpr uint32_t kDefaultBackgroundColor = 0xFFFFFF;
// The source kinds handed to SetSource. The text kind doubles as the answer of SourceKindOf for a
// file that is neither PDF nor image, which StampMark then refuses.
constexpr int kSourceText = 0;
constexpr int kSourcePdf = 2;
constexpr int kSourceImage = 3;
constexpr int kCentre = 4;
constexpr int kTop = 1;

using DesignerHandle = std::unique_ptr<IPDF_PageDesigner, PageDesignerDestroy>;

// The designer's range of a mark: the first to the last page named (all: -1).
struct MarkRange {
    // StampMark overwrites both ends together or neither, so -1 never pairs with a real page.
    int start = -1;
    int end = -1;
};

// Removal has one title for all kinds. When adding, Bates numbers fall to the default and share
// the header and footer title.
unsigned ProgressTitle(int markType, bool removing) {
    if (removing)
        return strings::kRemovingMarks;
    switch (markType) {
    case IPDF_PageDesigner::kWatermark: return strings::kAddingWatermark;
    case IPDF_PageDesigner::kBackground: return strings::kAddingBackground;
    default: return strings::kAddingHeaderFooter;
    }
}

// The page the view shows, parsed; null when the view has none there.
IPDF_Page* ParsedPage(PdfView& view, int index) {
    PageViewItem* item = view.GetPageItem(index);
    IPDF_Page* page = item ? item->GetPage() : nullptr;
    // The step edits the page's content, so a page not parsed yet is parsed first. One that is
    // already parsed is left alone.
    if (page && !page->IsParsed())
        page->ParseContent();
    return page;
}

// Runs the step on each page under a progress window; answers the pages visited and whether
// any changed.
template <typename Step>
std::pair<PageIndexArray, bool> VisitPages(PdfView& view, const std::vector<int>& pages, int pageCount,
                                           const QString& title, Step step) {
    PageIndexArray visited;
    bool changed = false;
    ProgressWindow progress(view.window(), title);
    progress.SetText(title);
    // The scale spans the whole document, not the list of pages, because the position set below is
    // a page index. Visiting pages 2 and 3 of 10 moves the bar to 2 and then 3.
    progress.SetRange(0, pageCount, 1);
    progress.GoModal(title, false);
    for (const int index : pages) {
        progress.SetPos(index);
        // Messages are pumped before the cancel test so that a click on the button can be noticed.
        // Cancelling stops between pages and undoes nothing: pages already stamped stay changed,
        // and the caller still records them.
        progress.PumpMessages(true);
        if (progress.IsCancelled())
            break;
        // Recorded before the step runs, so the result also holds pages that could not be loaded
        // or that the step left unchanged. Only the flag tells whether anything changed.
        visited.push_back(static_cast<uint32_t>(index));
        if (IPDF_Page* page = ParsedPage(view, index); page && step(*page, index)) {
            // The page's content is written again only after the step reports a change, so
            // untouched pages keep their stream.
            page->GenerateContent();
            changed = true;
        }
    }
    return {visited, changed};
}

using MarkUndoPtr = std::unique_ptr<PageMarkUndo, UndoActionReleaser>;

// The pages as they are before the marks change; null without a host to show the step's
// pages again.
MarkUndoPtr KeepPagesBefore(DocumentInterface& document, AppHostCore* host, int markType, bool removing,
                            const std::vector<int>& pages) {
    if (!host)
        return nullptr;
    // Must run before VisitPages touches a page, or the step would keep the marked state as the
    // old one. It covers all target pages, including those a cancel later leaves out.
    return PageMarkUndo::Before(document, *host, PageMarkStepName(markType, removing),
                                PageIndexArray(pages.begin(), pages.end()));
}

// Called only after at least one page changed. It takes ownership of the undo step, which may be
// null, and brings the undo list, the host and the view up to date.
void AfterMarksChanged(DocumentInterface& document, PdfView& view, AppHostCore* host, const PageIndexArray& pages,
                       MarkUndoPtr step) {
    // Undo steps that hold objects of the regenerated pages take their new state.
    document.RefreshUndoItems();
    UndoManager* undo = document.GetUndoManager();
    // The state after the change is captured here, once the pages are regenerated. Ownership
    // passes to the undo manager only when that succeeds; otherwise the handle still holds the
    // step and releases it on return.
    if (step && undo && step->CaptureAfter())
        undo->AddAction(step.release());
    if (host)
        host->FirePagesChanged(&document, pages);
    document.SetModified(1);
    view.RefreshViewer();
    view.InvalidateView();
}

// Returns a temporary, so a pointer taken with c_str() in an argument list is valid only until
// that statement ends.
std::u16string Wide(const QString& text) { return text.toStdU16String(); }

void ApplyScaleRotationOpacity(IPDF_PageDesigner& designer, int type, const AiActionCard& card, bool background) {
    float scale = 1;
    float rotation = 0;
    float opacity = 1;
    // The current values are read first because the setter takes all three at once. What the card
    // does not give is written back as it was, and the scale is never changed.
    designer.GetScaleRotationOpacity(type, &scale, &rotation, &opacity);
    // A negative opacity means the card gave none. Larger values are capped, so 1.5 becomes 1,
    // while 0 is accepted as a real value.
    if (card.opacity >= 0)
        opacity = std::min(card.opacity, 1.0f);
    // Here -1 stands for no rotation given. Backgrounds skip the card's rotation altogether.
    if (!background && card.rotation != -1)
        rotation = static_cast<float>(card.rotation);
    designer.SetScaleRotationOpacity(type, scale, rotation, opacity);
}

// An empty name falls back to Arial and a size of zero or less to the default. The colour is set
// only when the card has one, so otherwise the designer keeps its own.
void ApplyFont(IPDF_PageDesigner& designer, int type, const AiActionCard& card) {
    const QString name = card.fontName.isEmpty() ? QStringLiteral("Arial") : card.fontName;
    const float size = card.fontSize > 0 ? card.fontSize : kDefaultFontSize;
    designer.SetFont(type, nullptr, Wide(name).c_str(), size, 0, 0);
    if (card.fontColor != -1)
        designer.SetColor(type, static_cast<uint32_t>(card.fontColor));
}

void PlaceOnTop(IPDF_PageDesigner& designer, int type) {
    int onTop = 1, unit = 0, horizontal = 0, vertical = 0;
    float horizontalOffset = 0, verticalOffset = 0;
    // Read so that the unit and both offsets survive the call below, which replaces the whole
    // placement. The other three values are read only because the getter returns them too.
    designer.GetPlacement(type, &onTop, &unit, &horizontal, &horizontalOffset, &vertical, &verticalOffset);
    designer.SetPlacement(type, 1, unit, kCentre, horizontalOffset, kTop, verticalOffset);
}

// A source file of the mark: an image or a PDF by its extension; kSourceText for neither.
int SourceKindOf(const QString& path) {
    // Takes the part after the last dot in lower case, so "Scan.v2.PDF" counts as a PDF. Only the
    // name is examined, not the content.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return kSourcePdf;
    if (suffix == QLatin1String("png") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return kSourceImage;
    return kSourceText;
}

}  // namespace

// Checks come first, in the order card, permission, source file. Then the designer is set up, the
// pages are kept for undo, and the marks are stamped. Nothing in the document changes before
// VisitPages, so each earlier refusal leaves it as it was.
int AiCommandExecutor::StampMark(const AiActionCard& card, int markType, bool modify) {
    DocumentInterface* document = RequireDocument();
    if (!document || !context_.view)
        return 0;
    const int count = document->GetPageCount();
    MarkRange range;
    // An empty range or a lone comma, which names no page at either end, counts as every page.
    // Bates numbering ignores the card's range.
    const bool everyPage =
        card.pageRanges.isEmpty() || card.pageRanges == QLatin1String(",") || markType == IPDF_PageDesigner::kBates;
    if (!everyPage) {
        const PageSelection selection = SelectPages(card.pageRanges, count);
        if (!selection.Accepted())
            return Refuse(RefusalText(selection, count));
        // A selection that covers all pages keeps the -1 pair. Otherwise it must be one unbroken
        // run: pages 1 to 3 plus 5 make two runs and are refused, since a first and a last page
        // could only express 1 to 5.
        if (!selection.allPages) {
            // The designer marks one run of pages: its first to its last.
            if (RunsOfPages(selection.pages).size() != 1)
                return Refuse(AiText(kPagesRefused).arg(count).arg(card.pageRanges));
            range = {selection.pages.front(), selection.pages.back()};
        }
    }
    // A new text watermark needs a text. A modified one may come without, because the
    // configuration below then takes the text of the existing mark.
    if (markType == IPDF_PageDesigner::kWatermark && card.markType == 1 && card.markText.isEmpty() && !modify)
        return Refuse(AiText(kActionFailed));
    if (!EnsureDocumentRight(document, DocumentRight::Modify, context_.parent))
        return Refuse(AiText(kRightRefused));
    QString source;
    // Only backgrounds and watermarks of a type other than 1 need a file. Colour and text marks,
    // headers, footers and Bates numbers leave the source empty.
    if (card.markType != 1 && markType != IPDF_PageDesigner::kHeaderFooter && markType != IPDF_PageDesigner::kBates) {
        // The file the answer names only pre-fills the choice of the mark's source.
        const QString named = markType == IPDF_PageDesigner::kBackground ? card.backgroundFile : card.markFile;
        source = ChooseSourceFile(named, QStringLiteral("PDF, PNG, JPEG (*.pdf *.png *.jpg *.jpeg)"));
        // An empty choice, an unsupported extension and a path that is not an existing file are
        // all refused. The message shows the chosen path, or the card's file name when nothing was
        // chosen.
        if (source.isEmpty() || SourceKindOf(source) == kSourceText || !QFileInfo(source).isFile())
            return Refuse(AiText(kSourceNotLoaded).arg(source.isEmpty() ? named : source));
    }
    const auto configure = [&](IPDF_PageDesigner& designer) {
        const int type = markType;
        // The two flags come from one number: 1 gives true and false, 2 gives false and true, and
        // any other value gives true for both.
        designer.SetPageRange(type, range.start, range.end, card.oddEven != 2, card.oddEven != 1);
        switch (type) {
        case IPDF_PageDesigner::kBackground:
            ApplyScaleRotationOpacity(designer, type, card, true);
            if (card.markType == 1)
                designer.SetColor(type, card.backgroundColor < 0 ? kDefaultBackgroundColor
                                                                 : static_cast<uint32_t>(card.backgroundColor));
            else
                designer.SetSource(type, SourceKindOf(source), nullptr, Wide(source).c_str(), nullptr,
                                   SourceKindOf(source) == kSourcePdf ? 0 : -1);
            break;
        case IPDF_PageDesigner::kWatermark: {
            // A modified watermark keeps what the card does not change.
            if (modify)
                designer.LoadWatermarkFromPage(std::max(range.start, 0), 1);
            // Has to follow the load above, because it reads the designer's current values and
            // changes only what the card gives. If a modify card names just an opacity of 0.5,
            // rotation and scale remain those of the loaded mark.
            ApplyScaleRotationOpacity(designer, type, card, false);
            if (card.markType == 1) {
                QString text = card.markText;
                // The null test comes before the conversion, so a mark without text leaves the
                // string empty.
                if (text.isEmpty() && modify && designer.GetWatermarkText())
                    text = QString::fromStdU16String(designer.GetWatermarkText());
                designer.SetSource(type, kSourceText, Wide(text).c_str(), nullptr, nullptr, -1);
                ApplyFont(designer, type, card);
            } else {
                designer.SetSource(type, SourceKindOf(source), nullptr, Wide(source).c_str(), nullptr,
                                   SourceKindOf(source) == kSourcePdf ? 0 : -1);
            }
            PlaceOnTop(designer, type);
            break;
        }
        case IPDF_PageDesigner::kHeaderFooter:
            ApplyScaleRotationOpacity(designer, type, card, false);
            ApplyFont(designer, type, card);
            // All three positions are set each time, so a position the card left empty is passed
            // as an empty text. PlacedText fills at most one of them for an item.
            designer.SetHeaderTexts(type, Wide(card.headerLeft).c_str(), Wide(card.headerCenter).c_str(),
                                    Wide(card.headerRight).c_str());
            designer.SetFooterTexts(type, Wide(card.footerLeft).c_str(), Wide(card.footerCenter).c_str(),
                                    Wide(card.footerRight).c_str());
            break;
        case IPDF_PageDesigner::kBates: {
            ApplyScaleRotationOpacity(designer, type, card, false);
            ApplyFont(designer, type, card);
            bool numeric = false;
            const qlonglong start = card.batesStart.toLongLong(&numeric);
            // The width follows the length of the start text, at least 4 and, through the min
            // below, at most 15. So "7" gives four digits starting at 7, and "000123" gives six
            // starting at 123. A text that is not a number, or is negative, starts at 1.
            const int digits = std::max<int>(4, static_cast<int>(card.batesStart.size()));
            designer.SetBatesNumbering(std::min(digits, 15), numeric && start >= 0 ? start : 1,
                                       Wide(card.batesPrefix).c_str(), Wide(card.batesSuffix).c_str());
            // Start "7" with prefix "A" and suffix "B" gives "<<Bates Number#4#7#A#B>>". Prefix
            // and suffix go in through one arg call, so a "%4" typed in the prefix is not itself
            // replaced by the suffix.
            const std::u16string token = QStringLiteral("<<Bates Number#%1#%2#%3#%4>>")
                                             .arg(std::min(digits, 15))
                                             .arg(numeric && start >= 0 ? start : 1)
                                             .arg(card.batesPrefix, card.batesSuffix)
                                             .toStdU16String();
            // The number is carried by the right footer alone; the other five positions are set
            // empty.
            designer.SetHeaderTexts(type, u"", u"", u"");
            designer.SetFooterTexts(type, u"", u"", token.c_str());
            break;
        }
        default: break;
        }
    };
    const DesignerHandle designer(document->GetPDFDocument()->CreatePageDesigner());
    if (!designer)
        return Refuse(AiText(kActionFailed));
    configure(*designer);
    // Built from the same range and flags as the designer's, so the pages visited match those the
    // designer is set to mark. A change to one needs the same change in the other.
    PageMarkRange pages{range.start, range.end, card.oddEven != 2, card.oddEven != 1};
    // Bates numbers run on from the first page, so an old run always goes; a modified mark
    // takes the place of the old one.
    const bool replace = modify || markType == IPDF_PageDesigner::kBates;
    const std::vector<int> targets = PageMarkPages(pages, count);
    MarkUndoPtr step = KeepPagesBefore(*document, context_.host, markType, false, targets);
    const auto [visited, changed] =
        VisitPages(*context_.view, targets, count, LoadLangString(ProgressTitle(markType, false)),
                   [&](IPDF_Page& page, int index) {
                       // The old mark must go before the new one is added, since removal works by
                       // kind and would take the new one as well. Its result is not tested, so a
                       // page without an old mark still gets the new one.
                       if (replace)
                           designer->RemoveFromPage(&page, markType);
                       return designer->AddToPage(&page, index, markType) != 0;
                   });
    // With no page changed, the undo step is never handed over and is released on return, so no
    // empty step reaches the undo list.
    if (changed)
        AfterMarksChanged(*document, *context_.view, context_.host, visited, std::move(step));
    // Cancelling after some pages still counts as done, because those pages carry the mark.
    // Cancelling before the first page is answered like a failure.
    return changed ? Done() : Refuse(AiText(kActionFailed));
}

// Follows the same sequence as StampMark without range, source or configuration: the designer is
// used only to find and remove marks of the given kind.
int AiCommandExecutor::RemoveMarks(int markType) {
    DocumentInterface* document = RequireDocument();
    if (!document || !context_.view)
        return 0;
    if (!EnsureDocumentRight(document, DocumentRight::Modify, context_.parent))
        return Refuse(AiText(kRightRefused));
    const DesignerHandle designer(document->GetPDFDocument()->CreatePageDesigner());
    if (!designer)
        return Refuse(AiText(kActionFailed));
    const int count = document->GetPageCount();
    // A default range stands for the whole document here, with no card consulted.
    const std::vector<int> targets = PageMarkPages({}, count);
    MarkUndoPtr step = KeepPagesBefore(*document, context_.host, markType, true, targets);
    const auto [visited, changed] =
        VisitPages(*context_.view, targets, count, LoadLangString(ProgressTitle(markType, true)),
                   [&](IPDF_Page& page, int) { return designer->RemoveFromPage(&page, markType) != 0; });
    // Removing what is not there leaves the document as it was.
    if (changed)
        AfterMarksChanged(*document, *context_.view, context_.host, visited, std::move(step));
    // Success is reported even when no mark was found or the user cancelled, unlike StampMark,
    // which needs at least one changed page.
    return Done();
}

int AiCommandExecutor::AddBackground(const AiActionCard& card) {
    return StampMark(card, IPDF_PageDesigner::kBackground, false);
}
// Passing true makes StampMark remove the background from each target page before adding the new
// one; AddBackground leaves existing ones in place.
int AiCommandExecutor::ModifyBackground(const AiActionCard& card) {
    return StampMark(card, IPDF_PageDesigner::kBackground, true);
}
// The card is unnamed because removal depends only on the kind of mark. The other Remove commands
// work the same way.
int AiCommandExecutor::RemoveBackground(const AiActionCard&) { return RemoveMarks(IPDF_PageDesigner::kBackground); }
int AiCommandExecutor::AddWatermark(const AiActionCard& card) {
    return StampMark(card, IPDF_PageDesigner::kWatermark, false);
}
int AiCommandExecutor::ModifyWatermark(const AiActionCard& card) {
    return StampMark(card, IPDF_PageDesigner::kWatermark, true);
}
int AiCommandExecutor::RemoveWatermark(const AiActionCard&) { return RemoveMarks(IPDF_PageDesigner::kWatermark); }
int AiCommandExecutor::AddHeaderFooter(const AiActionCard& card) {
    return StampMark(card, IPDF_PageDesigner::kHeaderFooter, false);
}
// Only the old header and footer are replaced. Their texts are not read back, so the new mark
// holds just what the card supplies.
int AiCommandExecutor::ModifyHeaderFooter(const AiActionCard& card) {
    return StampMark(card, IPDF_PageDesigner::kHeaderFooter, true);
}
int AiCommandExecutor::RemoveHeaderFooter(const AiActionCard&) { return RemoveMarks(IPDF_PageDesigner::kHeaderFooter); }
// Passes false, yet StampMark still clears earlier numbers, because it always replaces marks of
// the Bates kind.
int AiCommandExecutor::AddBatesNumber(const AiActionCard& card) {
    return StampMark(card, IPDF_PageDesigner::kBates, false);
}
int AiCommandExecutor::RemoveBatesNumber(const AiActionCard&) { return RemoveMarks(IPDF_PageDesigner::kBates); }
