// Splitting every file into parts in a folder of its own: by a number of pages, by a size or
// by its top-level bookmarks. A file counts as done only when all its parts were written; a
// stopped or failed split leaves no parts behind.
#include <QDir>
#include <QFile>

#include "batch/BatchOutputPlace.h"
#include "batch/BatchRunFrame.h"
#include "batch/BatchTexts.h"
#include "pages/SplitEngine.h"

namespace batch {

using namespace batch_texts;

namespace {

// Deletes just the files this split wrote. rmdir removes an empty folder only, so a folder that
// holds anything else stays.
void RemoveParts(const SplitReport& report, const QString& folder) {
    for (const QString& part : report.written)
        QFile::remove(part);
    QDir().rmdir(folder);
}

SplitReport SplitOne(RunFrame& run, int row, IPDF_Document& document, const SplitNaming& naming) {
    SplitProgress progress;
    // Whole-number percent: position 3 of 8 shows as 37. A maximum of 0 shows as 100 and avoids a
    // division by zero.
    progress.step = [&run, row](int position, int maximum) {
        run.Progress(row, maximum > 0 ? position * 100 / maximum : 100);
    };
    // Asks the frame, so a stop reaches the split while it is inside a file, not just between
    // files.
    progress.cancelled = [&run] { return run.Stopped(); };
    const QString& path = run.File(row).path;
    const BatchSettings& settings = run.Settings();
    switch (settings.splitKind) {
    case SplitKind::ByPages: return SplitByPageCount(document, path, settings.splitValue, naming, progress);
    case SplitKind::BySize: return SplitByFileSize(document, path, settings.splitValue, naming, progress);
    case SplitKind::ByBookmarks: return SplitByBookmarks(document, path, naming, progress);
    }
    return {};
}

}  // namespace

void RunSplit(RunFrame& run) {
    run.ForEachOpenedFile([&](int row, IPDF_Document& document) {
        const QString& path = run.File(row).path;
        // The stem names both the folder and the parts; "Split" is the name handed in to fall back
        // on.
        const QString baseName = SafeFileStem(BaseNameOf(path), QStringLiteral("Split"));
        const QString folder = FreeFolderPath(run.OutputFolderFor(path), baseName);
        // An empty folder path means that no free name was found; otherwise the folder could not
        // be made. The two cases give different reasons.
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return run.Fail(row, BatchText(folder.isEmpty() ? kNoFreeName : kOutputFolderUnwritable));
        SplitNaming naming;
        naming.folder = folder;
        naming.label = QStringLiteral("Part");
        naming.separator = QStringLiteral("_");
        naming.baseName = baseName;
        naming.overwrite = false;
        const SplitReport report = SplitOne(run, row, document, naming);
        // Checked before the other cases, because a stopped split may also have written nothing or
        // have failed parts, and the row should then say that it was cancelled.
        if (report.cancelled || run.Stopped()) {
            RemoveParts(report, folder);
            run.Fail(row, BatchText(kCancelled));
        } else if (report.written.isEmpty()) {
            RemoveParts(report, folder);
            run.Fail(row, BatchText(kNothingWritten));
        } else if (!report.failed.isEmpty()) {
            // One failed part fails the whole file: the parts that were written are removed too,
            // and the reason lists the failed ones.
            RemoveParts(report, folder);
            run.Fail(row, BatchText(kSaveFailed) + QLatin1Char(' ') + report.failed.join(QStringLiteral(", ")));
        } else {
            run.AddOutputFolder(folder);
            // The output recorded for the row is the folder, not the single parts.
            run.Succeed(row, folder);
        }
    });
}

}  // namespace batch
