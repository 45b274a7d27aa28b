// The Organize tab's page commands in a document window: the thumbnails' own page commands,
// on the pages chosen in the page organiser while it is shown, else on those chosen in the
// thumbnails while that panel is open, else on the page in view.
#pragma once

#include "commands/CommandRouter.h"

class AppHostCore;
class ThumbnailsPanel;
class NavigationPanel;
class PdfView;

// A stop of the main window's route that runs the page commands (PageCommands::Takes) in a
// document window: its organiser while shown (else null), its navigation panel (or none) and
// its page view, which must outlive the stop (a route lasts one dispatch).
CommandStop OrganizeCommandStop(AppHostCore& host, ThumbnailsPanel* organizer, NavigationPanel* navPanel,
                                PdfView* pageView);
