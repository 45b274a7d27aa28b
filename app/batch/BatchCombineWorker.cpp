// Combining every file of the list into one PDF with one top-level bookmark per file. A file
// counts as done only once the combined file holding it is saved; a PDF that does not allow
// its pages into another document is left out unless its permission password opened it.
#include <vector>

#include "IPDF_Combiner.h"
#include "batch/BatchOutputPlace.h"
#include "batch/BatchPageCopy.h"
#include "batch/BatchRunFrame.h"
#include "batch/BatchTexts.h"
#include "pdsdk.h"
#include "security/PermissionPassword.h"

namespace batch {

using namespace batch_texts;

namespace {

void FailAll(RunFrame& run, const std::vector<int>& rows, const QString& reason) {
    for (int row : rows)
        run.Fail(row, reason);
}

}  // namespace

void RunCombine(RunFrame& run) {
    EngineHandle<IPDF_Combiner> combiner(PDSDK_NewPDFCombinner());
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
        if (!MayCopyPages(run, row)) {
            run.Fail(row, PagesRefusal(file.path));
            run.AfterFile(row, 0.8f);
            continue;
        }
        const int result = combiner
                               ? combiner->AppendInput(path.c_str(), title16.c_str(),
                                                       file.password.isEmpty() ? nullptr : file.password.constData())
                               : kLoadCannotOpen;
        if (result == 0) {
            accepted.push_back(row);
            if (firstTitle.isEmpty())
                firstTitle = title;
            run.Progress(row, 100);
        } else {
            run.Fail(row, AppendRefusal(result));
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
