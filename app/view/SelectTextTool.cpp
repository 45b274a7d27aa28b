/*
 * Turns mouse input on page items into text selections, which are stored in the items themselves,
 * while the tool keeps only the drag state: the page it began on, the last page visited and the
 * character indexes. A press starts the drag, moves extend it over the pages passed, and the
 * release settles it and then either starts a translation or offers a floating toolbar. Copying
 * and the context menu later read the selection back from the items. Character indexes are
 * inclusive and -1 stands for none.
 */
#include "view/SelectTextTool.h"

#include <QMenu>
#include <QRegion>

#include <cstring>
#include <string>

#include "IPDF_PageText.h"
#include "base/host/AppHostCore.h"
#include "base/host/DocumentWindowPanels.h"
#include "base/host/HostState.h"
#include "base/host/PageViewToolbars.h"
#include "cloud/ITextActionService.h"
#include "view/PdfView.h"
#include "view/PageViewItem.h"
#include "view/PermissionGate.h"

namespace {

// How far from a character, in points, a point still hits it.
constexpr float kPressTolerance = 4;
// Wider than the press tolerance, so a drag that strays into a margin or between lines still finds
// a nearby character.
constexpr float kDragTolerance = 12;
constexpr float kHoverTolerance = 10;
constexpr float kUnreachedPageTolerance = 1;

constexpr char kCopyText[] = "Copy Text\tCtrl+C";
constexpr char kSelectAllText[] = "Select All\tCtrl+A";
constexpr char kDeselectAllText[] = "Deselect All";

PdfView* ViewOf(PageViewItem* item) {
    ViewHost* host = item ? item->GetViewHost() : nullptr;
    return host ? host->GetView() : nullptr;
}

// The point is converted to page space first because the tolerance is in points. A page without
// text gives -1, the same answer the callers treat as a miss.
int CharAt(PageViewItem* item, const IntPoint& point, float tolerance) {
    IPDF_PageText* text = item->GetPageText();
    if (!text)
        return -1;
    const FloatPoint at = item->DeviceToPagePoint(point);
    return text->GetCharIndexAtPos(at.x, at.y, tolerance, tolerance);
}

bool HasSelection(PageViewItem* item) {
    int start = -1;
    int end = -1;
    item->GetTextSelection(&start, &end);
    return start != -1 || end != -1;
}

// Stricter than HasSelection: the range must span at least two characters, so 5 to 5 does not
// count and 5 to 6 does.
bool HasNonEmptySelection(PageViewItem* item) {
    int start = -1;
    int end = -1;
    item->GetTextSelection(&start, &end);
    return start >= 0 && start < end;
}

// Tested against the item's current selection region in device coordinates, so the point must not
// be converted to page space.
bool InSelection(PageViewItem* item, const IntPoint& point) {
    QRegion selected;
    item->GetSelectionRegions(nullptr, &selected);
    return selected.contains(QPoint(point.x, point.y));
}

QAction* AddCommand(QMenu& menu, const char* text, int id, bool enabled) {
    QAction* action = menu.addAction(QString::fromUtf8(text));
    action->setData(id);
    action->setEnabled(enabled);
    return action;
}

}  // namespace

// Ends the drag by dropping the page pointers. The highlights in the items and the character
// indexes stay, which lets a finished selection outlive the drag.
void SelectTextTool::Release() {
    dragging_ = 0;
    startItem_ = nullptr;
    lastItem_ = nullptr;
}

void SelectTextTool::Activate(int) {
    if (view_)
        view_->setCursor(Qt::ArrowCursor);
}

void SelectTextTool::Deactivate(ToolInterface*) { ClearAll(); }

// Clears each page item the view already has, skipping indexes for which PeekPageItem gives none,
// and then resets both the indexes and the drag state.
void SelectTextTool::ClearAll() {
    if (view_) {
        for (int i = 0; i < view_->PageItemCount(); ++i) {
            if (PageViewItem* item = view_->PeekPageItem(i))
                item->SetTextSelection(-1, -1);
        }
    }
    anchor_ = end_ = current_ = -1;
    Release();
}

// Clears one page only; selections on other pages and the drag state are left alone.
void SelectTextTool::ClearPage(PageViewItem* item) {
    item->SetTextSelection(-1, -1);
    anchor_ = end_ = -1;
}

