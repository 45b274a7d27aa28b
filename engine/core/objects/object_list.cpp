/*
 * Keeps page objects in a linked list and answers index questions from a cache built on demand.
 * The editing methods only mark the cache stale through Changed(); the next lookup by number or by
 * pointer makes BuildIndex walk the list once and refill the node vector and the pointer map
 * together. A run of edits therefore costs one rebuild, while alternating edits and lookups costs
 * a full walk each time.
 */
#include "core/objects/object_list.h"

#include <utility>

#include "core/mupdf_guard.h"
#include "core/objects/font.h"

using namespace pdsdk;

ContentObjects::ContentObjects(DocumentFonts* fonts, pdf_obj* holderDict, pdf_obj* resources)
    : fonts_(fonts), doc_(fonts ? fonts->Document() : nullptr), holderDict_(PdfRef::Keep(holderDict)),
      resources_(PdfRef::Keep(resources)) {}

ContentObjects::ContentObjects(const ContentObjects& other, SameHolder)
    : fonts_(other.fonts_), doc_(other.doc_), holderDict_(other.holderDict_), resources_(other.resources_) {}

ContentObjects::~ContentObjects() = default;

void ContentObjects::BuildIndex() const {
    if (indexValid_)
        return;
    byIndex_.clear();
    indexOf_.clear();
    byIndex_.reserve(objects_.size());
    // The cache stores mutable nodes because Find hands them out; the cast collects them from a
    // const method without altering the list.
    auto& list = const_cast<ObjectList&>(objects_);
    for (Node node = list.begin(); node != list.end(); ++node) {
        indexOf_.emplace(node->get(), static_cast<int>(byIndex_.size()));
        byIndex_.push_back(node);
    }
    indexValid_ = true;
}

const PageObject* ContentObjects::GetObjectByIndex(int index) const {
    if (index < 0 || index >= CountObjects())
        return nullptr;
    BuildIndex();
    return byIndex_[index]->get();
}

PageObject* ContentObjects::GetObjectByIndex(int index) {
    return const_cast<PageObject*>(std::as_const(*this).GetObjectByIndex(index));
}

int ContentObjects::GetIndex(const PageObject* object) const {
    BuildIndex();
    // The pointer serves only as a key and is not dereferenced, so an object of another list
    // simply yields -1.
    const auto it = indexOf_.find(object);
    return it == indexOf_.end() ? -1 : it->second;
}

ContentObjects::Node ContentObjects::Find(const PageObject* object) {
    const int index = GetIndex(object);
    return index < 0 ? objects_.end() : byIndex_[index];
}

ContentObjects::Node ContentObjects::Append(std::unique_ptr<PageObject> object) {
    return InsertBefore(objects_.end(), std::move(object));
}

ContentObjects::Node ContentObjects::InsertBefore(Node position, std::unique_ptr<PageObject> object) {
    Changed();
    return objects_.insert(position, std::move(object));
}

ContentObjects::Node ContentObjects::InsertAfter(Node position, std::unique_ptr<PageObject> object) {
    // Advancing end() is undefined, so inserting after end() appends instead.
    return InsertBefore(position == objects_.end() ? position : std::next(position), std::move(object));
}

std::unique_ptr<PageObject> ContentObjects::Take(Node node) {
    // Ownership must leave the element first, or erase would destroy the object.
    std::unique_ptr<PageObject> object = std::move(*node);
    objects_.erase(node);
    Changed();
    return object;
}

void ContentObjects::Remove(Node node) { Take(node); }

void ContentObjects::Move(Node node, Node position) {
    if (node == position)
        return;
    // Splicing relinks the element without touching the object, so node stays valid at its new
    // place.
    objects_.splice(position, objects_, node);
    Changed();
}

void ContentObjects::ClearObjects() {
    objects_.clear();
    Changed();
}

void ContentObjects::CopyObjectsFrom(const ContentObjects& other) {
    // The other list must not be this one, or the loop would keep reaching the clones it appends.
    for (const auto& object : other.objects_)
        objects_.push_back(object->Clone());
    Changed();
}
