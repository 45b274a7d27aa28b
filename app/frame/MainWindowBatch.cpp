// MainWindow: the multi-file task dialog from the home page's tools, the create (File >
// Create's and the new-document menu's "From ..." entries among them), combine and
// double-layer commands (those of the document window too, which leaves them to the frame), the
// page-design dialogs and the double-layer dialog.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <utility>

#include "base/host/AppHostCore.h"
#include "batch/BatchDialogOpeners.h"
#include "commands/MainWindowCommands.h"
#include "document/PdfDocument.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"

void MainWindow::AddBatchCommands() {
    using namespace batch;
    for (int command : {kCreatePdfCommand, kCombinePdfCommand, kSplitPdfCommand, kRecognizeTextCommand,
                        kConvertPdfCommand, kCompressPdfCommand, kCreateFromFileCommand, kNewCombineCommand,
                        kNewFromImagesCommand, kViewCombineCommand, kDoubleLayerCommand}) {
        frameCommands_[command] = {[this, command] { RunBatchCommand(command, ActiveDocumentPath(), this); }, {}};
    }
    // The Create PDF task converts office, text, image and OFD files alike.
    using namespace command_ids;
    for (int command : {kCreateFromWord, kCreateFromExcel, kCreateFromPpt, kCreateFromImage, kCreateFromText,
                        kCreateFromOfd, kNewFromWord, kNewFromPowerPoint, kNewFromExcel}) {
        frameCommands_[command] = {[this] { RunBatchCommand(kCreatePdfCommand, ActiveDocumentPath(), this); }, {}};
    }
}

namespace {

batch::BatchServices ServicesOf(AppHostCore& host, const std::function<void(const QString&)>& open,
                                std::function<void(const QStringList&)> reload) {
    batch::BatchServices services;
    services.convert = host.GetConvertService();
    services.openFile = open;
    services.reloadFiles = std::move(reload);
    return services;
}

}  // namespace

void MainWindow::RunBatchCommand(int command, const QString& currentFile, QWidget* parent) {
    batch::RunBatchCommand(command, currentFile,
                           ServicesOf(host_, commands_.open, [this](const QStringList& paths) { ReloadFiles(paths); }),
                           parent ? parent : this);
}

void MainWindow::RunPresetBatch(const batch::BatchPreset& preset, QWidget* parent) {
    batch::RunPresetBatch(preset, ActiveDocumentPath(),
                          ServicesOf(host_, commands_.open, [this](const QStringList& paths) { ReloadFiles(paths); }),
                          parent ? parent : this);
}

void MainWindow::RunPageMarkBatch(IPDF_PageDesigner& designer, int markType, bool update, QWidget* parent) {
    batch::RunPageMarkBatch(designer, markType, update, QString(),
                            ServicesOf(host_, commands_.open, [this](const QStringList& paths) { ReloadFiles(paths); }),
                            parent ? parent : this);
}

void MainWindow::ReloadFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!pendingReloads_.contains(path))
            pendingReloads_ << path;
    }
    // A dialog open over a tab may still use its document: the tab is read again after it.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(200, this, [this] { ReloadFiles({}); });
        return;
    }
    const QStringList waiting = std::exchange(pendingReloads_, {});
    for (const QString& path : waiting) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        for (int index = tabs_->count() - 1; index >= 0; --index) {
            auto* frame = static_cast<DocumentWindow*>(tabs_->widget(index));
            const PdfDocument* document = frame ? frame->GetActiveDocument() : nullptr;
            if (!document || QFileInfo(document->PathName()).canonicalFilePath() != canonical)
                continue;
            // A tab whose unsaved changes the user keeps stays as it is.
            if (CloseTab(index) && commands_.open)
                commands_.open(path);
        }
    }
}