void SelectTextTool::SetCursorOver(PageViewItem* item, bool overText) {
    if (!cursorFeedback_)
        return;
    if (PdfView* view = ViewOf(item))
        view->setCursor(overText ? Qt::IBeamCursor : Qt::ArrowCursor);
}

// Starts a new drag after removing the previous highlights. Returning 0 for a page without text
// means that no drag begins there.
int SelectTextTool::OnLButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !item->GetPageText())
        return 0;
    view_ = ViewOf(item);
    // Selections run over consecutive pages: the walk ends after the last selected page.
    if (view_) {
        bool seen = false;
        for (int i = 0; i < view_->PageItemCount(); ++i) {
            PageViewItem* page = view_->PeekPageItem(i);
            if (page && HasSelection(page)) {
                page->SetTextSelection(-1, -1);
                seen = true;
            } else if (seen) {
                // Pages before the selection are stepped over until one is found; the first
                // unselected page after it ends the walk.
                break;
            }
        }
    }
    // Both pointers start on the pressed page, which is how UpdatePassedPage recognises that no
    // other page has been visited yet.
    startItem_ = lastItem_ = item;
    dragging_ = 1;
    // A press that hits no character still leaves the drag running, so a selection can be started
    // from a margin.
    const int character = CharAt(item, *point, kPressTolerance);
    if (character >= 0) {
        anchor_ = current_ = character;
        SetCursorOver(item, true);
    }
    return 1;
}

// Settles the page the pointer has just left. Dragging from page 2 through 3 to 4 selects page 3
// whole, while coming back from 4 to 3 clears page 4, since it now lies beyond the pointer. The
// start page is left out here because SelectStartPageToItsEnd handles it.
void SelectTextTool::UpdatePassedPage(PageViewItem* item) {
    if (lastItem_ == startItem_ || !view_)
        return;
    const int start = view_->IndexOfPageItem(startItem_);
    const int last = view_->IndexOfPageItem(lastItem_);
    const int here = view_->IndexOfPageItem(item);
    IPDF_PageText* text = lastItem_->GetPageText();
    if (text && start <= last && last <= here)
        lastItem_->SetTextSelection(0, text->CountChars() - 1);
    else
        lastItem_->SetTextSelection(-1, -1);
}

void SelectTextTool::SelectStartPageToItsEnd(PageViewItem* item) {
    // Once the pointer is on a later page, the start page is selected from the anchor to its
    // end, however fast the pointer left it.
    if (!view_ || anchor_ < 0 || view_->IndexOfPageItem(item) <= view_->IndexOfPageItem(startItem_))
        return;
    // The end index is inclusive, hence the minus one: with 100 characters and the anchor at 40,
    // the selection runs from 40 to 99.
    if (IPDF_PageText* text = startItem_->GetPageText())
        startItem_->SetTextSelection(anchor_, text->CountChars() - 1);
}

int SelectTextTool::OnMouseMove(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item || !item->GetPageText())
        return 0;
    // Without a drag the move only updates the cursor, and the selection is not touched.
    if (!dragging_) {
        SetCursorOver(item, CharAt(item, *point, kHoverTolerance) >= 0);
        return 1;
    }
    if (!startItem_ || !lastItem_)
        return 1;
    // The pages already passed are settled before the range on this page is set. Moves that stay
    // on the start page skip this step.
    if (!(item == startItem_ && item == lastItem_))
        UpdatePassedPage(item);
    SelectStartPageToItsEnd(item);
    const int character = CharAt(item, *point, kDragTolerance);
    if (character >= 0) {
        // With no anchor yet, the first character the drag reaches becomes the anchor, and the
        // selection starts as that one character.
        if (anchor_ == -1) {
            anchor_ = character;
            item->SetTextSelection(character, character);
        } else {
            // On the start page the range begins at the anchor; on another page it begins at that
            // page's first character, continuing the text from the page before.
            item->SetTextSelection(item == startItem_ ? anchor_ : 0, character);
        }
        current_ = character;
        SetCursorOver(item, true);
    }
    // Updated last, because UpdatePassedPage needs the page of the previous move.
    lastItem_ = item;
    return 1;
}

