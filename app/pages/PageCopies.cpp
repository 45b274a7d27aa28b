/*
 * Builds a new document in memory and has the source's page organizer copy the listed pages into
 * it. Success is judged by the page count of the result, so a partly filled copy is dropped and
 * the caller gets null.
 */
#include "pages/PageCopies.h"

#include "IPDF_Document.h"
#include "IPDF_PageOrganizer.h"
#include "pdsdk.h"

namespace {

// A new document starts with no page; its size does not matter.
constexpr float kScratchSize = 1.0f;

}  // namespace

EngineDocumentHandle CopyOfPages(IPDF_Document& source, const std::vector<int>& pages) {
    EngineDocumentHandle copy(PDSDK_NewDocument());
    if (!copy || !copy->CreateNew(kScratchSize, kScratchSize, 0))
        return nullptr;
    // An empty list needs no organizer and yields a document without pages, not null.
    if (!pages.empty()) {
        EngineHandle<IPDF_PageOrganizer> organizer(source.CreatePageOrganizer());
        if (!organizer)
            return nullptr;
        organizer->ExtractPages(pages.data(), static_cast<int>(pages.size()), copy.get());
    }
    // A list of 2, 2, 0 must give three pages, as repeats count too.
    return copy->GetPageCount() == static_cast<int>(pages.size()) ? std::move(copy) : nullptr;
}

EngineDocumentHandle CopyOfAllPages(IPDF_Document& source) {
    std::vector<int> pages;
    for (int page = 0; page < source.GetPageCount(); ++page)
        pages.push_back(page);
    return CopyOfPages(source, pages);
}
