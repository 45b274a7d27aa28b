/*
 * Routes a page command to whichever view holds the user's page choice. The organiser and the
 * thumbnails panel get it through their own OnCommand; for the page view a one-page choice is
 * built and PageCommands runs on it directly. Whether the panel is open is looked up at each
 * command, not when the stop is made.
 */
#include "panels/thumbnails/OrganizeCommands.h"

#include "base/host/AppHostCore.h"
#include "panels/navpanel/NavigationPanel.h"
#include "panels/navpanel/NavPanelIds.h"
#include "panels/thumbnails/ThumbnailsPanel.h"
#include "panels/thumbnails/PageCommands.h"
#include "panels/thumbnails/PageRanges.h"
#include "panels/thumbnails/ThumbnailPrompts.h"
#include "view/PdfView.h"

namespace {

// The page in view, as the page commands take their pages.
PageChoice PageInView(int page) {
    PageChoice choice;
    choice.focus = choice.first = choice.last = page;
    choice.rangeText = BuildSelectionRanges({}, page);
    return choice;
}

bool RunInDocumentWindow(AppHostCore& host, ThumbnailsPanel* organizer, NavigationPanel* panel, PdfView* pageView,
                         int id) {
    // The organiser's answer is final: an id it declines is not offered to the other views.
    if (organizer)
        return organizer->OnCommand(id);
    const bool thumbnailsOpen = panel && panel->IsExpanded() && panel->CurrentButton() == nav_panel::kThumbnails;
    if (ThumbnailsPanel* thumbnails = thumbnailsOpen ? panel->ThumbnailsView() : nullptr)
        return thumbnails->OnCommand(id);
    if (!pageView || !pageView->Document())
        return false;
    // PageCommands keeps a reference to the prompts, so they have to live until Run returns.
    const std::unique_ptr<ThumbnailPrompts> prompts = MakeDialogPrompts(host);
    PageCommands(pageView->Document(), *prompts, pageView).Run(id, PageInView(pageView->CurrentPage()));
    return true;
}

}  // namespace

CommandStop OrganizeCommandStop(AppHostCore& host, ThumbnailsPanel* organizer, NavigationPanel* navPanel,
                                PdfView* pageView) {
    // The lambda tests Takes itself, so an id from outside the page commands never reaches a view.
    return {[&host, organizer, navPanel, pageView](int id) {
                return PageCommands::Takes(id) && RunInDocumentWindow(host, organizer, navPanel, pageView, id);
            },
            {},
            &PageCommands::Takes};
}
