// ThumbnailsPanel: choosing pages with the mouse, the rubber band, dragging pages to
// a new place and the context menu.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

#include <algorithm>

#include "plugins/runtime/PluginEntryRegistry.h"
#include "plugins/runtime/PluginMenuEntries.h"
#include "plugins/ui/PluginRunTexts.h"
#include "plugins/ui/TaskPluginRun.h"
#include "IPDF_Viewer.h"
#include "panels/thumbnails/ThumbnailsPanel.h"
#include "panels/thumbnails/PageOperationSteps.h"
#include "panels/thumbnails/ThumbnailCommandIds.h"
#include "panels/thumbnails/ThumbnailPanelHeader.h"
#include "base/host/DocumentInterface.h"
#include "ui/ScrollBarHelper.h"
#include "ui/kit/PopupMenu.h"
#include "view/PdfView.h"

namespace {

// How far the pointer moves with the button held before a press on a page drags it.
constexpr int kDragStartX = 5;
constexpr int kDragStartY = 6;
// How far a drag goes before a drop place is looked for.
constexpr int kDropSearchDistance = 20;
constexpr int kMenuRowHeight = 32;
constexpr int kMenuWidth = 200;

}  // namespace

void ThumbnailsPanel::GoToPageInPageView(int index) {
    // The organiser stands in for the page view: choosing pages there leaves it as it is.
    if (pageView_ && !organizer_)
        pageView_->GoToPage(index, 1);
    update();
}

// Tests the whole cell, page number included, where HitTest wants the page image. An index past
// the last page is skipped.
bool ThumbnailsPanel::IsOverSelectedCell(QPoint point) const {
    for (const uint32_t index : selection_) {
        if (static_cast<int>(index) < ItemCount() && CellRect(static_cast<int>(index)).contains(point))
            return true;
    }
    return false;
}

void ThumbnailsPanel::SelectInBand() {
    // A press and release without a move leaves band_ empty, and the selection stays as the press
    // left it.
    if (band_.isEmpty() || !viewer_)
        return;
    selection_.clear();
    // The band is kept in document coordinates while PageImageRect answers in client ones: with
    // the grid scrolled down by 500, a band from y 620 to 700 is compared as 120 to 200.
    const QRect shown = band_.translated(-viewer_->GetScrollX(), -viewer_->GetScrollY());
    bool seenVisible = false;
    for (int index = 0; index < ItemCount(); ++index) {
        if (!IsItemVisible(index)) {
            // The pages in view follow one another, so the first hidden one after them ends the
            // search. Pages scrolled out of view are not chosen.
            if (seenVisible)
                break;
            continue;
        }
        seenVisible = true;
        if (PageImageRect(index).intersects(shown))
            AddToSelection(index);
    }
}

void ThumbnailsPanel::SelectRangeTo(int previous, int index) {
    // A previous focus of -1 or one beyond the pages makes no range. From 6 to 3 the pages 3, 4, 5
    // and 6 join in that order, behind the pages chosen before.
    if (previous < 0 || previous >= ItemCount() || previous == index)
        return;
    for (int page = std::min(previous, index); page <= std::max(previous, index); ++page)
        AddToSelection(page);
    BuildSelectionRanges();
    update();
}

