/*
 * Loads a source into a new engine document, with a second attempt when the first asks for a
 * password and the source has one.
 */
#include "base/engine/SearchSource.h"

#include "pdsdk_types.h"

EngineDocument OpenSource(const SearchSource& source) {
    EngineDocument document(PDSDK_NewDocument());
    if (!document)
        return document;
    const std::u16string file = source.file.u16string();
    int loaded = document->LoadFromFileW(file.c_str(), 0);
    // The engine takes a password once a load asked for it.
    if (loaded == kLoadPassword && !source.password.empty()) {
        document->SetPassword(source.password.c_str());
        loaded = document->LoadFromFileW(file.c_str(), 0);
    }
    // Resetting closes and releases the document, so callers need to test for null alone.
    if (loaded != kLoadSuccess)
        document.reset();
    return document;
}
