// The meanings the page view's context menu gives its zoom-mode and page-display ids, which
// in the main window's menus stand for other commands (zoom in and out, previous page, the
// organiser's rotation).
#pragma once

#include <functional>

#include "commands/CommandRouter.h"

class PdfView;

// Makes the router send these ids chosen from the page menu origin to the page view that
// `pageView` answers (null: they do nothing and show disabled).
void AddPageMenuStops(CommandRouter& router, std::function<PdfView*()> pageView);
