// The page-mark dialogs as the page view reaches them: the snapshot of the designer, the
// search for an existing mark with its question, the mark's dialog, and the snapshot put
// back when the user cancels anywhere on the way.
#pragma once

#include "base/host/BatchDialogs.h"
#include "base/host/PageMarkDialogs.h"

class AppHostCore;
class CFontList;

// With a batch opener the dialog also applies its mark to many files.
PageMarkDialogAnswer RunPageMarkDialog(const PageMarkDialogRequest& request, CFontList* fonts,
                                       const BatchDialogOpener& batchOpener = {});

// Registers RunPageMarkDialog with the host, over the host's font list.
void InstallPageDesignDialogs(AppHostCore& host);
