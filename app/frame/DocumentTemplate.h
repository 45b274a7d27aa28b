// DocumentTemplate: makes the document, its window and its view, for a file or for
// an engine document already made in memory.
#pragma once

#include <QString>

class MainWindow;
class PdfDocument;
class DocumentServices;
class IPDF_Document;
struct RecoveryEntry;

class DocumentTemplate {
public:
    DocumentTemplate(MainWindow& frame, DocumentServices& services) : frame_(frame), services_(services) {}

    // Loads the file (asking for its password when it has one) and opens a window for it;
    // a file already open brings its window forward instead. Null when it cannot be loaded
    // (the user has been told) or the user gave up.
    PdfDocument* OpenDocumentFile(const QString& path);
    // A window for an engine document made in memory; without a path it is shown as
    // untitled. The document then belongs to the window; null for a null engine document.
    PdfDocument* OpenEngineDocument(IPDF_Document* document, const QString& path, int openKind);

    enum class Recovered { Opened, GaveUp, Unreadable };
    // Opens a recovery copy (asking for its password when it has one) as the changed document
    // it stands for; `opened` is set to it.
    Recovered OpenRecoveredCopy(const RecoveryEntry& entry, PdfDocument** opened);

private:
    MainWindow& frame_;
    DocumentServices& services_;
};
