// Loading a PDF file into a new engine document, asking for its password when it has one.
#pragma once

#include <QString>

class DocumentServices;
class IPDF_Document;

struct LoadedDocument {
    enum class Outcome {
        Loaded,
        GaveUp,   // the password prompt was cancelled or three passwords were wrong
        Failed,   // the file cannot be read or is not a PDF the engine can open
    };
    Outcome outcome = Outcome::Failed;
    IPDF_Document* document = nullptr;  // the caller's when loaded
    int loadResult = 0;                 // the engine's last load answer
};

// Up to three password prompts; the typed passwords are wiped once handed to the engine.
LoadedDocument LoadDocumentFile(const QString& path, DocumentServices& services);
