#include "frame/SmartCommandHooks.h"

#include "IPDF_Document.h"
#include "ai/commands/AiCommandHooks.h"
#include "ai/smart-command/CSmartCommandDlg.h"
#include "pages/SplitEngine.h"
#include "view/CVktEdt_PDFView.h"

namespace {

QStringList SplitInto(const SplitRequest& request) {
    if (!request.document)
        return {};
    SplitNaming naming;
    naming.folder = request.folder;
    naming.baseName = request.baseName;
    SplitReport report;
    switch (request.mode) {
    case 1:
        report = SplitByFileSize(*request.document, request.sourcePath, request.megabytes, naming);
        break;
    case 2: report = SplitByBookmarks(*request.document, request.sourcePath, naming); break;
    case 3:
        report = SplitByPageCount(*request.document, request.sourcePath, request.pagesPerPart, naming);
        break;
    default: break;
    }
    return report.written;
}

}  // namespace

void OpenSmartCommandWindow(CVktEdt_PDFView& view, const QRect& anchor) {
    AiCommandHooks hooks;
    hooks.SetDocumentSplitter([](const SplitRequest& request, QWidget*) { return SplitInto(request); });
    CSmartCommandDlg dialog(&view, view.Host(), &hooks, view.window());
    dialog.SetAnchor(anchor);
    dialog.exec();
}
