// The page's object list: parsing, wrappers, hit testing, insertion, removal and z-order.
#include <cstring>

#include "sdk/document.h"
#include "core/mupdf_guard.h"
#include "core/objects/form_object.h"
#include "core/objects/rect_util.h"
#include "sdk/page.h"
#include "sdk/page_object.h"

using namespace pdsdk;

namespace {

// A null on either side makes the strings unequal, even null against null.
bool EqualsIgnoringCase(const char* a, const char* b) {
    return a && b && std::strlen(a) == std::strlen(b) && fz_strcasecmp(a, b) == 0;
}

// A form placed by the signer's fill-and-sign operation: "ADBE_FillSign" (a dictionary or
// a stream) with "Type" FillSignData and "Subtype" page.
bool IsFillSignForm(const CPDF_FormObject& form) {
    fz_context* ctx = Ctx();
    bool found = false;
    // found is only set inside the guarded call, so an error raised by a lookup leaves it false
    // and the form counts as no match.
    TryMu(ctx, [&] {
        pdf_obj* data = pdf_dict_gets(ctx, form.Form()->Stream(), "ADBE_FillSign");
        if (!pdf_is_dict(ctx, data))
            return;
        found = EqualsIgnoringCase(pdf_dict_get_name(ctx, data, PDF_NAME(Type)), "FillSignData") &&
                EqualsIgnoringCase(pdf_dict_get_name(ctx, data, PDF_NAME(Subtype)), "page");
    });
    return found;
}

}  // namespace

// Keeps one wrapper per object in wrappers_: the first request fills the map entry and later ones
// return the same pointer, until RetireWrapper or ResetObjects takes the entry out.
CPDSDK_PageObject* CPDSDK_PageImpl::WrapperOf(CPDF_PageObject* object) {
    // Tested before operator[], which would otherwise add an entry for null when an index or a hit
    // test finds nothing.
    if (!object)
        return nullptr;
    std::unique_ptr<CPDSDK_PageObject>& wrapper = wrappers_[object];
    if (!wrapper)
        wrapper = CPDSDK_PageObject::Cached(object);
    return wrapper.get();
}

void CPDSDK_PageImpl::RetireWrapper(const CPDF_PageObject* object) {
    const auto it = wrappers_.find(object);
    if (it == wrappers_.end())
        return;
    it->second->Detach();
    // The detached wrapper moves to retired_ instead of being destroyed, so a pointer a caller
    // still holds does not dangle.
    retired_.push_back(std::move(it->second));
    wrappers_.erase(it);
}

// Replaces the object model. Wrappers are detached first because the assignment to model_ destroys
// the old model they refer to.
void CPDSDK_PageImpl::ResetObjects() {
    for (auto& [object, wrapper] : wrappers_) {
        wrapper->Detach();
        retired_.push_back(std::move(wrapper));
    }
    wrappers_.clear();
    model_ = std::make_unique<CPDF_Page>(&document_->ModelFonts(), pageDict_);
}

void CPDSDK_PageImpl::ParseContent() { model_->ParseContent(); }

int CPDSDK_PageImpl::IsParsed() { return model_->IsParsed() ? 1 : 0; }

// Retired wrappers count too, so this stays true after a wrapped object has been removed.
bool CPDSDK_PageImpl::HasObjectsInUse() const { return !wrappers_.empty() || !retired_.empty() || objectsErased_; }

int CPDSDK_PageImpl::NeedsBackgroundAlpha() { return model_->NeedsBackgroundAlpha() ? 1 : 0; }

int CPDSDK_PageImpl::CountObjects() { return model_->CountObjects(); }

IPDF_PageObject* CPDSDK_PageImpl::GetObject(int index) { return WrapperOf(model_->GetObjectByIndex(index)); }

IPDF_PageObject* CPDSDK_PageImpl::GetObjectAtPoint(FloatPoint point) {
    CPDF_PageObject* hit = nullptr;
    // The loop runs on after a hit, so the last match in the list wins: with hits at 2 and 5 it
    // returns object 5, the one drawn on top.
    for (const auto& object : *model_)
        if (ContainsPoint(object->GetRect(), point.x, point.y))
            hit = object.get();
    return WrapperOf(hit);
}

int CPDSDK_PageImpl::GetObjectIndex(IPDF_PageObject* object) {
    const CPDSDK_PageObject* wrapper = object ? CPDSDK_PageObject::From(object) : nullptr;
    return wrapper && !wrapper->IsChild() ? model_->GetIndex(wrapper->Object()) : -1;
}

