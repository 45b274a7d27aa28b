// Page marks over many files: the opener's designer adds, replaces or removes its mark on the
// pages of its range in each file. Every file is read from disk into a document of the run's
// own (a file open in the editor too: the editor reloads it afterwards), and a file marked in
// its own folder is written beside itself and renamed over the source once its document is
// released. The designer is bound to its own document again when the run ends.
#include <QFile>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "IPDF_PageDesigner.h"
#include "batch/BatchOutputPlace.h"
#include "batch/BatchPageSteps.h"
#include "batch/BatchRunFrame.h"
#include "batch/BatchTexts.h"

namespace batch {

using namespace batch_texts;

namespace {

int MarkTypeOf(Mode mode) { return static_cast<int>(mode) - static_cast<int>(Mode::Background); }

// Binds the designer to the run's document for as long as it lives.
class DesignerBinding {
public:
    DesignerBinding(IPDF_PageDesigner& designer, IPDF_Document* document)
        : designer_(designer), previous_(designer.GetDocument()) {
        designer_.SetDocument(document);
        designer_.SetPreviewFlag(0);
    }
    ~DesignerBinding() { designer_.SetDocument(previous_); }
    DesignerBinding(const DesignerBinding&) = delete;
    DesignerBinding& operator=(const DesignerBinding&) = delete;

private:
    IPDF_PageDesigner& designer_;
    IPDF_Document* const previous_;
};

// Marks the pages; false when the run was stopped on the way.
bool MarkPages(RunFrame& run, int row, IPDF_Document& document, IPDF_PageDesigner& designer, int type) {
    const int count = document.GetPageCount();
    int start = -1;
    int end = -1;
    int odd = 0;
    int even = 0;
    designer.GetPageRange(type, &start, &end, &odd, &even);
    const PageSteps steps = PageMarkSteps(start, end, odd != 0, even != 0, count);
    const PageMarkAction action = run.Settings().pageMarkAction;
    for (int index = steps.first; index <= steps.last && index < count; index += steps.step) {
        if (run.Stopped())
            return false;
        EngineHandle<IPDF_Page> page(document.LoadPage(index));
        if (page) {
            if (!page->IsParsed())
                page->ParseContent();
            if (action != PageMarkAction::Add)
                designer.RemoveFromPage(page.get(), type);
            if (action != PageMarkAction::Remove)
                designer.AddToPage(page.get(), index, type);
            page->GenerateContent();
        }
        run.Progress(row, static_cast<int>((index + 1) * 50.0f / static_cast<float>(count) + 0.5f));
    }
    return true;
}

void MarkFile(RunFrame& run, int row, IPDF_PageDesigner& designer, int type) {
    const QString& source = run.File(row).path;
    EngineDocument document;
    const int loaded = run.Open(row, document);
    if (loaded != kLoadSuccess)
        return run.Fail(row, RunFrame::OpenFailure(loaded));
    const QString folder = run.OutputFolderFor(source);
    const bool inPlace = run.Settings().sameFolder;
    const QString output = inPlace ? NewSiblingFile(source)
                                   : FreeFilePath(folder, SafeFileStem(BaseNameOf(source), QStringLiteral("Marked")),
                                                  QLatin1Char('.') + ExtensionOf(source), run.Sources());
    if (output.isEmpty())
        return run.Fail(row, BatchText(inPlace ? kOutputFolderUnwritable : kNoFreeName));
    bool saved = false;
    bool finished = false;
    {
        DesignerBinding binding(designer, document.get());
        finished = MarkPages(run, row, *document, designer, type);
        saved = finished && SaveDocument(*document, output, run);
    }
    document.reset();
    if (!saved) {
        if (inPlace)
            QFile::remove(output);
        return run.Fail(row, BatchText(finished && !run.Stopped() ? kSaveFailed : kCancelled));
    }
    if (inPlace) {
        if (!ReplaceWith(output, source))
            return run.Fail(row, BatchText(kSaveFailed));
        run.Outcome().replacedSources << source;
        return run.Succeed(row, source);
    }
    run.Succeed(row, output);
}

}  // namespace

PageSteps PageMarkSteps(int start, int end, bool odd, bool even, int pageCount) {
    PageSteps steps{start < 0 ? 0 : start, end < 0 ? pageCount - 1 : end, 1};
    if (odd == even)
        return steps;
    steps.step = 2;
    // Odd page numbers are even indexes, and even numbers odd ones.
    const int parity = odd ? 0 : 1;
    steps.first = start < 0 ? parity : (start % 2 == parity ? start : start + 1);
    if (end >= 0)
        steps.last = end % 2 == parity ? end : end - 1;
    return steps;
}

void RunPageMarks(RunFrame& run) {
    IPDF_PageDesigner* designer = run.Settings().designer;
    const int type = MarkTypeOf(run.Settings().mode);
    for (int row = 0; row < run.Count() && designer; ++row) {
        if (run.Stopped())
            return;
        run.Begin(row);
        MarkFile(run, row, *designer, type);
    }
}

}  // namespace batch
