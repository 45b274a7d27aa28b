// Combining every file of the list into one PDF with one top-level bookmark per file. A file
// counts as done only once the combined file holding it is saved; a PDF that does not allow
// its pages into another document is left out unless its permission password opened it.
#include <vector>

#include "IPDF_Combinner.h"
#include "batch/BatchOutputPlace.h"
#include "batch/BatchRunFrame.h"
#include "batch/BatchTasks.h"
#include "batch/BatchTexts.h"
#include "pdsdk.h"
#include "security/PermissionPassword.h"
#include "view/PermissionGate.h"

namespace batch {

using namespace batch_texts;

namespace {

QString RefusalReason(int appendResult) {
    if (appendResult == kLoadPassword)
        return BatchText(kNeedsPassword);
    return BatchText(appendResult == kLoadCannotOpen ? kCannotOpen : kFileRefused);
}

// Whether the pages of the row's file may go into the combined file: a PDF that does not
// allow that, opened without its permission password, may not. A file that does not open is
// left to the combiner, which says why.
bool MayCombine(const RunFrame& run, int row) {
    if (!HasExtensionIn(run.File(row).path, {QStringLiteral("pdf")}))
        return true;
    EngineDocument document;
    return run.Open(row, document) != kLoadSuccess || HasEngineDocumentRight(document.get(), DocumentRight::CopyPages);
}

void FailAll(RunFrame& run, const std::vector<int>& rows, const QString& reason) {
    for (int row : rows)
        run.Fail(row, reason);
}

}  // namespace

void RunCombine(RunFrame& run) {
    EngineHandle<IPDF_Combinner> combiner(PDSDK_NewPDFCombinner());
    std::vector<int> accepted;
    QString firstTitle;
    for (int row = 0; row < run.Count(); ++row) {
        if (run.Stopped())
            break;
        run.Begin(row);
        const BatchFile& file = run.File(row);
        const QString title = BaseNameOf(file.path);
        const std::u16string path = file.path.toStdU16String();
        const std::u16string title16 = title.toStdU16String();
        if (!MayCombine(run, row)) {
            run.Fail(row, PagesRefusal(file.path));
            run.AfterFile(row, 0.8f);
            continue;
        }
        const int result = combiner ? combiner->AppendInput(path.c_str(), title16.c_str(),
                                                            file.password.isEmpty() ? nullptr : file.password.constData())
                                    : kLoadCannotOpen;
        if (result == 0) {
            accepted.push_back(row);
            if (firstTitle.isEmpty())
                firstTitle = title;
            run.Progress(row, 100);
        } else {
            run.Fail(row, RefusalReason(result));
        }
        run.AfterFile(row, 0.8f);
    }
    if (accepted.empty())
        return;
    if (run.Stopped()) {
        FailAll(run, accepted, BatchText(kCancelled));
        return;
    }
    combiner->MergeOutlines(1);
    const QString stem = SafeFileStem(firstTitle, QStringLiteral("Combine")) + QStringLiteral("_Combined");
    const QString output = FreeFilePath(run.Settings().outputFolder, stem, QStringLiteral(".pdf"), run.Sources());
    if (output.isEmpty()) {
        FailAll(run, accepted, BatchText(kNoFreeName));
        return;
    }
    IPDF_Document* combined = combiner->GetDocument();
    if (!combined || !SaveDocument(*combined, output, run)) {
        FailAll(run, accepted, BatchText(run.Stopped() ? kCancelled : kSaveFailed));
        return;
    }
    run.Outcome().resultPath = output;
    for (int row : accepted)
        run.Succeed(row, output);
}

}  // namespace batch
