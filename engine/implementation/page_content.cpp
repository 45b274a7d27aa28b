// The page's object list: parsing, wrappers, hit testing, insertion, removal and z-order.
#include <cstring>

#include "implementation/document.h"
#include "core/mupdf_guard.h"
#include "core/objects/form_object.h"
#include "core/objects/rect_util.h"
#include "implementation/page.h"
#include "implementation/page_object.h"

using namespace pdsdk;

namespace {

// A null on either side gives false, even when both are null; the test has to come first because
// strlen cannot take a null.
bool EqualsIgnoringCase(const char* a, const char* b) {
    return a && b && std::strlen(a) == std::strlen(b) && fz_strcasecmp(a, b) == 0;
}

// A form placed by the signer's fill-and-sign operation: "ADBE_FillSign" (a dictionary or
// a stream) with "Type" FillSignData and "Subtype" page.
bool IsFillSignForm(const PageFormObject& form) {
    fz_context* ctx = Ctx();
    // Declared outside the lambda so that leaving it early, for a missing or unsuitable entry,
    // keeps the answer false.
    bool found = false;
    TryMu(ctx, [&] {
        pdf_obj* data = pdf_dict_gets(ctx, form.Form()->Stream(), "ADBE_FillSign");
        // MuPDF counts a stream as a dictionary too, so this one test accepts both kinds of entry.
        if (!pdf_is_dict(ctx, data))
            return;
        found = EqualsIgnoringCase(pdf_dict_get_name(ctx, data, PDF_NAME(Type)), "FillSignData") &&
                EqualsIgnoringCase(pdf_dict_get_name(ctx, data, PDF_NAME(Subtype)), "page");
    });
    return found;
}

}  // namespace

// The first request leaves an empty slot in wrappers_ and fills it; later requests for the same
// object return the same pointer. The page keeps ownership of the wrapper, so callers must not
// delete it.
PageObjectImpl* PageImpl::WrapperOf(PageObject* object) {
    if (!object)
        return nullptr;
    std::unique_ptr<PageObjectImpl>& wrapper = wrappers_[object];
    if (!wrapper)
        wrapper = PageObjectImpl::Cached(object);
    return wrapper.get();
}

// The map is keyed by address, so the entry must go before the object is freed: a later object at
// the same address would otherwise be given this wrapper. An object that was never handed out has
// no entry, and nothing happens.
void PageImpl::RetireWrapper(const PageObject* object) {
    const auto it = wrappers_.find(object);
    if (it == wrappers_.end())
        return;
    it->second->Detach();
    retired_.push_back(std::move(it->second));
    wrappers_.erase(it);
}

void PageImpl::ResetObjects() {
    // Wrappers are detached while the old list still exists, because replacing model_ below frees
    // the objects they point to.
    for (auto& [object, wrapper] : wrappers_) {
        wrapper->Detach();
        retired_.push_back(std::move(wrapper));
    }
    wrappers_.clear();
    model_ = std::make_unique<PageContentObjects>(&document_->ModelFonts(), pageDict_);
}

void PageImpl::ParseContent() { model_->ParseContent(); }

int PageImpl::IsParsed() { return model_->IsParsed() ? 1 : 0; }

// A wrapper passes from wrappers_ to retired_ when its object leaves, so the page still counts as
// in use after a handed-out object was removed.
bool PageImpl::HasObjectsInUse() const { return !wrappers_.empty() || !retired_.empty() || objectsErased_; }

int PageImpl::NeedsBackgroundAlpha() { return ParsedModel().NeedsBackgroundAlpha() ? 1 : 0; }

int PageImpl::CountObjects() { return ParsedModel().CountObjects(); }

IPDF_PageObject* PageImpl::GetObject(int index) { return WrapperOf(ParsedModel().GetObjectByIndex(index)); }

// The loop does not stop at the first hit: later objects are drawn over earlier ones, so the last
// match is the topmost. If objects 0 and 2 both contain the point, object 2 is returned. The test
// uses the bounding rectangle, not the painted shape.
IPDF_PageObject* PageImpl::GetObjectAtPoint(FloatPoint point) {
    PageObject* hit = nullptr;
    for (const auto& object : ParsedModel())
        if (ContainsPoint(object->GetRect(), point.x, point.y))
            hit = object.get();
    return WrapperOf(hit);
}

// A null or child wrapper gives -1 without parsing the page.
int PageImpl::GetObjectIndex(IPDF_PageObject* object) {
    const PageObjectImpl* wrapper = object ? PageObjectImpl::From(object) : nullptr;
    return wrapper && !wrapper->IsChild() ? ParsedModel().GetIndex(wrapper->Object()) : -1;
}