void ThumbnailsPanel::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::RightButton) {
        OnRightButtonDown(point);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The scroll bars lie over the cells, so they get the press before the pages do.
    if ((vScrollBar_ && vScrollBar_->OnLButtonDown(point.x(), point.y())) ||
        (hScrollBar_ && hScrollBar_->OnLButtonDown(point.x(), point.y())))
        return;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    bool clearAtEnd = true;
    const int hit = HitTest(point);
    if (hit >= 0) {
        // Read before SetFocusIndex overwrites it: the old focus is the start of a Shift range and
        // the first page of a Ctrl selection.
        const int previous = focus_;
        SetFocusIndex(hit);
        if (header_)
            header_->EnableItemButtons(1);
        if (event->modifiers() & Qt::ShiftModifier) {
            // A range starts no drag.
            SelectRangeTo(previous, hit);
            return;
        }
        if (organizer_) {
            // A click on a chosen page keeps the choice, so that it can be dragged whole.
            if (!ctrl && !IsSelected(hit))
                ClearSelection();
            AddToSelection(hit);
            clearAtEnd = false;
            update();
        } else if (!ctrl) {
            // A plain click in the panel leaves selection_ empty and the focus alone marks the
            // page; DropPages adds the pressed page itself if it is then dragged.
            GoToPageInPageView(hit);
            ClearSelection();
        } else if (!IsSelected(hit)) {
            // The page chosen by the plain click before joins the selection it starts.
            if (selection_.empty() && previous >= 0)
                AddToSelection(previous);
            AddToSelection(hit);
            clearAtEnd = false;
        }
        if (previous >= 0)
            update();
    } else {
        ClearSelection();
        rangeText_.clear();
    }
    pressed_ = true;
    // A press on a page is no drag yet; mouseMoveEvent turns it into one past the start distance.
    // A press beside the pages starts the band at once.
    drag_ = hit >= 0 ? DragMode::None : DragMode::Band;
    // Kept in document coordinates, so that scrolling with the button held moves the press point
    // along with its page.
    pressPoint_ = point + (viewer_ ? QPoint(viewer_->GetScrollX(), viewer_->GetScrollY()) : QPoint());
    band_ = QRect();
    if (!ctrl && clearAtEnd)
        ClearSelection();
    BuildSelectionRanges();
}

void ThumbnailsPanel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const bool left = event->buttons() & Qt::LeftButton;
    if ((vScrollBar_ && vScrollBar_->OnMouseMove(left, point.x(), point.y())) ||
        (hScrollBar_ && hScrollBar_->OnMouseMove(left, point.x(), point.y())))
        return;
    if (!left || !pressed_ || !viewer_)
        return;
    const QPoint scroll(viewer_->GetScrollX(), viewer_->GetScrollY());
    const QPoint pressClient = pressPoint_ - scroll;
    if (drag_ == DragMode::None) {
        // Both distances have to stay small for a click: 5 pixels sideways and 5 up or down still
        // do, 6 either way starts the drag.
        if (std::abs(point.x() - pressClient.x()) <= kDragStartX && std::abs(point.y() - pressClient.y()) < kDragStartY)
            return;
        drag_ = DragMode::Pages;
    }
    if (drag_ == DragMode::Band) {
        band_ = QRect(pressPoint_, point + scroll).normalized();
        update();
        return;
    }
    // DropPages moves nothing when released over a chosen page, so no bar is shown there.
    if (IsOverSelectedCell(point)) {
        dropIndicator_ = QRect();
        update();
        return;
    }
    if (std::abs(pressClient.x() - point.x()) >= kDropSearchDistance ||
        std::abs(pressClient.y() - point.y()) >= kDropSearchDistance)
        dropIndicator_ = ComputeDropTarget(point).indicator;
    update();
}

void ThumbnailsPanel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        ShowContextMenu(point);
        return;
    }
    if (event->button() != Qt::LeftButton || !viewer_)
        return;
    if ((vScrollBar_ && vScrollBar_->OnLButtonUp(point.x(), point.y())) ||
        (hScrollBar_ && hScrollBar_->OnLButtonUp(point.x(), point.y())))
        return;
    pressed_ = false;
    if (drag_ == DragMode::Band) {
        SelectInBand();
        band_ = QRect();
    } else if (drag_ == DragMode::Pages) {
        DropPages(point);
    }
    drag_ = DragMode::None;
    dropIndicator_ = QRect();
    BuildSelectionRanges();
    update();
}

