// CMainFrame: the multi-file task dialog from the home page's tools, the create and combine
// commands, the page view and the page-design dialogs.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <utility>

#include "base/host/AppHostCore.h"
#include "batch/BatchDialogOpeners.h"
#include "document/CNorvantaDoc.h"
#include "frame/CChildFrame.h"
#include "frame/CMainFrame.h"

// The handlers capture the command by value, as the loop variable is gone when they run. The
// request is built inside the handler, so currentFile is the document in front at the time of the
// command and not at installation.
void CMainFrame::AddBatchCommands() {
    using namespace batch;
    for (int command : {kCreatePdfCommand, kCombinePdfCommand, kSplitPdfCommand, kRecognizeTextCommand,
                        kConvertPdfCommand, kCompressPdfCommand, kCreateFromFileCommand, kNewCombineCommand,
                        kNewFromImagesCommand}) {
        frameCommands_[command] = {[this, command] {
                                       BatchDialogRequest request;
                                       request.parent = this;
                                       request.command = command;
                                       request.currentFile = ActiveDocumentPath();
                                       OpenBatchDialog(request);
                                   },
                                   {}};
    }
}

void CMainFrame::OpenBatchDialog(const BatchDialogRequest& request) {
    batch::BatchServices services;
    services.convert = host_.GetConvertService();
    services.openFile = commands_.open;
    services.reloadFiles = [this](const QStringList& paths) { ReloadFiles(paths); };
    QWidget* parent = request.parent ? request.parent : this;
    // A request with a page designer runs the page mark batch and its command is not looked at;
    // without one the command alone decides which dialog opens.
    if (request.designer)
        batch::RunPageMarkBatch(*request.designer, request.markType, request.update, request.currentFile, services,
                                parent);
    else
        batch::RunBatchCommand(request.command, request.currentFile, services, parent);
}

// Collects the paths in pendingReloads_, each once, and works them off when no modal dialog is
// open. A matching tab is closed and its file opened again; a path without a tab is dropped.
void CMainFrame::ReloadFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!pendingReloads_.contains(path))
            pendingReloads_ << path;
    }
    // A dialog open over a tab may still use its document: the tab is read again after it.
    if (QApplication::activeModalWidget()) {
        // The empty list adds no path and only repeats the check every 200 ms until the dialog is
        // gone. When several timers are running, the first to get through takes the whole list and
        // the others find it empty.
        QTimer::singleShot(200, this, [this] { ReloadFiles({}); });
        return;
    }
    // The list is emptied before the loop because CloseTab can bring up the save question. Paths
    // that arrive meanwhile gather in pendingReloads_ for a later call and do not change the list
    // being walked.
    const QStringList waiting = std::exchange(pendingReloads_, {});
    for (const QString& path : waiting) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        // Counting down keeps the lower indexes valid when CloseTab takes a tab out.
        for (int index = tabs_->count() - 1; index >= 0; --index) {
            auto* frame = static_cast<CChildFrame*>(tabs_->widget(index));
            const CNorvantaDoc* document = frame ? frame->GetActiveDocument() : nullptr;
            if (!document || QFileInfo(document->PathName()).canonicalFilePath() != canonical)
                continue;
            // A tab whose unsaved changes the user keeps stays as it is.
            if (CloseTab(index) && commands_.open)
                commands_.open(path);
        }
    }
}
