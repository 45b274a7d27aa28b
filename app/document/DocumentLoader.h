// Loading a PDF file into a new engine document, asking for its password when it has one.
#pragma once

#include <QByteArray>
#include <QString>

class DocumentServices;
class IPDF_Document;

struct LoadedDocument {
    enum class Outcome {
        Loaded,
        GaveUp,          // the password prompt was cancelled or three passwords were wrong
        Missing,         // no file exists at the path
        NotPermitted,    // the user may not read the file
        Folder,          // the path names a folder
        Failed,          // the file cannot be read or is not a PDF the engine can open
        NoReadablePage,  // the engine opened the file but can read none of its pages
    };
    Outcome outcome = Outcome::Failed;
    IPDF_Document* document = nullptr;  // the caller's when loaded
    int loadResult = 0;                 // the engine's last load answer
    QByteArray password;                // UTF-8, the password that opened it; the receiver wipes it
};

// Whether the path names a file the user may read: Loaded when it does (nothing is loaded
// yet), else Missing, Folder or NotPermitted.
LoadedDocument::Outcome CheckFileToRead(const QString& path);

// The unlock prompt loop through the services' prompt: at most three loads with a typed
// password, each prompt after the first saying that the password was wrong. The document is
// for a window: the pages of a long file are taken by its page tree's counts, and the window
// checks the rest of the tree once it shows the first page (PdfDocument::FinishPageTreeCheck).
LoadedDocument LoadDocumentFile(const QString& path, DocumentServices& services);

// The words that tell the user why a file did not open; empty for Loaded and GaveUp (the
// user chose to stop).
QString LoadFailureText(LoadedDocument::Outcome outcome, const QString& path);
