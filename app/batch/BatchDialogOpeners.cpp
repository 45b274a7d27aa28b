/*
 * Turns a command id, a preset or a page mark type into a set-up for the modal task dialog, runs
 * it and hands any results to the caller's openFile callback. The three entry points each build a
 * dialog on the stack and fill in what is special to them. They then meet in RunDialog, which
 * copies the shared fields, blocks in DoModal and reads the outcome back from the same dialog
 * object.
 */
#include "batch/BatchDialogOpeners.h"

#include <QFileInfo>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "batch/BatchTexts.h"
#include "batch/BatchTaskDialog.h"

namespace batch {

namespace {

// Takes the dialog by reference so that callers can set further fields first, such as pageDesigner
// or acceptedExtensions; those are left alone here. The results are read from the dialog's own
// fields once DoModal returns, so the dialog has to outlive the call.
void RunDialog(BatchTaskDialog& dialog, const BatchOpenRequest& request, const QString& currentFile,
               const BatchServices& services) {
    dialog.mode = request.mode;
    dialog.operationName = request.operation;
    dialog.title = request.title;
    dialog.outputExtension = request.extension;
    dialog.currentFilePath = currentFile;
    dialog.convertService = services.convert;
    dialog.sourcesReplaced = services.reloadFiles;
    dialog.DoModal();
    if (!request.opensResult || !services.openFile)
        return;
    // resultPath may hold an output folder, as RunPresetBatch puts one there before the run, so
    // only an existing file is opened.
    if (dialog.succeeded && QFileInfo(dialog.resultPath).isFile())
        services.openFile(dialog.resultPath);
    if (dialog.hasResultFiles) {
        for (const QString& path : dialog.resultFiles)
            services.openFile(path);
    }
}

}  // namespace

// Each braced list fills BatchOpenRequest in declaration order: mode, operation, title, extension,
// opensResult. Reordering the struct's fields would shift these values.
BatchOpenRequest RequestForCommand(int command) {
    using namespace batch_texts;
    switch (command) {
    case kCreatePdfCommand: return {2, {}, LoadLangString(strings::kCreatePdf), QStringLiteral(".pdf"), true};
    // These three differ from kCreatePdfCommand only in the last field, so nothing is opened after
    // the dialog closes.
    case kCreateFromFileCommand:
    case kNewCombineCommand:
    case kNewFromImagesCommand: return {2, {}, LoadLangString(strings::kCreatePdf), QStringLiteral(".pdf"), false};
    case kCombinePdfCommand:
        return {8, QStringLiteral("combin"), LoadLangString(strings::kCombinePdfTool), QStringLiteral(".pdf"), true};
    case kViewCombineCommand:
        return {8, QStringLiteral("combin"), LoadLangString(strings::kCombinePdfTool), QStringLiteral(".pdf"), false};
    case kSplitPdfCommand:
        return {9, QStringLiteral("split"), LoadLangString(strings::kSplitPdfTool), QStringLiteral(".pdf"), false};
    case kRecognizeTextCommand:
        return {3, QStringLiteral("pdf-to-ocr"), LoadLangString(strings::kRecognizeTextTitle), QStringLiteral(".pdf"),
                true};
    case kConvertPdfCommand:
        return {1, QStringLiteral("pdf-to-word"), BatchText(kPdfToWordTitle), QStringLiteral(".docx"), false};
    case kCompressPdfCommand:
        return {10, QStringLiteral("compress"), LoadLangString(strings::kCompressTool), QStringLiteral(".pdf"), false};
    case kDoubleLayerCommand:
        return {11, QStringLiteral("double-layer"), LoadLangString(strings::kDoubleLayerTitle), QStringLiteral(".pdf"),
                false};
    default: return {};
    }
}

bool RunBatchCommand(int command, const QString& currentFile, const BatchServices& services, QWidget* parent) {
    const BatchOpenRequest request = RequestForCommand(command);
    // Tested before the dialog is constructed, so an unknown command costs no window.
    if (request.mode == 0)
        return false;
    BatchTaskDialog dialog(parent);
    RunDialog(dialog, request, currentFile, services);
    return true;
}

void RunPresetBatch(const BatchPreset& preset, const QString& currentFile, const BatchServices& services,
                    QWidget* parent) {
    BatchTaskDialog dialog(parent);
    dialog.acceptedExtensions = preset.acceptedExtensions;
    // RunDialog writes these four fields again, but SetUp and AddFiles run before it and would
    // otherwise see a dialog without the preset's mode, operation, title and extension.
    dialog.mode = preset.request.mode;
    dialog.operationName = preset.request.operation;
    dialog.title = preset.request.title;
    dialog.outputExtension = preset.request.extension;
    dialog.presetSameFolder = preset.sameAsOriginFolder;
    // An output folder that is empty or does not exist is ignored, and resultPath keeps the
    // dialog's own value.
    if (!preset.outputFolder.isEmpty() && QFileInfo(preset.outputFolder).isDir())
        dialog.resultPath = QFileInfo(preset.outputFolder).absoluteFilePath();
    dialog.SetUp();
    QStringList files;
    // Paths that are no longer files are dropped silently; if none is left, the dialog opens
    // without preset files.
    for (const QString& path : preset.files) {
        if (QFileInfo(path).isFile())
            files << QFileInfo(path).absoluteFilePath();
    }
    if (!files.isEmpty())
        dialog.AddFiles(files);
    RunDialog(dialog, preset.request, currentFile, services);
}

void RunPageMarkBatch(IPDF_PageDesigner& designer, int markType, bool update, const QString& currentFile,
                      const BatchServices& services, QWidget* parent) {
    static const char* const kAdd[] = {"add-bg", "add-wm", "add-hf", "add-bates"};
    static const char* const kUpdate[] = {"update-bg", "update-wm", "update-hf", "update-bates"};
    // markType indexes the two tables below the dialog set-up, so anything outside 0 to 3 ends
    // here without a dialog.
    if (markType < 0 || markType > 3)
        return;
    BatchTaskDialog dialog(parent);
    dialog.pageDesigner = &designer;
    // The four mark types take modes 4 to 7: markType 2 with update set gives mode 6 and
    // "update-hf". Title and extension stay empty.
    const BatchOpenRequest request{4 + markType, QString::fromLatin1(update ? kUpdate[markType] : kAdd[markType]),
                                   QString(), QString(), false};
    RunDialog(dialog, request, currentFile, services);
}

}  // namespace batch
