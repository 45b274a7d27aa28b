// The page-mark dialogs as the page view reaches them: the snapshot of the designer, the
// search for an existing mark with its question, the mark's dialog, and the snapshot put
// back when the user cancels anywhere on the way.
#pragma once

#include <functional>

#include "base/host/PageMarkDialogs.h"

class AppHostCore;
class FontList;

// Applies the designer's mark of a kind (IPDF_PageDesigner::PageMarkType) to many files; update
// replaces an existing mark.
using PageMarkBatchRunner =
    std::function<void(IPDF_PageDesigner& designer, int markType, bool update, QWidget* parent)>;

// With a batch runner the dialog also applies its mark to many files.
PageMarkDialogAnswer RunPageMarkDialog(const PageMarkDialogRequest& request, FontList* fonts,
                                       const PageMarkBatchRunner& batchRunner = {});

// Registers RunPageMarkDialog with the host, over the host's font list.
void InstallPageDesignDialogs(AppHostCore& host, PageMarkBatchRunner batchRunner = {});