// Takes in a new object or moves one already listed. A position outside the list means the end:
// with three objects, both 3 and -1 append.
int PageImpl::InsertObject(int position, IPDF_PageObject* object) {
    PageObjectImpl* wrapper = object ? PageObjectImpl::From(object) : nullptr;
    if (!wrapper || !wrapper->Object() || wrapper->IsChild())
        return 0;
    PageContentObjects& model = ParsedModel();
    const int count = model.CountObjects();
    // The position is resolved before anything moves, so it counts the moving object itself. In A
    // B C, moving A to position 2 puts it before C and gives B A C, where A has index 1.
    const ContentObjects::Node before =
        position >= 0 && position < count ? model.Find(model.GetObjectByIndex(position)) : model.end();
    if (wrapper->OwnsObject()) {
        // The page takes the object and the wrapper, which becomes the object's cached one.
        PageObject* raw = wrapper->Object();
        // The address was read first because ownership now passes to the list, while the wrapper
        // map still needs it as a key.
        model.InsertBefore(before, wrapper->TakeObject());
        wrappers_[raw].reset(wrapper);
        return 1;
    }
    // An object already on this page moves to the position; one of another list stays there.
    const ContentObjects::Node node = model.Find(wrapper->Object());
    if (node == model.end())
        return 0;
    model.Move(node, before);
    return 1;
}

int PageImpl::RemoveObject(IPDF_PageObject* object) {
    PageObjectImpl* wrapper = object ? PageObjectImpl::From(object) : nullptr;
    if (!wrapper || wrapper->IsChild())
        return 0;
    PageContentObjects& model = ParsedModel();
    PageObject* target = wrapper->Object();
    const ContentObjects::Node node = model.Find(target);
    if (node == model.end())
        return 0;
    RetireWrapper(target);
    // The wrapper passed in need not be the cached one, so it is detached as well. If it is the
    // cached one, retired_ keeps it alive here.
    wrapper->Detach();
    // The object is freed last, when neither wrapper refers to it any more.
    model.Remove(node);
    return 1;
}

int PageImpl::SendToBack(IPDF_PageObject* object) {
    const PageObjectImpl* wrapper = object ? PageObjectImpl::From(object) : nullptr;
    PageContentObjects& model = ParsedModel();
    const ContentObjects::Node node = wrapper ? model.Find(wrapper->Object()) : model.end();
    if (node == model.end())
        return 0;
    // The front of the list is drawn first, hence beneath everything else.
    model.Move(node, model.begin());
    return 1;
}

int PageImpl::BringToFront(IPDF_PageObject* object) {
    const PageObjectImpl* wrapper = object ? PageObjectImpl::From(object) : nullptr;
    PageContentObjects& model = ParsedModel();
    const ContentObjects::Node node = wrapper ? model.Find(wrapper->Object()) : model.end();
    if (node == model.end())
        return 0;
    model.Move(node, model.end());
    return 1;
}

// targetIndex is the final index, not a distance. In A B C D, moving A to 2 places it before D and
// gives B C A D; moving D to 1 places it before B and gives A D B C. The object's own index
// returns 0, since nothing would move.
int PageImpl::MoveObjectBy(IPDF_PageObject* object, int targetIndex) {
    const PageObjectImpl* wrapper = object ? PageObjectImpl::From(object) : nullptr;
    PageContentObjects& model = ParsedModel();
    const int current = wrapper ? model.GetIndex(wrapper->Object()) : -1;
    if (current < 0 || targetIndex < 0 || targetIndex >= model.CountObjects() || targetIndex == current)
        return 0;
    const ContentObjects::Node node = model.Find(wrapper->Object());
    ContentObjects::Node target = model.Find(model.GetObjectByIndex(targetIndex));
    // Moving up: after the object at the target index; moving down: before it.
    model.Move(node, current < targetIndex ? std::next(target) : target);
    return 1;
}

// Searches from the topmost object down and stops at the first match. The dictionary lookup comes
// last in the condition, so it runs only for forms under the point.
IPDF_PageObject* PageImpl::GetFillSignObject(float x, float y) {
    ParseContent();
    for (auto it = model_->end(); it != model_->begin();) {
        // Stepping back comes before the access because end() refers to no object; an empty list
        // never enters the loop.
        --it;
        const PageFormObject* form = (*it)->AsForm();
        if (form && ContainsPoint(form->GetRect(), x, y) && IsFillSignForm(*form))
            return WrapperOf(it->get());
    }
    return nullptr;
}
