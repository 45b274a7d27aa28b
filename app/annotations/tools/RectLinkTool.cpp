/*
 * Turns a drag into a Link annotation. Moves keep the dragged device rectangle in rect_, which
 * DrawOverlay paints; the release runs settingsPrompt_, and MakeLink puts the link on the page.
 * RecordLink adds the undo step, at once or, for a page view target, only when PlaceChosen
 * receives the destination. Between AskPlace and that call the link is already on its page without
 * an undo step, tracked by waiting_, waitingView_ and prompt_, and DropWaitingLink can still take
 * it off.
 */
#include "annotations/tools/RectLinkTool.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "annotations/AnnotEdits.h"
#include "annotations/AnnotUndo.h"
#include "annotations/LinkSettingsDialog.h"
#include "annotations/tools/AnnotCreation.h"
#include "annotations/tools/AnnotSettings.h"
#include "annotations/tools/ToolGestures.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentInterface.h"
#include "document/UndoManager.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/ViewHost.h"

namespace {

// A bit in the mouse event flags; kFlagPrint below has the same value but belongs to the
// annotation's flags.
constexpr uint32_t kShiftFlag = 4;
constexpr int kFlagPrint = 4;
constexpr int kCreationDate = 0;
constexpr int kModifiedDate = 1;
// A new link's visible rectangle: solid, white, as the link dialog starts.
constexpr int kSolidBorder = 1;
constexpr int kWhite = 0xFFFFFF;
constexpr int kNoHighlight = 0;
// The top byte is alpha, here 120 of 255, so the page shows through the fill; DrawOverlay needs
// fromRgba to keep it.
constexpr QRgb kRectFill = 0x7800FFFF;
constexpr QRgb kRectOutline = 0x5A0000FF;
constexpr qreal kRectOutlineWidth = 2.0;

std::optional<LinkSettings> RunLinkDialog(QWidget* parent, const QString& documentFolder, bool offerPageView) {
    // Without a border, as links made over selected text: a frame would cross the page's text.
    LinkSettingsDialog dialog(LinkSettings{}, parent, documentFolder, offerPageView);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Settings();
}

PdfView* ViewOf(PageViewItem* item) {
    ViewHost* host = item ? item->GetViewHost() : nullptr;
    return host ? host->GetView() : nullptr;
}

}  // namespace

RectLinkTool::RectLinkTool() : settingsPrompt_(RunLinkDialog) {}

void RectLinkTool::Release() {
    ResetGesture();
    DropWaitingLink();
}

void RectLinkTool::Activate(int) {
    if (host_)
        ClearToolSelection(*host_);
}

// A link waiting for its place is left alone here: OnLButtonUp switches to the hand tool right
// after AskPlace, and dropping the link now would end the prompt just opened. Release is the call
// that drops it.
void RectLinkTool::Deactivate(ToolInterface*) {
    PageViewItem* item = item_;
    ResetGesture();
    RepaintToolPage(item);
    if (host_)
        ClearToolSelection(*host_);
}

int RectLinkTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !point || !item->GetDocument())
        return 0;
    ShowDrawingCursor(item);
    pressed_ = 1;
    dragging_ = 1;
    item_ = item;
    start_ = *point;
    end_ = *point;
    rect_ = IntRect{0, 0, 0, 0};
    return 1;
}

IntPoint RectLinkTool::DragEnd(const IntPoint& point, bool shift) const {
    IntPoint end = point;
    const double dx = point.x - start_.x;
    const double dy = point.y - start_.y;
    const double length = std::hypot(dx, dy);
    if (shift && length > 1.0) {
        // The sign comes from dy, so upward and downward drags snap to different directions.
        const double angle = dy < 0 ? -VectorAngle(dx, dy) : VectorAngle(dx, dy);
        // Rounds to the nearest eighth of a turn. A drag of (100, 90) has length 134.5 and angle
        // 0.733; 0.733 * 4 / pi + 0.5 is 1.43, floored to 1, so the angle becomes pi / 4 and the
        // end lies at (95, 95) from the start.
        const double snapped = std::floor(angle * 4 / std::numbers::pi + 0.5) * std::numbers::pi / 4;
        end = IntPoint{start_.x + static_cast<int>(std::cos(snapped) * length),
                       start_.y + static_cast<int>(std::sin(snapped) * length)};
    }
    // Clamping comes after snapping, so the page bounds have the last word.
    return ClampIntoPage(item_, end);
}

