// CVktEdt_NavPageThumbnView as the page organiser: the tool strip it keeps on the Organize
// tab, centred at its top over the grid's top margin.
#include <algorithm>

#include "panels/thumbnails/CVktEdt_NavPageThumbnView.h"
#include "toolbars/pane/CVktEdt_ToolPane.h"
#include "toolbars/strip/TabButtonSets.h"
#include "toolbars/strip/TabToolStrip.h"

namespace {

// The least room left beside the strip, and its distance from the top.
constexpr int kOrganizerStripInset = 12;
constexpr int kOrganizerStripTop = 6;

}  // namespace

void CVktEdt_NavPageThumbnView::SetOrganizerMode() {
    organizer_ = true;
    zoomStep_ = kOrganizerZoomStep;
}

void CVktEdt_NavPageThumbnView::MakeOrganizerStrip() {
    if (!organizer_ || strip_)
        return;
    // The strip leaves out what the tool pane's UI configuration hides.
    const CVktEdt_ToolPane* pane = window() ? window()->findChild<CVktEdt_ToolPane*>() : nullptr;
    strip_ = new TabToolStrip(this, pane ? &pane->Configuration() : nullptr);
    strip_->SelectTab(static_cast<int>(StripTab::Organize));
    PlaceOrganizerStrip();
    strip_->show();
}

void CVktEdt_NavPageThumbnView::PlaceOrganizerStrip() {
    if (!strip_)
        return;
    const QSize ideal = strip_->GetIdealSize();
    const QRect client = rect();
    if (client.isEmpty() || ideal.isEmpty())
        return;
    const int x = std::max(client.left() + (client.width() - ideal.width()) / 2, client.left() + kOrganizerStripInset);
    const int width = std::min(ideal.width(), client.right() + 1 - kOrganizerStripInset - x);
    strip_->setGeometry(x, client.top() + kOrganizerStripTop, std::max(width, 0), ideal.height());
}
