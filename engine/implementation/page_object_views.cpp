// The text, path and form views of page-object wrappers.
#include <algorithm>

#include "core/objects/form_object.h"
#include "core/objects/path_object.h"
#include "core/objects/rect_util.h"
#include "core/objects/text_object.h"
#include "implementation/page_object.h"

CPDF_TextObject* CPDSDK_PageObject::Text() const { return object_ ? object_->AsText() : nullptr; }

CPDF_PathObject* CPDSDK_PageObject::PathObject() const { return object_ ? object_->AsPath() : nullptr; }

CPDF_FormObject* CPDSDK_PageObject::FormObject() const { return object_ ? object_->AsForm() : nullptr; }

int CPDSDK_PageObject::GetText(char16_t* buffer, int length) {
    const CPDF_TextObject* text = Text();
    if (!text)
        return 0;
    const std::u16string unicode = text->GetUnicodeText();
    if (buffer && length != -1)
        std::copy_n(unicode.begin(), std::clamp<size_t>(static_cast<size_t>(std::max(length, 0)), 0, unicode.size()),
                    buffer);
    return static_cast<int>(unicode.size());
}

void CPDSDK_PageObject::GetPosition(float* x, float* y) {
    const CPDF_TextObject* text = Text();
    if (!text)
        return;
    const fz_point origin = fz_transform_point(text->Origin(), toPage_);
    if (x)
        *x = origin.x;
    if (y)
        *y = origin.y;
}

int CPDSDK_PageObject::CountPoints() {
    const CPDF_PathObject* path = PathObject();
    return path ? static_cast<int>(path->Path().Points().size()) : 0;
}

int CPDSDK_PageObject::GetPoint(int index, int* kind, FloatPoint* point) {
    const CPDF_PathObject* path = PathObject();
    if (!path || index < 0 || index >= CountPoints())
        return 0;
    const CPDF_PathPoint& p = path->Path().Points()[static_cast<size_t>(index)];
    if (kind)
        *kind = p.flags;
    if (point)
        *point = FloatPoint{p.x, p.y};
    return 1;
}

int CPDSDK_PageObject::IsRect() {
    const CPDF_PathObject* path = PathObject();
    return path && path->Path().IsRect() ? 1 : 0;
}

CPDSDK_PageObject* CPDSDK_PageObject::ChildWrapper(CPDF_PageObject* child) {
    CPDF_FormObject* form = FormObject();
    std::vector<CPDF_FormObject*> forms = forms_;
    forms.push_back(form);
    return Child(child, std::move(forms), fz_concat(form->Matrix(), toPage_));
}

int CPDSDK_PageObject::CountObjects() {
    const CPDF_FormObject* form = FormObject();
    return form ? form->Form()->CountObjects() : 0;
}

IPDF_PageObject* CPDSDK_PageObject::GetObject(int index) {
    CPDF_FormObject* form = FormObject();
    CPDF_PageObject* child = form ? form->Form()->GetObjectByIndex(index) : nullptr;
    return child ? ChildWrapper(child) : nullptr;
}

int CPDSDK_PageObject::RemoveObject(IPDF_PageObject* child) {
    CPDF_FormObject* form = FormObject();
    CPDSDK_PageObject* wrapper = child ? From(child) : nullptr;
    if (!form || !wrapper || !wrapper->object_)
        return 0;
    CPDF_Form* list = form->Form();
    const CPDF_PageObjects::Node node = list->Find(wrapper->object_);
    if (node == list->end())
        return 0;
    list->Remove(node);
    wrapper->object_ = nullptr;
    form->CalcBoundingBox();
    UpdateForms();
    return 1;
}

IPDF_PageObject* CPDSDK_PageObject::GetObjectAtPoint(float x, float y) {
    CPDF_FormObject* form = FormObject();
    if (!form)
        return nullptr;
    const fz_matrix toPage = fz_concat(form->Matrix(), toPage_);
    for (const auto& child : *form->Form()) {
        if (pdsdk::ContainsPoint(fz_transform_rect(child->GetVisibleBounds(), toPage), x, y))
            return ChildWrapper(child.get());
    }
    return nullptr;
}
