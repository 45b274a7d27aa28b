/*
 * The first load goes without a password; only when the engine asks for one and the source carries
 * one is it set and the same engine document loaded a second time.
 */
#include "translate-compare/compare/CompareDocuments.h"

#include "pdsdk.h"

int OpenCompareDocument(const CompareSource& source, EngineDocument& document) {
    document.reset();
    EngineDocument opened(PDSDK_NewDocument());
    if (!opened)
        return -1;
    const std::u16string path = source.path.toStdU16String();
    int loaded = opened->LoadFromFileW(path.c_str(), 0);
    if (loaded == kLoadPassword && !source.password.empty()) {
        opened->SetPassword(source.password.c_str());
        loaded = opened->LoadFromFileW(path.c_str(), 0);
    }
    if (loaded == kLoadSuccess)
        document = std::move(opened);
    return loaded;
}