int CPDSDK_PageImpl::InsertObject(int position, IPDF_PageObject* object) {
    CPDSDK_PageObject* wrapper = object ? CPDSDK_PageObject::From(object) : nullptr;
    if (!wrapper || !wrapper->Object() || wrapper->IsChild())
        return 0;
    // A position outside the list means append: with 3 objects, both -1 and 3 give end(), while 1
    // gives the second object.
    const int count = model_->CountObjects();
    const CPDF_PageObjects::Node before =
        position >= 0 && position < count ? model_->Find(model_->GetObjectByIndex(position)) : model_->end();
    if (wrapper->OwnsObject()) {
        // The page takes the object and the wrapper, which becomes the object's cached one.
        CPDF_PageObject* raw = wrapper->Object();
        // raw is read beforehand because TakeObject gives the object up, and the map still needs
        // it as key.
        model_->InsertBefore(before, wrapper->TakeObject());
        wrappers_[raw].reset(wrapper);
        return 1;
    }
    // An object already on this page moves to the position; one of another list stays there.
    const CPDF_PageObjects::Node node = model_->Find(wrapper->Object());
    if (node == model_->end())
        return 0;
    // The position counts the object itself: in A, B, C, inserting A at 2 puts it before C, giving
    // B, A, C.
    model_->Move(node, before);
    return 1;
}

int CPDSDK_PageImpl::RemoveObject(IPDF_PageObject* object) {
    CPDSDK_PageObject* wrapper = object ? CPDSDK_PageObject::From(object) : nullptr;
    if (!wrapper || wrapper->IsChild())
        return 0;
    CPDF_PageObject* target = wrapper->Object();
    // Looked up before anything changes, so a failed removal leaves the wrapper attached.
    const CPDF_PageObjects::Node node = model_->Find(target);
    if (node == model_->end())
        return 0;
    RetireWrapper(target);
    // RetireWrapper only reaches the wrapper in the map; this also detaches the one passed in,
    // should it be another.
    wrapper->Detach();
    model_->Remove(node);
    return 1;
}

int CPDSDK_PageImpl::SendToBack(IPDF_PageObject* object) {
    const CPDSDK_PageObject* wrapper = object ? CPDSDK_PageObject::From(object) : nullptr;
    const CPDF_PageObjects::Node node = wrapper ? model_->Find(wrapper->Object()) : model_->end();
    if (node == model_->end())
        return 0;
    model_->Move(node, model_->begin());
    return 1;
}

int CPDSDK_PageImpl::BringToFront(IPDF_PageObject* object) {
    const CPDSDK_PageObject* wrapper = object ? CPDSDK_PageObject::From(object) : nullptr;
    const CPDF_PageObjects::Node node = wrapper ? model_->Find(wrapper->Object()) : model_->end();
    if (node == model_->end())
        return 0;
    model_->Move(node, model_->end());
    return 1;
}

// targetIndex is an absolute index, not a distance; asking for the object's current index answers
// 0.
int CPDSDK_PageImpl::MoveObjectBy(IPDF_PageObject* object, int targetIndex) {
    const CPDSDK_PageObject* wrapper = object ? CPDSDK_PageObject::From(object) : nullptr;
    const int current = wrapper ? model_->GetIndex(wrapper->Object()) : -1;
    if (current < 0 || targetIndex < 0 || targetIndex >= model_->CountObjects() || targetIndex == current)
        return 0;
    const CPDF_PageObjects::Node node = model_->Find(wrapper->Object());
    // Taking the object out shifts those after it down by one, hence the two cases. In A, B, C, D,
    // moving A to 2 inserts before D (B, C, A, D); moving D to 1 inserts before B (A, D, B, C).
    CPDF_PageObjects::Node target = model_->Find(model_->GetObjectByIndex(targetIndex));
    // Moving up: after the object at the target index; moving down: before it.
    model_->Move(node, current < targetIndex ? std::next(target) : target);
    return 1;
}

IPDF_PageObject* CPDSDK_PageImpl::GetFillSignObject(float x, float y) {
    ParseContent();
    // Walks from the top down and returns at the first match, so the uppermost fill-and-sign form
    // wins. The decrement comes first because end() cannot be dereferenced.
    for (auto it = model_->end(); it != model_->begin();) {
        --it;
        const CPDF_FormObject* form = (*it)->AsForm();
        if (form && ContainsPoint(form->GetRect(), x, y) && IsFillSignForm(*form))
            return WrapperOf(it->get());
    }
    return nullptr;
}
