/*
 * Carries annotation undo steps across a save by pairing old and new dictionaries by position:
 * page index, then place in the page's list. OnBeforeSave fills notes_, and OnAfterSave compares
 * each noted page dictionary with the current one, builds a map from the pages that differ and
 * sends it to the document's live steps. document_ ties the two calls together, and closing that
 * document between them discards the notes.
 */
#include "annotations/AnnotSaveRebinder.h"

#include "IPDF_Annot.h"
#include "IPDF_Page.h"
#include "base/host/DocumentInterface.h"
#include "view/PageViewItem.h"
#include "annotations/AnnotUndo.h"

namespace {

// Null when the page object is no PageViewItem or holds no page, so such pages are left out of the
// notes.
IPDF_Page* BoundPage(DocumentInterface* document, int index) {
    auto* item = dynamic_cast<PageViewItem*>(document->GetPageObject(index));
    return item && item->HasPage() ? item->GetPage() : nullptr;
}

}  // namespace

PDSDK_Object* AnnotRebindMap::Follow(PDSDK_Object* before) const {
    const auto found = map_.find(before);
    // A stored null means the object is gone, so it is returned as found and not taken for a
    // missing entry.
    if (found != map_.end())
        return found->second;
    return complete_ ? nullptr : before;
}

void FollowInUndoSteps(DocumentInterface* document, const AnnotRebindMap& map) {
    if (!document || map.Empty())
        return;
    // A step may be dropped while others follow: the list is a copy.
    for (UndoAction* step : document->GetLiveUndoSteps()) {
        if (auto* annotStep = dynamic_cast<AnnotUndoStep*>(step))
            annotStep->FollowRebind(map);
    }
}

void AnnotSaveRebinder::OnDocumentClosing(DocumentInterface* document) {
    if (document == document_) {
        document_ = nullptr;
        notes_.clear();
    }
}

void AnnotSaveRebinder::OnBeforeSave(DocumentInterface* document) {
    document_ = document;
    notes_.clear();
    for (int i = 0; document && i < document->GetPageCount(); ++i) {
        IPDF_Page* page = BoundPage(document, i);
        IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
        if (!list)
            continue;
        PageNote note{i, page->GetPageDict(), {}};
        for (int k = 0; k < list->GetCount(); ++k)
            note.annotations.push_back(list->GetAnnot(k) ? list->GetAnnot(k)->GetDict() : nullptr);
        notes_.push_back(std::move(note));
    }
}

void AnnotSaveRebinder::OnAfterSave(DocumentInterface* document) {
    if (document != document_)
        return;
    AnnotRebindMap map(true);
    bool reread = false;
    for (const PageNote& note : notes_) {
        IPDF_Page* page = BoundPage(document, note.index);
        IPDF_AnnotList* list = page ? page->GetAnnotList() : nullptr;
        if (!page || page->GetPageDict() == note.page)
            continue;
        reread = true;
        map.Add(note.page, page->GetPageDict());
        // Places identify annotations only while the count is unchanged: with 3 noted and 2 now,
        // all three are mapped to null.
        const bool same = list && list->GetCount() == static_cast<int>(note.annotations.size());
        for (size_t k = 0; k < note.annotations.size(); ++k) {
            IPDF_Annot* now = same ? list->GetAnnot(static_cast<int>(k)) : nullptr;
            map.Add(note.annotations[k], now ? now->GetDict() : nullptr);
        }
    }
    notes_.clear();
    document_ = nullptr;
    if (reread)
        FollowInUndoSteps(document, map);
}
