/*
 * Checks whether a listed PDF lets its pages be copied, and turns the combiner's refusal code into
 * user text.
 */
#include "batch/BatchPageCopy.h"

#include "IPDF_Document.h"
#include "batch/BatchRunFrame.h"
#include "batch/BatchTasks.h"
#include "batch/BatchTexts.h"
#include "view/PermissionGate.h"

namespace batch {

using namespace batch_texts;

bool MayCopyPages(const RunFrame& run, int row) {
    if (!HasExtensionIn(run.File(row).path, {QStringLiteral("pdf")}))
        return true;
    EngineDocument document;
    // The || stops at a failed open, so the right is asked only of a loaded document.
    return run.Open(row, document) != kLoadSuccess || HasEngineDocumentRight(document.get(), DocumentRight::CopyPages);
}

QString AppendRefusal(int appendResult) {
    if (appendResult == kLoadPassword)
        return BatchText(kNeedsPassword);
    return BatchText(appendResult == kLoadCannotOpen ? kCannotOpen : kFileRefused);
}

}  // namespace batch
