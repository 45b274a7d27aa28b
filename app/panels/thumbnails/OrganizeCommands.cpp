#include "panels/thumbnails/OrganizeCommands.h"

#include "base/host/AppHostCore.h"
#include "panels/navpanel/CVktEdt_NavPanelView.h"
#include "panels/navpanel/NavPanelIds.h"
#include "panels/thumbnails/CVktEdt_NavPageThumbnView.h"
#include "panels/thumbnails/PageCommands.h"
#include "panels/thumbnails/PageRanges.h"
#include "panels/thumbnails/ThumbnailPrompts.h"
#include "view/CVktEdt_PDFView.h"

namespace {

// The page in view, as the page commands take their pages.
PageChoice PageInView(int page) {
    PageChoice choice;
    choice.focus = choice.first = choice.last = page;
    choice.rangeText = BuildSelectionRanges({}, page);
    return choice;
}

bool RunInDocumentWindow(AppHostCore& host, CVktEdt_NavPageThumbnView* organizer, CVktEdt_NavPanelView* panel,
                         CVktEdt_PDFView* pageView, int id) {
    if (organizer)
        return organizer->OnCommand(id);
    const bool thumbnailsOpen = panel && panel->IsExpanded() && panel->CurrentButton() == nav_panel::kThumbnails;
    if (CVktEdt_NavPageThumbnView* thumbnails = thumbnailsOpen ? panel->ThumbnailsView() : nullptr)
        return thumbnails->OnCommand(id);
    if (!pageView || !pageView->Document())
        return false;
    const std::unique_ptr<ThumbnailPrompts> prompts = MakeDialogPrompts(host);
    PageCommands(pageView->Document(), *prompts, pageView).Run(id, PageInView(pageView->CurrentPage()));
    return true;
}

}  // namespace

CommandStop OrganizeCommandStop(AppHostCore& host, CVktEdt_NavPageThumbnView* organizer,
                                CVktEdt_NavPanelView* navPanel, CVktEdt_PDFView* pageView) {
    return {[&host, organizer, navPanel, pageView](int id) {
                return PageCommands::Takes(id) && RunInDocumentWindow(host, organizer, navPanel, pageView, id);
            },
            {},
            &PageCommands::Takes};
}
