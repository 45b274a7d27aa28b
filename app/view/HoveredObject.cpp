#include "view/HoveredObject.h"

#include <utility>

#include "base/host/AppHostCore.h"
#include "base/host/ObjectHandler.h"
#include "view/PdfView.h"

namespace {

// The object the pointer was on, rebuilt from what was kept of it.
class KeptObject final : public ViewObject {
public:
    KeptObject(const std::string& family, void* identity, PageItemInterface* item)
        : family_(family), identity_(identity), item_(item) {}
    const char* GetTypeName() override { return family_.c_str(); }
    void* GetEngineObject() override { return identity_; }
    PageItemInterface* GetPageItem() override { return item_; }

private:
    const std::string& family_;
    void* identity_;
    PageItemInterface* item_;
};

}  // namespace

void HoveredObject::MoveTo(ViewObject* object, int pageIndex) {
    void* identity = object ? object->GetEngineObject() : nullptr;
    const char* family = object ? object->GetTypeName() : "";
    if (identity == identity_ && pageIndex == pageIndex_ && family_ == family)
        return;
    Leave();
    if (!object || !identity)
        return;
    family_ = family;
    identity_ = identity;
    pageIndex_ = pageIndex;
    host_.DispatchMouseEnter(&view_, object);
}

void HoveredObject::Leave() {
    if (!identity_)
        return;
    // The page item is looked up again: the one of the entry may be gone. Without it the
    // object cannot be checked against its page, and nobody is told.
    PageViewItem* item = view_.PeekPageItem(pageIndex_);
    const std::string family = std::move(family_);
    void* identity = identity_;
    family_.clear();
    identity_ = nullptr;
    pageIndex_ = -1;
    if (!item)
        return;
    KeptObject kept(family, identity, item);
    host_.DispatchMouseLeave(&view_, &kept);
}
