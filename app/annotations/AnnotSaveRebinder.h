// AnnotSaveRebinder: saving under another name makes the engine read the document again
// from the new file, and every page and annotation dictionary is then a new object. Before
// the save it notes the dictionaries of the pages shown and of their annotations, in list
// order; after it, it pairs them with the new ones at the same places and lets the document's
// annotation undo steps follow them. An annotation that was on no page when the document was
// saved is not in the new file: the steps that name it do nothing after.
#pragma once

#include <map>
#include <vector>

#include "pdsdk_types.h"
#include "base/host/Listeners.h"

// Old dictionaries and the ones that took their places; null for one that has none. A
// complete map (the document read again) accounts for every object: one it does not name is
// gone. A partial map names only the objects that changed.
class AnnotRebindMap {
public:
    explicit AnnotRebindMap(bool complete) : complete_(complete) {}
    void Add(PDSDK_Object* before, PDSDK_Object* after) { map_[before] = after; }
    bool Empty() const { return map_.empty(); }
    // What took the place of before; null when it is gone.
    PDSDK_Object* Follow(PDSDK_Object* before) const;

private:
    bool complete_;
    std::map<PDSDK_Object*, PDSDK_Object*> map_;
};

// Lets every live annotation undo step of the document follow the map.
void FollowInUndoSteps(DocumentInterface* document, const AnnotRebindMap& map);

class AnnotSaveRebinder final : public DocumentFrameListener {
public:
    void OnViewActivated(DocumentInterface*) override {}
    void OnDocDeactivated(DocumentInterface*) override {}
    void OnDocumentClosing(DocumentInterface* document) override;
    void OnBeforeSave(DocumentInterface* document) override;
    void OnAfterSave(DocumentInterface* document) override;

private:
    struct PageNote {
        int index;
        PDSDK_Object* page;
        std::vector<PDSDK_Object*> annotations;
    };
    DocumentInterface* document_ = nullptr;
    std::vector<PageNote> notes_;
};
