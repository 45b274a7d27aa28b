// BatchDialogs: the multi-file task dialog as lower layers open it (the page view's create and
// combine commands, the page-design dialogs' "apply to many files"). The batch feature makes
// the dialog; the frame registers the opener with the host (AppHostCore::SetBatchDialogOpener).
#pragma once

#include <QString>

#include <functional>

class IPDF_PageDesigner;
class QWidget;

struct BatchDialogRequest {
    QWidget* parent = nullptr;
    // The command that opens the dialog; 0 for page marks.
    int command = 0;
    // The document the request came from (for "Add Current File"); empty when none.
    QString currentFile;
    // Page marks: the designer holding the mark, its kind (IPDF_PageDesigner::PageMarkType)
    // and whether an existing mark is updated.
    IPDF_PageDesigner* designer = nullptr;
    int markType = 0;
    bool update = false;
};

using BatchDialogOpener = std::function<void(const BatchDialogRequest& request)>;
