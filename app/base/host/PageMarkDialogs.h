// PageMarkDialogs: the dialog in which the user composes one of the four page marks
// (background, watermark, header and footer, Bates numbers) before the page view stamps it.
// The page-design feature makes the dialogs; the frame registers the runner with the host
// (AppHostCore::SetPageMarkDialogRunner). Without a runner the page view offers no mark.
#pragma once

#include <functional>

class IPDF_PageDesigner;
class QWidget;

struct PageMarkDialogRequest {
    IPDF_PageDesigner* designer = nullptr;
    int markType = 0;     // IPDF_PageDesigner::PageMarkType
    bool update = false;  // opened from an "Update" command
    int currentPage = 0;
    QWidget* parent = nullptr;
};

struct PageMarkDialogAnswer {
    // Apply: the designer holds the mark to stamp. Otherwise the designer is as it was.
    bool accepted = false;
    // Each page of the range loses its mark of the kind before it gets the new one.
    bool replaceExisting = false;
};

using PageMarkDialogRunner = std::function<PageMarkDialogAnswer(const PageMarkDialogRequest& request)>;