int SelectTextTool::OnLButtonUp(PageViewItem* item, uint32_t, IntPoint* point) {
    if (dragging_ && !item) {
        // Released away from the pages: the selection stays as the drag left it.
        end_ = current_;
        Release();
        return 1;
    }
    if (!dragging_ || !item->GetPageText())
        return 0;
    // Repeated at the release, since the pointer may have reached a later page without a move
    // being reported there.
    if (startItem_)
        SelectStartPageToItsEnd(item);
    if (item != startItem_ && item != lastItem_) {
        const int reached = CharAt(item, *point, kUnreachedPageTolerance);
        if (reached >= 0)
            item->SetTextSelection(0, reached);
    }
    const int character = CharAt(item, *point, kDragTolerance);
    if (character >= 0) {
        current_ = character;
        if (item == startItem_ && anchor_ == -1)
            anchor_ = character;
        item->SetTextSelection(item == startItem_ ? anchor_ : 0, character);
    }
    // A click without a drag selects nothing.
    int start = -1;
    int end = -1;
    item->GetTextSelection(&start, &end);
    // Equal ends mean a single character, which is what a press and release on the same spot
    // leaves behind.
    if (start == end && start >= 0)
        item->SetTextSelection(-1, -1);
    end_ = current_;
    // The start page is compared above, so the drag state may be dropped only now. The code below
    // uses the item passed in, not the stored pointers.
    Release();
    PdfView* view = ViewOf(item);
    if (view && host_ && (host_->GetHostState() & host_state::kTranslationMode)) {
        // In translation mode the selection goes to the right panel's translation page.
        view->ShowRightPanel(true, right_panel::kTranslation);
        // The panel opens in any case, but a translation starts only when this page has at least
        // two characters selected.
        if (HasNonEmptySelection(item))
            view->TranslateSelection(item, AiTextTranslate);
    } else {
        ShowFloatingToolbar(item, QPoint(point->x, point->y));
    }
    return 1;
}

void SelectTextTool::ShowFloatingToolbar(PageViewItem* item, QPoint pointer) {
    // The earlier toolbar goes first, so there is at most one. The pointer may be null here, and
    // deleting null does nothing.
    delete floatingToolbar_.data();
    PdfView* view = ViewOf(item);
    ToolInterface* tool = host_ ? host_->GetCurrentTool() : nullptr;
    // The toolbar is offered only while the host's current tool is named "Hand"; with another tool
    // the selection stays without one.
    if (!view || !tool || std::strcmp(tool->GetName(), "Hand") != 0 || !item->GetPageText())
        return;
    const PageViewToolbars& toolbars = view->Host().GetPageViewToolbars();
    if (!toolbars.makeSelectionToolbar || !toolbars.placeSelectionToolbar)
        return;
    // The command handler can run long after this call, so it holds a guarded view pointer and a
    // page index instead of the item's address. Once the view is gone, the handler does nothing.
    const QPointer<PdfView> target = view;
    const int page = view->IndexOfPageItem(item);
    floatingToolbar_ = toolbars.makeSelectionToolbar(view, [this, target, page](int command) {
        if (target)
            OnCommand(target->GetPageItem(page), command);
    });
    const QSize size = floatingToolbar_->size();
    if (!HasNonEmptySelection(item))
        return;
    QRegion previous;
    QRegion current;
    item->GetSelectionRegions(&previous, &current);
    // Placed from the bounding box of the current selection region, the pointer position and the
    // toolbar's own size, within the view's rectangle.
    const QRect place = toolbars.placeSelectionToolbar(current.boundingRect(), pointer, size, view->rect());
    floatingToolbar_->setGeometry(place);
    floatingToolbar_->show();
    floatingToolbar_->raise();
    floatingToolbar_->setFocus(Qt::PopupFocusReason);
}

int SelectTextTool::OnLButtonDblClk(PageViewItem* item, uint32_t, IntPoint* point) {
    IPDF_PageText* text = item ? item->GetPageText() : nullptr;
    if (!text)
        return 0;
    view_ = ViewOf(item);
    const int character = CharAt(item, *point, kDragTolerance);
    if (character < 0) {
        item->SetTextSelection(0, 0);
        return 1;
    }
    // The word breaks on both sides lie just outside the word, so each end moves one character
    // inward: breaks at 4 and 10 select 5 to 9. A break of -1 before the first word gives a start
    // of 0.
    const int start = text->GetWordBreak(character, -1) + 1;
    const int end = text->GetWordBreak(character, 1) - 1;
    if (start >= 0 && end >= 0)
        item->SetTextSelection(start, end);
    return 1;
}

