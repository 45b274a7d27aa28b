/*
 * Loads a file into a new document, trying a second time with the password only when the first
 * load asks for one.
 */
#include "document_open.h"

namespace bench_cli {

DocumentPtr OpenDocument(const char* path, const char* password) {
    DocumentPtr document(PDSDK_NewDocument());
    int loaded = document->LoadFromFile(path, 0);
    if (loaded == kLoadPassword && password && *password) {
        document->SetPassword(password);
        loaded = document->LoadFromFile(path, 0);
    }
    if (loaded != kLoadSuccess)
        document.reset();
    return document;
}

}  // namespace bench_cli
