// CVktEdt_MultiDocTemplate: makes the document, its window and its view, for a file or for
// an engine document already made in memory.
#pragma once

#include <QString>

class CMainFrame;
class CNorvantaDoc;
class DocumentServices;
class IPDF_Document;

class CVktEdt_MultiDocTemplate {
public:
    CVktEdt_MultiDocTemplate(CMainFrame& frame, DocumentServices& services) : frame_(frame), services_(services) {}

    // Loads the file (asking for its password when it has one) and opens a window for it;
    // a file already open brings its window forward instead. Null when it cannot be loaded
    // (the user has been told) or the user gave up.
    CNorvantaDoc* OpenDocumentFile(const QString& path);
    // A window for an engine document made in memory; without a path it is shown as
    // untitled. The document then belongs to the window; null for a null engine document.
    CNorvantaDoc* OpenEngineDocument(IPDF_Document* document, const QString& path, int openKind);

private:
    CMainFrame& frame_;
    DocumentServices& services_;
};
