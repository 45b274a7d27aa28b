#include "core/objects/object_list.h"

#include <utility>

#include "core/mupdf_guard.h"
#include "core/objects/font.h"

using namespace pdsdk;

CPDF_PageObjects::CPDF_PageObjects(CPDF_DocFonts* fonts, pdf_obj* holderDict, pdf_obj* resources)
    : fonts_(fonts), doc_(fonts ? fonts->Document() : nullptr), holderDict_(PdfRef::Keep(holderDict)),
      resources_(PdfRef::Keep(resources)) {}

CPDF_PageObjects::CPDF_PageObjects(const CPDF_PageObjects& other, SameHolder)
    : fonts_(other.fonts_), doc_(other.doc_), holderDict_(other.holderDict_), resources_(other.resources_) {}

CPDF_PageObjects::~CPDF_PageObjects() = default;

void CPDF_PageObjects::BuildIndex() const {
    if (indexValid_)
        return;
    byIndex_.clear();
    indexOf_.clear();
    byIndex_.reserve(objects_.size());
    auto& list = const_cast<ObjectList&>(objects_);
    for (Node node = list.begin(); node != list.end(); ++node) {
        indexOf_.emplace(node->get(), static_cast<int>(byIndex_.size()));
        byIndex_.push_back(node);
    }
    indexValid_ = true;
}

const CPDF_PageObject* CPDF_PageObjects::GetObjectByIndex(int index) const {
    if (index < 0 || index >= CountObjects())
        return nullptr;
    BuildIndex();
    return byIndex_[index]->get();
}

CPDF_PageObject* CPDF_PageObjects::GetObjectByIndex(int index) {
    return const_cast<CPDF_PageObject*>(std::as_const(*this).GetObjectByIndex(index));
}

int CPDF_PageObjects::GetIndex(const CPDF_PageObject* object) const {
    BuildIndex();
    const auto it = indexOf_.find(object);
    return it == indexOf_.end() ? -1 : it->second;
}

CPDF_PageObjects::Node CPDF_PageObjects::Find(const CPDF_PageObject* object) {
    const int index = GetIndex(object);
    return index < 0 ? objects_.end() : byIndex_[index];
}

CPDF_PageObjects::Node CPDF_PageObjects::Append(std::unique_ptr<CPDF_PageObject> object) {
    return InsertBefore(objects_.end(), std::move(object));
}

CPDF_PageObjects::Node CPDF_PageObjects::InsertBefore(Node position, std::unique_ptr<CPDF_PageObject> object) {
    Changed();
    return objects_.insert(position, std::move(object));
}

CPDF_PageObjects::Node CPDF_PageObjects::InsertAfter(Node position, std::unique_ptr<CPDF_PageObject> object) {
    return InsertBefore(position == objects_.end() ? position : std::next(position), std::move(object));
}

std::unique_ptr<CPDF_PageObject> CPDF_PageObjects::Take(Node node) {
    std::unique_ptr<CPDF_PageObject> object = std::move(*node);
    objects_.erase(node);
    Changed();
    return object;
}

void CPDF_PageObjects::Remove(Node node) { Take(node); }

void CPDF_PageObjects::Move(Node node, Node position) {
    if (node == position)
        return;
    objects_.splice(position, objects_, node);
    Changed();
}

void CPDF_PageObjects::ClearObjects() {
    objects_.clear();
    Changed();
}

void CPDF_PageObjects::CopyObjectsFrom(const CPDF_PageObjects& other) {
    for (const auto& object : other.objects_)
        objects_.push_back(object->Clone());
    Changed();
}
