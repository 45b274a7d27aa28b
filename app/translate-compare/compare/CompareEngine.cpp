/*
 * Compares two files page by page and keeps two results for each page, its changes and its
 * revision stream. Run opens both documents, takes the characters of the same page index from
 * each, and hands both lists to ComparePage. The documents live only as long as the call, while
 * the results stay in the object until the next Run clears them.
 */
#include "translate-compare/compare/CompareEngine.h"

#include <algorithm>

#include "IPDF_Document.h"
#include "translate-compare/compare/CompareCharExtraction.h"
#include "translate-compare/compare/CompareDocuments.h"
#include "translate-compare/compare/ComparePageSteps.h"

namespace {

// The status of a failed load; base is 10 for the old file, 20 for the new one.
int LoadStatus(int loaded, int base) {
    // A new file that is not a PDF gives 20 + 1 = 21. Results without a case here, the -1 for no
    // document among them, give base + 3.
    switch (loaded) {
    case kLoadCannotOpen: return base;
    case kLoadNotPdf: return base + 1;
    case kLoadPassword: return base + 2;
    default: return base + 3;
    }
}

}  // namespace

int CompareEngine::Run(const CompareSource& oldFile, const CompareSource& newFile, const CompareOptions& options,
                       const Progress& progress, const std::atomic<bool>* cancel) {
    pages.clear();
    revisionStreams.clear();
    if (oldFile.path.isEmpty() || newFile.path.isEmpty())
        return kCompareNoPath;
    EngineDocument oldDocument;
    EngineDocument newDocument;
    if (const int loaded = OpenCompareDocument(oldFile, oldDocument); loaded != kLoadSuccess)
        return LoadStatus(loaded, kCompareOldCannotRead);
    if (const int loaded = OpenCompareDocument(newFile, newDocument); loaded != kLoadSuccess)
        return LoadStatus(loaded, kCompareNewCannotRead);
    const int oldCount = oldDocument->GetPageCount();
    const int newCount = newDocument->GetPageCount();
    // With 3 old pages and 5 new ones, indices 3 and 4 are compared with an empty old list.
    const int pageCount = std::max(oldCount, newCount);
    for (int p = 0; p < pageCount; ++p) {
        if (cancel && cancel->load()) {
            pages.clear();
            revisionStreams.clear();
            return kCompareCancelled;
        }
        std::vector<CompareChar> oldChars;
        std::vector<CompareChar> newChars;
        if (p < oldCount)
            oldChars = ExtractCompareChars(oldDocument.get(), p, options);
        if (p < newCount)
            newChars = ExtractCompareChars(newDocument.get(), p, options);
        RevisionStream revision;
        // Both vectors grow together, so entry p of each belongs to page p.
        pages.push_back(ComparePage(p, oldChars, newChars, options, revision));
        revisionStreams.push_back(std::move(revision));
        if (progress)
            progress(p + 1, pageCount);
    }
    return kCompareDone;
}
