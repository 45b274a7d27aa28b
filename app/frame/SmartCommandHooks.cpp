#include "frame/SmartCommandHooks.h"

#include <QPointer>

#include "IPDF_Document.h"
#include "ai/commands/AiCommandHooks.h"
#include "ai/smart-command/CSmartCommandDlg.h"
#include "base/host/AppHostCore.h"
#include "batch/BatchDialogOpeners.h"
#include "frame/CMainFrame.h"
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

// The assistant's conversion and combining fill in the multi-file task dialog: its files
// and output place are shown there and the user starts the run.
batch::BatchPreset PresetOf(const BatchDialogRequest& request) {
    batch::BatchPreset preset;
    preset.request.mode = request.mode;
    preset.request.operation = request.operationName;
    preset.request.title = request.title;
    preset.request.extension = request.outputExtension;
    preset.files = request.presetFiles;
    preset.outputFolder = request.outputFolder;
    preset.sameAsOriginFolder = request.sameAsOriginFolder;
    preset.acceptedExtensions = request.fileTypeFilter;
    return preset;
}

}  // namespace

void OpenSmartCommandWindow(CVktEdt_PDFView& view, const QRect& anchor) {
    AiCommandHooks hooks;
    hooks.SetDocumentSplitter([](const SplitRequest& request, QWidget*) { return SplitInto(request); });
    if (auto* frame = qobject_cast<CMainFrame*>(view.window())) {
        const QPointer<CMainFrame> guarded(frame);
        hooks.SetBatchDialogOpener([guarded](const BatchDialogRequest& request, QWidget* parent) {
            if (guarded)
                guarded->RunPresetBatch(PresetOf(request), parent);
        });
    }
    if (const auto& translate = view.Host().GetTranslationWorkflows().translateDocument)
        hooks.SetDocumentTranslator(translate);
    CSmartCommandDlg dialog(&view, view.Host(), &hooks, view.window());
    dialog.SetAnchor(anchor);
    dialog.exec();
}