int SelectTextTool::OnRButtonDown(PageViewItem* item, uint32_t, IntPoint* point) {
    if (!item)
        return 0;
    // A right press outside the selection clears it on this page, so the release that follows
    // finds no region under the pointer and shows no menu. A press inside keeps the selection for
    // the menu.
    if (!InSelection(item, *point))
        item->SetTextSelection(-1, -1);
    return 1;
}

int SelectTextTool::OnRButtonUp(PageViewItem* item, uint32_t, IntPoint* point) {
    PdfView* view = ViewOf(item);
    if (!view || !InSelection(item, *point))
        return 1;
    const bool selected = HasNonEmptySelection(item);
    QMenu menu(view);
    // Copy is greyed out when fewer than two characters are selected or the right is missing.
    // HasDocumentRight only reads the permissions, so opening the menu does not ask for a
    // password.
    AddCommand(menu, kCopyText, kCmdCopy, selected && HasDocumentRight(item->GetDocument(), DocumentRight::Copy));
    AddCommand(menu, kSelectAllText, kCmdSelectAll, true);
    AddCommand(menu, kDeselectAllText, kCmdDeselectAll, true);
    // The menu call takes a pointer to the position, so it gets a copy and the caller's point
    // stays unchanged.
    IntPoint at = *point;
    switch (view->TrackPopupMenu(&menu, &at)) {
    case kCmdDeselectAll: ClearPage(item); break;
    case kCmdCopy: view->OnCommand(kCmdCopy); break;
    case kCmdSelectAll: SelectAll(item); break;
    default: break;
    }
    return 1;
}

int SelectTextTool::Copy(PageViewItem* item) {
    PdfView* view = ViewOf(item);
    if (!view)
        return 0;
    // May ask for the permission password or show the refusal. A refusal still returns 1, as the
    // command was dealt with; 0 is kept for an item without a view.
    if (!EnsureDocumentRight(view->Document(), DocumentRight::Copy, view))
        return 1;
    // A selection dragged over several pages is copied whole, page after page: the user
    // copies what is highlighted, not the part on the page the drag ended on.
    std::u16string copied;
    for (int i = 0; i < view->PageItemCount(); ++i) {
        PageViewItem* page = view->PeekPageItem(i);
        // Pages without a selection are skipped rather than ending the loop, so the selected pages
        // need not be adjacent.
        if (!page || !HasSelection(page))
            continue;
        int start = -1;
        int end = -1;
        page->GetTextSelection(&start, &end);
        IPDF_PageText* text = page->GetPageText();
        if (start < 0 || end < 0 || !text)
            continue;
        // Each page's part starts on a line of its own.
        if (!copied.empty() && copied.back() != u'\n')
            copied += u"\r\n";
        if (const char16_t* part = text->GetRangeText(start, end))
            copied += part;
    }
    // When no text was collected, the clipboard keeps its present content.
    if (!copied.empty())
        view->CopyTextToClipboard(copied.c_str());
    return 1;
}

// Selects the text of the given page only, from index 0 to its last character, and records the
// same range in the tool.
int SelectTextTool::SelectAll(PageViewItem* item) {
    IPDF_PageText* text = item ? item->GetPageText() : nullptr;
    if (!text)
        return 0;
    view_ = ViewOf(item);
    anchor_ = 0;
    end_ = text->CountChars() - 1;
    item->SetTextSelection(anchor_, end_);
    return 1;
}

// Runs a command on an existing selection: every id, Select All included, needs at least two
// characters selected on this page. Ids other than the three handled here go to the host's
// runSelectionCommand, when one is set.
int SelectTextTool::OnCommand(PageViewItem* item, int id) {
    if (!item || !item->GetViewHost() || !item->GetPageText() || !HasNonEmptySelection(item))
        return 0;
    switch (id) {
    case kCmdDeselectAll: ClearPage(item); break;
    case kCmdCopy:
        // Goes through the view's command handling rather than calling Copy directly, the same way
        // as the context menu does.
        if (PdfView* view = ViewOf(item))
            view->OnCommand(kCmdCopy);
        break;
    case kCmdSelectAll: SelectAll(item); break;
    default:
        // Markup, note, link and bookmark from the selection.
        if (PdfView* view = ViewOf(item); host_ && view) {
            if (const auto& run = view->Host().GetPageViewToolbars().runSelectionCommand)
                run(*host_, item, id);
        }
        break;
    }
    return 0;
}
