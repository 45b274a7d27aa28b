// The text, path and form views of page-object wrappers.
#include <algorithm>

#include "core/objects/form_object.h"
#include "core/objects/path_object.h"
#include "core/objects/rect_util.h"
#include "core/objects/text_object.h"
#include "implementation/page_object.h"

// This view, like the two below, also gives null once the wrapper has lost its object, so callers
// need just one null check for both cases.
PageTextObject* PageObjectImpl::Text() const { return object_ ? object_->AsText() : nullptr; }

PagePathObject* PageObjectImpl::PathObject() const { return object_ ? object_->AsPath() : nullptr; }

PageFormObject* PageObjectImpl::FormObject() const { return object_ ? object_->AsForm() : nullptr; }

// Returns the full length in UTF-16 units whatever was copied, and writes no terminator. A null
// buffer or a length of -1 asks for the length alone.
int PageObjectImpl::GetText(char16_t* buffer, int length) {
    const PageTextObject* text = Text();
    if (!text)
        return 0;
    const std::u16string unicode = text->GetUnicodeText();
    // A negative length counts as 0 and a long one stops at the text's end. For a text of 5 units,
    // a length of 3 copies 3 and still returns 5, and a length of 9 copies 5.
    if (buffer && length != -1)
        std::copy_n(unicode.begin(), std::clamp<size_t>(static_cast<size_t>(std::max(length, 0)), 0, unicode.size()),
                    buffer);
    return static_cast<int>(unicode.size());
}

void PageObjectImpl::GetPosition(float* x, float* y) {
    const PageTextObject* text = Text();
    if (!text)
        return;
    // The origin is kept in the space of the object's own holder; toPage_ carries it through the
    // enclosing forms to the page.
    const fz_point origin = fz_transform_point(text->Origin(), toPage_);
    if (x)
        *x = origin.x;
    if (y)
        *y = origin.y;
}

int PageObjectImpl::CountPoints() {
    const PagePathObject* path = PathObject();
    return path ? static_cast<int>(path->Path().Points().size()) : 0;
}

int PageObjectImpl::GetPoint(int index, int* kind, FloatPoint* point) {
    const PagePathObject* path = PathObject();
    if (!path || index < 0 || index >= CountPoints())
        return 0;
    const PathDataPoint& p = path->Path().Points()[static_cast<size_t>(index)];
    if (kind)
        *kind = p.flags;
    if (point)
        *point = FloatPoint{p.x, p.y};
    return 1;
}

int PageObjectImpl::IsRect() {
    const PagePathObject* path = PathObject();
    return path && path->Path().IsRect() ? 1 : 0;
}

// Only for a wrapper whose object is a form, since the form is used unchecked; both callers test
// it first. The child gets this wrapper's chain of forms with this form added last, and a matrix
// that applies the form's own matrix before toPage_.
PageObjectImpl* PageObjectImpl::ChildWrapper(PageObject* child) {
    PageFormObject* form = FormObject();
    std::vector<PageFormObject*> forms = forms_;
    forms.push_back(form);
    return Child(child, std::move(forms), fz_concat(form->Matrix(), toPage_));
}

int PageObjectImpl::CountObjects() {
    const PageFormObject* form = FormObject();
    return form ? form->Form()->CountObjects() : 0;
}

IPDF_PageObject* PageObjectImpl::GetObject(int index) {
    PageFormObject* form = FormObject();
    PageObject* child = form ? form->Form()->GetObjectByIndex(index) : nullptr;
    return child ? ChildWrapper(child) : nullptr;
}

int PageObjectImpl::RemoveObject(IPDF_PageObject* child) {
    PageFormObject* form = FormObject();
    PageObjectImpl* wrapper = child ? From(child) : nullptr;
    if (!form || !wrapper || !wrapper->object_)
        return 0;
    FormContentObjects* list = form->Form();
    // The search covers this form's direct objects, so a child of a nested form or of the page is
    // not found and gives 0.
    const ContentObjects::Node node = list->Find(wrapper->object_);
    if (node == list->end())
        return 0;
    list->Remove(node);
    // The caller may still hold the wrapper: without an object its views give null and a second
    // removal returns 0.
    wrapper->object_ = nullptr;
    form->CalcBoundingBox();
    UpdateForms();
    return 1;
}

// Takes a point in page space and returns the first object in list order whose visible bounds hold
// it. A nested form is returned itself, not searched.
IPDF_PageObject* PageObjectImpl::GetObjectAtPoint(float x, float y) {
    PageFormObject* form = FormObject();
    if (!form)
        return nullptr;
    const fz_matrix toPage = fz_concat(form->Matrix(), toPage_);
    for (const auto& child : *form->Form()) {
        if (pdsdk::ContainsPoint(fz_transform_rect(child->GetVisibleBounds(), toPage), x, y))
            return ChildWrapper(child.get());
    }
    return nullptr;
}