void ThumbnailsPanel::DropPages(QPoint point) {
    const QPoint pressClient = pressPoint_ - QPoint(viewer_->GetScrollX(), viewer_->GetScrollY());
    const int pressed = HitTest(pressClient);
    const int released = HitTest(point);
    if (pressed >= 0 && pressed == released) {
        // A wobble on one page is a click.
        SetFocusIndex(pressed);
        GoToPageInPageView(pressed);
        ClearSelection();
        return;
    }
    if (IsOverSelectedCell(point))
        return;
    const DropTarget target = ComputeDropTarget(point);
    if (target.after < DropTarget::kBeforeFirst)
        return;
    if (selection_.empty() && pressed >= 0)
        AddToSelection(pressed);
    if (selection_.empty())
        return;
    // Copied, since selection_ is cleared before the move: its indexes name other pages
    // afterwards.
    const PageIndexArray moving(selection_.begin(), selection_.end());
    // Asked this late, so that a drag that would move nothing brings up no refusal.
    if (!Permits(DocumentRight::Assemble))
        return;
    const std::size_t count = moving.size();
    selection_.clear();
    band_ = QRect();
    {
        // The inner scope ends the undo group before the document is marked modified and the
        // commands are refreshed.
        const page_steps::UndoGroup group(document_, "Move Pages");
        if (!document_->MovePages(target.after + 1, moving))
            return;
    }
    document_->SetModified(1);
    RefreshCommandStates();
    if (count == 1) {
        // Where the single page now stands: before the page that was at the target.
        const int from = static_cast<int>(moving.front());
        // Page 2 dropped after page 5 goes before page 6 in the old count and lands at 5, since
        // the pages behind it close up. Page 7 dropped after page 2 lands at 3.
        const int landed = from <= target.after ? target.after : target.after + 1;
        SetFocusIndex(landed);
    }
    ReloadViewer();
}

void ThumbnailsPanel::OnRightButtonDown(QPoint point) {
    const int hit = HitTest(point);
    if (hit < 0)
        return;
    const bool wasSelected = IsSelected(hit);
    SetFocusIndex(hit);
    GoToPageInPageView(hit);
    // A right click on a chosen page keeps the selection, so the menu's commands act on the whole
    // choice.
    if (!wasSelected && !selection_.empty() && !IsOverSelectedCell(point))
        ClearSelection();
    BuildSelectionRanges();
}

void ThumbnailsPanel::ShowContextMenu(QPoint point) {
    if (HitTest(point) < 0)
        return;
    PopupMenu menu(this);
    menu.itemHeight = kMenuRowHeight;
    menu.minimumWidth = kMenuWidth;
    FillThumbnailPageMenu(menu);
    // With a single page the entry is disabled, so the menu does not offer to empty the document.
    menu.SetItemState(thumbnail_commands::kDeletePages, ItemCount() > 1 ? 0 : PopupMenu::kDisabled);
    plugins::PluginEntryRegistry& pluginEntries = plugins::PluginEntryRegistry::Instance();
    plugins::AppendPluginMenuItems(pluginEntries, menu, PELCARO_MENU_PAGE_THUMBNAILS);
    menu.AppendItem(plugin_run_texts::Text(plugin_run_texts::kRunPlugin), thumbnail_commands::kRunPlugin);
    const QPoint global = mapToGlobal(point);
    // 0 means that nothing was chosen. Plugin entries get the id first; what
    // InvokePluginMenuCommand does not take goes to OnCommand as a page command.
    const int chosen = menu.TrackPopup(0, global.x(), global.y());
    if (chosen == thumbnail_commands::kRunPlugin) {
        // A document without a file of its own is asked to be saved first.
        const char16_t* path = document_ ? document_->GetPathName() : nullptr;
        ChooseAndRunTaskPlugin(this, path ? QString::fromUtf16(path) : QString());
    } else if (chosen != 0 &&
               !plugins::InvokePluginMenuCommand(pluginEntries, chosen, plugins::PluginContextPage(document_))) {
        OnCommand(chosen);
    }
}
