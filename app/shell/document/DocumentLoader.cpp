/*
 * Creates an engine document, loads the file and repeats the load after each password the user
 * gives. On success the caller takes over the document and must release it; when loading fails or
 * the user gives up, it is discarded here and the result holds null.
 */
#include "shell/document/DocumentLoader.h"

#include <QFileInfo>

#include "IPDF_Document.h"
#include "pdsdk.h"
#include "shell/document/DocumentServices.h"

namespace {

constexpr int kPasswordPrompts = 3;

// Closes before releasing, for documents that do not reach the caller.
void Discard(IPDF_Document* document) {
    document->Close(0);
    PDSDK_ReleaseDocument(document);
}

}  // namespace

LoadedDocument LoadDocumentFile(const QString& path, DocumentServices& services) {
    LoadedDocument loaded;
    IPDF_Document* document = PDSDK_NewDocument();
    if (!document)
        return loaded;
    const std::u16string wide = path.toStdU16String();
    loaded.loadResult = document->LoadFromFileW(wide.c_str(), 0);
    for (int prompt = 0; prompt < kPasswordPrompts && loaded.loadResult == kLoadPassword; ++prompt) {
        PasswordAnswer answer = services.AskPassword(path, QFileInfo(path).fileName());
        if (answer.end != PasswordAnswer::End::Ok) {
            answer.utf8.fill('\0');
            Discard(document);
            loaded.outcome = LoadedDocument::Outcome::GaveUp;
            return loaded;
        }
        // The password is meant for the next load, so it is set first and the file loaded again.
        // Three prompts thus mean at most four loads.
        document->SetPassword(answer.utf8.constData());
        answer.utf8.fill('\0');
        loaded.loadResult = document->LoadFromFileW(wide.c_str(), 0);
    }
    if (loaded.loadResult != kLoadSuccess) {
        Discard(document);
        loaded.outcome = loaded.loadResult == kLoadPassword ? LoadedDocument::Outcome::GaveUp
                                                            : LoadedDocument::Outcome::Failed;
        return loaded;
    }
    loaded.outcome = LoadedDocument::Outcome::Loaded;
    loaded.document = document;
    return loaded;
}
