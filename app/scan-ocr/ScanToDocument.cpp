/*
 * Connects the scanner dialog to the application's documents. ScanToDocument describes the active
 * document to the dialog and gives it a callback, which receives the finished scan and either
 * inserts its pages into that document or opens it in a window of its own. The result tells the
 * dialog whether this worked and, for a new document, how to save it.
 */
#include "scan-ocr/ScanToDocument.h"

#include <QFileInfo>

#include "base/host/AppHost.h"
#include "base/host/DocumentInterface.h"
#include "base/host/Listeners.h"
#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "scan-ocr/ScannerDialog.h"
#include "scan-ocr/ScannerTexts.h"

namespace {

// The document's file name, or "Scanned document" while it has none.
QString TitleOf(DocumentInterface& document) {
    const char16_t* path = document.GetPathName();
    // A null path and a path without a file name both end as an empty name, which gets the
    // fallback title.
    const QString name = path ? QFileInfo(QString::fromUtf16(path)).fileName() : QString();
    return name.isEmpty() ? ScannerText(scanner_texts::kScannedDocument) : name;
}

ScannerDialog::Delivery OpenAsNewDocument(AppHost& host, EngineDocumentHandle document) {
    const QString title = LoadLangString(strings::kUntitled);
    DocumentInterface* opened =
        host.OpenDocumentWindow(document.get(), reinterpret_cast<const char16_t*>(title.utf16()), 0);
    if (!opened)
        return {};
    // Released only after the window has opened; on failure the handle still owns the document.
    document.release();  // the document window owns it now
    opened->SetModified(1);
    // The window stays open while the dialog runs: the dialog is modal.
    return {true, [opened] { return opened->Save() == 1; }};
}

}  // namespace

bool AppendScannedPages(DocumentInterface& target, IPDF_Document& scanned) {
    PageIndexArray pages;
    for (int i = 0; i < scanned.GetPageCount(); ++i)
        pages.push_back(uint32_t(i));
    IPDF_Document* engine = target.GetPDFDocument();
    // Page indices start at 0, so the page count is the position after the last page: with 3
    // pages, insertion is at 3.
    const int end = engine ? engine->GetPageCount() : 0;
    if (target.InsertPagesFromDocument(end, &scanned, pages, 0, 0, 0) == 0)
        return false;
    target.SetModified(1);
    return true;
}

void ScanToDocument(AppHost& host, QWidget* parent) {
    DocumentInterface* active = host.GetActiveDocument();
    ScanAppendTarget target;
    if (active) {
        target.available = true;
        target.title = TitleOf(*active);
        target.pageCount = active->GetPageCount();
    }
    ScannerDialog dialog(
        target,
        [&host, active](EngineDocumentHandle document, ScanOutput output) {
            // Without an active document, even an append request opens a new one.
            if (output == ScanOutput::AppendToCurrent && active)
                return ScannerDialog::Delivery{AppendScannedPages(*active, *document), {}};
            return OpenAsNewDocument(host, std::move(document));
        },
        parent);
    // exec returns only when the dialog has closed, so host outlives the callback's reference to
    // it.
    dialog.exec();
}
