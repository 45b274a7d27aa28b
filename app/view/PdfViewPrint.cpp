// PdfView: the view as the source of a print job.
#include "IPDF_Document.h"
#include "base/host/DocumentInterface.h"
#include "view/PdfView.h"
#include "view/PermissionGate.h"

namespace {

// The print bit of the document's permission word.
constexpr uint32_t kPrintBit = 0x4;

}  // namespace

PrintSource PdfView::GetPrintSource() {
    PrintSource source;
    IPDF_Document* engine = document_ ? document_->GetPDFDocument() : nullptr;
    if (!engine)
        return source;
    source.document = engine;
    if (const char16_t* path = document_->GetPathName())
        source.pathName = QString::fromUtf16(path);
    source.pageCount = PageItemCount();
    source.currentPage = currentPage_;
    source.currentView = GetVisiblePageArea(currentPage_);
    int columns = 0;
    source.displayMode = GetDisplayMode(&columns);
    source.rotation = rotation_;
    // Opening with the owner password lifts the restriction, as for every other right.
    source.canPrint = engine->IsOwner() || document_->IsPermissionUnlocked() || (engine->GetPermissions() & kPrintBit);
    source.canCopy = HasDocumentRight(document_, DocumentRight::Copy);
    return source;
}
