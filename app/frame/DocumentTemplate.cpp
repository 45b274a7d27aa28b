/*
 * Gets an engine document from a file, from memory or from a recovery copy, wraps it in a
 * PdfDocument and gives that to a new DocumentWindow, which the main window adds. The three routes
 * share one order: the engine document is attached before the window is built, and a raw pointer
 * is kept before the window takes ownership.
 */
#include "frame/DocumentTemplate.h"

#include <QFileInfo>

#include <memory>

#include "base/lang/LanguageLayer.h"
#include "base/resources/StringTable.h"
#include "dialogs/OpenPdfErrorDialog.h"
#include "document/PdfDocument.h"
#include "document/DocumentLoader.h"
#include "document/DocumentServices.h"
#include "document/RecoveryStore.h"
#include "frame/DocumentWindow.h"
#include "frame/MainWindow.h"

namespace {

// Marks the main window as making a document window for as long as the scope lasts.
class OpeningScope {
public:
    // The destructor clears the mark, so it is cleared however the opening function is left.
    explicit OpeningScope(MainWindow& frame) : frame_(frame) { frame_.SetOpeningDocument(true); }
    ~OpeningScope() { frame_.SetOpeningDocument(false); }
    // Not copyable, because a copy's end would clear the mark while the first scope still lasts.
    OpeningScope(const OpeningScope&) = delete;
    OpeningScope& operator=(const OpeningScope&) = delete;

private:
    MainWindow& frame_;
};

}  // namespace

PdfDocument* DocumentTemplate::OpenDocumentFile(const QString& path) {
    // A file opens in one window only: two would each save over the other's changes.
    if (DocumentWindow* open = frame_.FrameOfFile(path)) {
        frame_.ActivateFrame(open);
        frame_.ShowHomePage(false);
        // The recent list gets the path the open document holds, not the one passed in.
        services_.AddRecentFile(open->GetActiveDocument()->PathName());
        return open->GetActiveDocument();
    }
    LoadedDocument loaded = LoadDocumentFile(path, services_);
    if (loaded.outcome != LoadedDocument::Outcome::Loaded) {
        const QString problem = LoadFailureText(loaded.outcome, path);
        // An empty text means there is nothing to tell the user, and no dialog appears.
        if (!problem.isEmpty()) {
            OpenPdfErrorDialog error(&frame_);
            error.SetFileName(QFileInfo(path).fileName());
            error.SetMessage(problem);
            error.DoModal();
        }
        return nullptr;
    }

    // The scope starts after the load, so a password prompt during loading runs without the mark.
    OpeningScope opening(frame_);
    auto document = std::make_unique<PdfDocument>(services_);
    document->SetEngineDocument(loaded.document, path);
    document->SetCurrentPassword(std::move(loaded.password));
    // Taken before the move below, which leaves the unique_ptr empty.
    PdfDocument* opened = document.get();
    frame_.AddChildFrame(new DocumentWindow(std::move(document), nullptr, frame_.UiConfig()));
    services_.AddRecentFile(opened->PathName());
    // Shown over the document's window, so that the user sees which file it is about.
    if (opened->IsRepairedFile())
        services_.ShowMessage(LoadLangString(strings::kFileRepaired).arg(QFileInfo(path).fileName()), true);
    return opened;
}

PdfDocument* DocumentTemplate::OpenEngineDocument(IPDF_Document* engine, const QString& path, int openKind) {
    if (!engine)
        return nullptr;
    OpeningScope opening(frame_);
    auto document = std::make_unique<PdfDocument>(services_);
    document->AttachPDFDocument(engine, path.isEmpty() ? PdfDocument::GetUntitledPath() : path, openKind);
    PdfDocument* opened = document.get();
    frame_.AddChildFrame(new DocumentWindow(std::move(document), nullptr, frame_.UiConfig()));
    return opened;
}

DocumentTemplate::Recovered DocumentTemplate::OpenRecoveredCopy(const RecoveryEntry& entry, PdfDocument** opened) {
    LoadedDocument loaded = LoadDocumentFile(entry.copyPath, services_);
    // No dialog is shown here for a failed load: the result tells the caller whether the user gave
    // up or the copy could not be read, and the caller's pointer is left untouched in both cases.
    if (loaded.outcome == LoadedDocument::Outcome::GaveUp)
        return Recovered::GaveUp;
    if (loaded.outcome != LoadedDocument::Outcome::Loaded)
        return Recovered::Unreadable;
    OpeningScope opening(frame_);
    auto document = std::make_unique<PdfDocument>(services_);
    document->SetEngineDocument(loaded.document, entry.copyPath);
    document->SetCurrentPassword(std::move(loaded.password));
    // Comes after SetEngineDocument, which was given the copy's own path; this call supplies the
    // path of the document the copy stands for and whether it was untitled.
    document->TakeRecoveredCopy(entry.documentPath, entry.untitled);
    *opened = document.get();
    frame_.AddChildFrame(new DocumentWindow(std::move(document), nullptr, frame_.UiConfig()));
    return Recovered::Opened;
}