int RectLinkTool::OnMouseMove(PageViewItem* item, uint32_t flags, IntPoint* point) {
    ShowDrawingCursor(item ? item : item_);
    if (!dragging_ || !point)
        return 0;
    // Coming back near the press point hides the rectangle, as a release there makes no link. The
    // page is repainted only if a rectangle was showing.
    if (IsClickGesture(start_, *point)) {
        if (rect_.right > rect_.left) {
            rect_ = IntRect{0, 0, 0, 0};
            RepaintToolPage(item_);
        }
        return 1;
    }
    end_ = DragEnd(*point, (flags & kShiftFlag) != 0);
    rect_ = IntRect{std::min(start_.x, end_.x), std::min(start_.y, end_.y), std::max(start_.x, end_.x),
                    std::max(start_.y, end_.y)};
    RepaintToolPage(item_);
    return 1;
}

int RectLinkTool::OnLButtonUp(PageViewItem*, uint32_t flags, IntPoint* point) {
    PageViewItem* item = item_;
    if (!item || !dragging_ || !point || !host_ || IsClickGesture(start_, *point)) {
        ResetGesture();
        RepaintToolPage(item);
        return 0;
    }
    // A release over another page, or beside the pages, ends the link on its own page.
    end_ = DragEnd(*point, (flags & kShiftFlag) != 0);
    // Built before ResetGesture, which sets start_ and end_ back to -1.
    const IntRect device{std::min(start_.x, end_.x), std::min(start_.y, end_.y), std::max(start_.x, end_.x),
                         std::max(start_.y, end_.y)};
    ResetGesture();
    // Keeps the rectangle painted while the dialog is open; each path after the dialog goes
    // through the line that empties it.
    rect_ = device;
    // A QPointer turns null if the view is destroyed while the dialog runs, which the lookup after
    // it relies on.
    QPointer<PdfView> view = ViewOf(item);
    DocumentInterface* document = item->GetDocument();
    if (!view || !document || device.right <= device.left || device.bottom <= device.top) {
        rect_ = IntRect{0, 0, 0, 0};
        RepaintToolPage(item);
        return 0;
    }
    // The index is kept instead of the item, since the item pointer may not outlive the dialog.
    const int pageIndex = view->GetPageItemIndex(item);
    // AskPlace calls the prompt maker without testing it, so the page view choice is offered only
    // when a maker is set.
    const bool canAskPlace = static_cast<bool>(view->Host().GetDestinationPromptMaker());
    const std::optional<LinkSettings> settings =
        settingsPrompt_(view, LinkDocumentFolder(document->GetPathName()), canAskPlace);
    // The dialog ran its own event loop: the page is looked up again.
    item = view ? view->GetPageItem(pageIndex) : nullptr;
    rect_ = IntRect{0, 0, 0, 0};
    if (!settings || !item) {
        RepaintToolPage(item);
        return 0;
    }
    if (IPDF_Annot* link = MakeLink(item, device, *settings)) {
        if (settings->target == LinkSettings::Target::PageView)
            AskPlace(*view, item, link);
        else
            RecordLink(item, link);
    }
    RepaintToolPage(item);
    ClearAnnotationSelection(item->GetDocument());
    ReturnToHandTool(*host_);
    return 1;
}

IPDF_Annot* RectLinkTool::MakeLink(PageViewItem* item, const IntRect& device, const LinkSettings& settings) {
    IPDF_Page* page = item->GetPage();
    IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
    if (!list)
        return nullptr;
    const std::string date = GetPdfDateNow();
    IPDF_Annot* link = list->CreateAnnot(kAnnotLink);
    if (!link)
        return nullptr;
    link->SetFlags(kFlagPrint);
    const AnnotStyleDefaults& defaults = AnnotSettings::Entry(kAnnotLink);
    link->SetAuthor(reinterpret_cast<const char16_t*>(defaults.author.utf16()));
    link->SetSubject(reinterpret_cast<const char16_t*>(defaults.subject.utf16()));
    link->SetName(NewUuidString().c_str());
    link->SetDate(date.c_str(), kCreationDate);
    link->SetDate(date.c_str(), kModifiedDate);
    const FloatRect r = item->DeviceToPageRect(device);
    // PageRect takes bottom before top, unlike the device rectangle, so the fields are passed by
    // name in that order.
    link->SetRect(PageRect{r.left, r.bottom, r.right, r.top});
    link->SetBorderStyle(kSolidBorder);
    link->SetColor(kWhite);
    link->SetOpacity(1.0f);
    link->SetHighlightMode(kNoHighlight);
    // The link is already in the page's list by now, so settings that cannot be applied must take
    // it out again before null is returned.
    if (!ApplyLinkSettings(link, settings)) {
        list->Remove(link);
        return nullptr;
    }
    return link;
}

