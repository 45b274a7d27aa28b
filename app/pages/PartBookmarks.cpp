/*
 * Walks the source outline depth first and copies into the part each bookmark whose target page
 * was copied there. One map from source page to part page both decides what is kept and supplies
 * the new target.
 */
#include "pages/PartBookmarks.h"

#include <map>

#include "IPDF_Bookmark.h"
#include "IPDF_Document.h"
#include "base/engine/EngineHandle.h"

namespace {

struct Copier {
    IPDF_Document& source;
    IPDF_Document& part;
    IPDF_BookmarkTree& from;
    IPDF_BookmarkTree& to;
    // Each source page and its first copy in the part.
    std::map<int, int> partPage;

    // Copies the children of sourceParent under partParent after partAfter (first when
    // null); answers the last item placed there, to follow on from.
    IPDF_Bookmark* CopyChildren(IPDF_Bookmark* sourceParent, IPDF_Bookmark* partParent, IPDF_Bookmark* partAfter,
                                std::vector<EngineHandle<IPDF_Bookmark>>& kept) {
        EngineHandle<IPDF_Bookmark> item(from.GetFirstChild(sourceParent));
        while (item) {
            PDSDK_Destination destination{};
            // Preset so that a bookmark for which GetDest fills in nothing finds no entry in the
            // map and counts as leading elsewhere.
            destination.pageIndex = -1;
            item->GetDest(&destination, &source);
            const auto page = partPage.find(destination.pageIndex);
            if (page == partPage.end()) {
                // The children go under the same parent, after what is already placed, and the
                // returned item becomes the new predecessor. With X left out, A, X (B, C), D
                // becomes A, B, C, D.
                partAfter = CopyChildren(item.get(), partParent, partAfter, kept);
            } else {
                const char16_t* title = item->GetTitle();
                EngineHandle<IPDF_Bookmark> copy(to.InsertBookmarkW(title ? title : u"", partParent, partAfter));
                if (copy) {
                    destination.pageIndex = page->second;
                    copy->SetDest(&destination, &part);
                    copy->SetColor(item->GetColor());
                    copy->SetStyle(item->GetStyle());
                    CopyChildren(item.get(), copy.get(), nullptr, kept);
                    partAfter = copy.get();
                    // partAfter still points at this copy for the next insertion, so its handle is
                    // kept until the whole walk ends.
                    kept.push_back(std::move(copy));
                }
            }
            item.reset(from.GetNextSibling(item.get()));
        }
        return partAfter;
    }
};

}  // namespace

void CopyBookmarksInto(IPDF_Document& source, const std::vector<int>& pages, IPDF_Document& part) {
    EngineHandle<IPDF_BookmarkTree> from(source.CreateBookmarkTree());
    EngineHandle<IPDF_BookmarkTree> to(part.CreateBookmarkTree());
    if (!from || !to)
        return;
    Copier copier{source, part, *from, *to, {}};
    for (size_t k = 0; k < pages.size(); ++k)
        copier.partPage.emplace(pages[k], static_cast<int>(k));
    std::vector<EngineHandle<IPDF_Bookmark>> kept;
    copier.CopyChildren(nullptr, nullptr, nullptr, kept);
}
