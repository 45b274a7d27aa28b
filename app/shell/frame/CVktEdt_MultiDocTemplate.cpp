/*
 * Turns a file path or an already open engine document into a document window. Either way a
 * CNorvantaDoc is built, given its engine document, moved into a new CChildFrame and added to the
 * main window as a tab, and the caller gets the document back, or null when nothing was opened.
 * Only the path way loads a file, reports a failure and adds to the recent files.
 */
#include "shell/frame/CVktEdt_MultiDocTemplate.h"

#include <QFileInfo>

#include <memory>

#include "shell/dialogs/CVktEdt_OpenPdfErrorDlg.h"
#include "shell/document/CNorvantaDoc.h"
#include "shell/document/DocumentLoader.h"
#include "shell/document/DocumentServices.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/CMainFrame.h"

namespace {

// Marks the main window as making a document window for as long as the scope lasts.
class OpeningScope {
public:
    // The flag is a plain bool, not a count, so these scopes must not nest: the inner one would
    // clear it too early.
    explicit OpeningScope(CMainFrame& frame) : frame_(frame) { frame_.SetOpeningDocument(true); }
    ~OpeningScope() { frame_.SetOpeningDocument(false); }
    OpeningScope(const OpeningScope&) = delete;
    OpeningScope& operator=(const OpeningScope&) = delete;

private:
    CMainFrame& frame_;
};

}  // namespace

CNorvantaDoc* CVktEdt_MultiDocTemplate::OpenDocumentFile(const QString& path) {
    const LoadedDocument loaded = LoadDocumentFile(path, services_);
    if (loaded.outcome != LoadedDocument::Outcome::Loaded) {
        const QString problem = LoadFailureText(loaded.outcome, path);
        // An empty text means there is nothing to tell the user; the caller still gets null.
        if (!problem.isEmpty()) {
            CVktEdt_OpenPdfErrorDlg error(&frame_);
            error.SetFileName(QFileInfo(path).fileName());
            error.SetMessage(problem);
            error.DoModal();
        }
        return nullptr;
    }

    OpeningScope opening(frame_);
    auto document = std::make_unique<CNorvantaDoc>(services_);
    document->SetEngineDocument(loaded.document, path);
    // Taken before the move below, which leaves the unique_ptr empty.
    CNorvantaDoc* opened = document.get();
    frame_.AddChildFrame(new CChildFrame(std::move(document)));
    services_.AddRecentFile(opened->PathName());
    return opened;
}

CNorvantaDoc* CVktEdt_MultiDocTemplate::OpenEngineDocument(IPDF_Document* engine, const QString& path,
                                                           int openKind) {
    if (!engine)
        return nullptr;
    OpeningScope opening(frame_);
    auto document = std::make_unique<CNorvantaDoc>(services_);
    document->AttachPDFDocument(engine, path.isEmpty() ? CNorvantaDoc::GetUntitledPath() : path, openKind);
    CNorvantaDoc* opened = document.get();
    frame_.AddChildFrame(new CChildFrame(std::move(document)));
    return opened;
}