// Expects a link that is complete: for a page view target the destination must be set first.
// Without an undo manager the step is skipped, but the panels are still told and the page
// refreshed.
void RectLinkTool::RecordLink(PageViewItem* item, IPDF_Annot* link) {
    DocumentInterface* document = item->GetDocument();
    if (UndoManager* undo = document ? document->GetUndoManager() : nullptr)
        undo->AddAction(new AnnotAddUndo(*host_, AnnotRef::Of(item, link), nullptr));
    TellAnnotationAdded(item, link);
    AfterAnnotationsChanged(item, true);
}

void RectLinkTool::AskPlace(PdfView& view, PageViewItem* item, IPDF_Annot* link) {
    // Only one link can wait at a time, so an earlier one is removed with its prompt before its
    // reference is overwritten.
    DropWaitingLink();
    waiting_ = AnnotRef::Of(item, link);
    waitingView_ = &view;
    DestinationPromptCalls calls;
    calls.chosen = [this](const PDSDK_Destination& place) { PlaceChosen(place); };
    calls.cancelled = [this] { DropWaitingLink(); };
    prompt_ = view.Host().GetDestinationPromptMaker()(view, std::move(calls));
}

// The view is tested before the reference is resolved, because resolving could reach into a
// document that went away with the view. The item is null whenever the view is gone.
IPDF_Annot* RectLinkTool::WaitingLink(PageViewItem** item) const {
    *item = nullptr;
    return waitingView_ ? waiting_.Resolve(item) : nullptr;
}

void RectLinkTool::PlaceChosen(const PDSDK_Destination& place) {
    PageViewItem* item = nullptr;
    IPDF_Annot* link = WaitingLink(&item);
    // Forgotten only after the link has been resolved, and before the prompt goes, so a later
    // DropWaitingLink does not remove the link that was just given its place.
    waiting_.Reset();
    if (QWidget* prompt = prompt_.data())
        prompt->deleteLater();
    prompt_.clear();
    // The link may have been removed while the prompt was open; then the chosen place is discarded
    // and nothing is recorded.
    if (!link || !item)
        return;
    link->SetDestination(place);
    RecordLink(item, link);
}

// Can be called with nothing waiting. The link is removed without an undo step because RecordLink
// never ran for it.
void RectLinkTool::DropWaitingLink() {
    PageViewItem* item = nullptr;
    if (IPDF_Annot* link = WaitingLink(&item)) {
        if (IPDF_AnnotList* list = item->GetPage() ? item->GetPage()->GetAnnotList() : nullptr)
            list->Remove(link);
        RepaintToolPage(item);
    }
    waiting_.Reset();
    // The prompt may be answering right now: it goes once its signal is done.
    if (QWidget* prompt = prompt_.data())
        prompt->deleteLater();
    prompt_.clear();
}

int RectLinkTool::DrawOverlay(PageViewItem*, QPainter* painter) {
    if (!painter || rect_.right <= rect_.left || rect_.bottom <= rect_.top)
        return 1;
    const QRectF box(rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor::fromRgba(kRectOutline), kRectOutlineWidth));
    painter->setBrush(QColor::fromRgba(kRectFill));
    painter->drawRect(box);
    painter->restore();
    return 1;
}

// Leaves rect_ as it is; callers that want the rectangle gone empty it themselves.
void RectLinkTool::ResetGesture() {
    pressed_ = 0;
    dragging_ = 0;
    start_ = IntPoint{-1, -1};
    end_ = IntPoint{-1, -1};
    item_ = nullptr;
}
