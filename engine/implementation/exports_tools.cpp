// The document tools: the optimizer, the combiner and the photo-book creator, each over the
// engine's documents.
#include "document-tools/combiner.h"
#include "document-tools/optimizer.h"
#include "document-tools/photo_book_creator.h"
#include "pdsdk.h"
#include "implementation/document.h"
#include "implementation/organizer/page_worker.h"

using namespace pdsdk;

namespace {

// What the tools reach of the engine's documents and of the page organiser.
class EngineDocumentToolHost final : public DocumentToolHost {
public:
    pdf_document* PdfOf(IPDF_Document* document) const override {
        auto* impl = dynamic_cast<DocumentImpl*>(document);
        return impl ? impl->PdfWithPagesChecked() : nullptr;
    }

    IPDF_Document* NewDocument() const override { return new DocumentImpl; }

    bool AppendPagesWithFields(pdf_document* target, pdf_document* source) const override {
        PageOrganizer worker(target);
        if (!worker.BeginCopy(source, PageOrganizer::Mode::kImport))
            return false;
        worker.KeepFormFields();
        if (!worker.AppendAllSourcePages())
            return false;
        worker.MergeFormFields();
        return true;
    }
};

// The tools keep a reference to the host; it has no state, so one serves them all.
const EngineDocumentToolHost& ToolHost() {
    static const EngineDocumentToolHost host;
    return host;
}

}  // namespace

PDSDK_EXPORT IPDF_Optimizer* PDSDK_NewOptimizer() {
    StartEngine();
    return new OptimizerImpl(ToolHost());
}

PDSDK_EXPORT IPDF_Combiner* PDSDK_NewPDFCombinner() {
    StartEngine();
    return new CombinerImpl(ToolHost());
}

PDSDK_EXPORT IPDF_PhotoBookCreator* PDSDK_CreatePhotoBookCreator() {
    StartEngine();
    return new PhotoBookCreator(ToolHost());
}

PDSDK_EXPORT int PDSDK_PhotoBookCell(const PDSDK_PhotoBookLayout* layout, int cellOnPage, PageRect* cell) {
    return layout && PhotoBookCell(*layout, cellOnPage, cell) ? 1 : 0;
}

PDSDK_EXPORT void PDSDK_PhotoBookFit(const PageRect* cell, int pixelWidth, int pixelHeight, float defaultAspect,
                                     PageRect* image) {
    if (cell && image)
        *image = PhotoBookFit(*cell, pixelWidth, pixelHeight, defaultAspect);
}
