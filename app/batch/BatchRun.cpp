/*
 * Turns one set of batch settings into a finished outcome on the calling thread. RunBatch builds a
 * RunFrame, which the workers share for reports and results, and asks RefusalBeforeStart whether
 * the settings can work at all. If they can, it hands the frame to the worker for the mode.
 * Whichever way the run goes, the outcome comes from the frame's Finish.
 */
#include "batch/BatchRun.h"

#include <QFileInfo>

#include "batch/BatchRunFrame.h"
#include "batch/BatchTexts.h"

namespace batch {

using namespace batch_texts;

namespace {

// Whether the task writes into the chosen folder whatever "same folder" says.
bool AlwaysUsesChosenFolder(const BatchSettings& settings) {
    // One merged file has no single source folder to lie beside, so these tasks need the chosen
    // folder.
    return settings.mode == Mode::Combine || (settings.mode == Mode::Create && settings.mergeIntoOne);
}

// A range test: the page-mark modes must stay next to each other in Mode, from Background to
// Bates.
bool IsPageMarkMode(Mode mode) { return mode >= Mode::Background && mode <= Mode::Bates; }

}  // namespace

QString RefusalBeforeStart(const BatchSettings& settings) {
    const bool chosenFolder = !settings.sameFolder || AlwaysUsesChosenFolder(settings);
    // The double-layer task writes beside each source when no folder is chosen.
    if (chosenFolder && settings.mode != Mode::DoubleLayer) {
        // A folder name of blanks alone counts as empty.
        if (settings.outputFolder.trimmed().isEmpty())
            return BatchText(kOutputFolderEmpty);
        const QFileInfo folder(settings.outputFolder);
        if (!folder.isDir() || !folder.isWritable())
            return BatchText(kOutputFolderUnwritable);
    }
    // A split by bookmarks takes its parts from the document, so its value is not checked.
    if (settings.mode == Mode::Split && settings.splitKind != SplitKind::ByBookmarks && settings.splitValue <= 0)
        return BatchText(kMaxValueNeeded);
    if (IsPageMarkMode(settings.mode) && !settings.designer)
        return BatchText(kNoDesigner);
    return {};
}

BatchOutcome RunBatch(const std::vector<BatchFile>& files, const BatchSettings& settings, BatchReporter& reporter,
                      const std::atomic<bool>& cancel) {
    RunFrame run(files, settings, reporter, cancel);
    const QString refusal = RefusalBeforeStart(settings);
    if (!refusal.isEmpty()) {
        // Each row gets the same reason, so the outcome counts and lists every file as failed.
        for (int row = 0; row < run.Count(); ++row)
            run.Fail(row, refusal);
        return run.Finish();
    }
    const int code = TaskCodeOf(settings.operation);
    switch (settings.mode) {
    case Mode::Combine: RunCombine(run); break;
    case Mode::Split: RunSplit(run); break;
    case Mode::Compress: RunCompress(run); break;
    case Mode::Recognize: RunRecognition(run); break;
    case Mode::DoubleLayer: RunDoubleLayer(run); break;
    case Mode::Create: RunConversions(run); break;
    case Mode::Convert:
        if (code == kTaskPdfToPng || code == kTaskPdfToJpg)
            RunPageImages(run);
        else
            RunConversions(run);
        break;
    default:
        if (IsPageMarkMode(settings.mode))
            RunPageMarks(run);
        break;
    }
    run.RunPercent(100);
    return run.Finish();
}

}  // namespace batch
