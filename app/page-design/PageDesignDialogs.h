// The page-mark dialogs as the page view reaches them: the snapshot of the designer, the
// search for an existing mark with its question, the mark's dialog, and the snapshot put
// back when the user cancels anywhere on the way.
#pragma once

#include "base/host/PageMarkDialogs.h"

class AppHostCore;
class CFontList;

PageMarkDialogAnswer RunPageMarkDialog(const PageMarkDialogRequest& request, CFontList* fonts);

// Registers RunPageMarkDialog with the host, over the host's font list.
void InstallPageDesignDialogs(AppHostCore& host);
