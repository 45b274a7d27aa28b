// The kind-independent operations of page-object wrappers.
#include "implementation/page_object.h"

#include <cmath>

#include "implementation/matrix.h"
#include "core/objects/form_object.h"
#include "core/objects/text_object.h"

namespace {

// Red sits in the low byte, then green, then blue: 0x0000FF gives (1, 0, 0). Bits above the low 24
// are ignored.
PaintColor ColorOfColorRef(int colorRef) {
    return PaintColor::Rgb((colorRef & 0xFF) / 255.0f, ((colorRef >> 8) & 0xFF) / 255.0f,
                           ((colorRef >> 16) & 0xFF) / 255.0f);
}

}  // namespace

PageObjectImpl::PageObjectImpl(PageObject* object, std::unique_ptr<PageObject> owned,
                               std::vector<PageFormObject*> forms, const fz_matrix& toPage, int userData)
    : object_(object), owned_(std::move(owned)), forms_(std::move(forms)), toPage_(toPage), userData_(userData) {}

std::unique_ptr<PageObjectImpl> PageObjectImpl::Cached(PageObject* object) {
    return std::unique_ptr<PageObjectImpl>(new PageObjectImpl(object, nullptr, {}, fz_identity, 0));
}

PageObjectImpl* PageObjectImpl::Owning(std::unique_ptr<PageObject> object, int userData) {
    PageObject* raw = object.get();
    return new PageObjectImpl(raw, std::move(object), {}, fz_identity, userData);
}

PageObjectImpl* PageObjectImpl::Child(PageObject* object, std::vector<PageFormObject*> forms, const fz_matrix& toPage) {
    return new PageObjectImpl(object, nullptr, std::move(forms), toPage, 0);
}

// object_ stays set, so the wrapper keeps working after a list has taken the object. With owned_
// empty, Release then leaves the wrapper alone.
std::unique_ptr<PageObject> PageObjectImpl::TakeObject() { return std::move(owned_); }

void PageObjectImpl::Detach() {
    object_ = nullptr;
    owned_.reset();
    forms_.clear();
}

// Uses object_ unchecked, so callers must test it first. Under a rotating matrix the result is the
// upright box around the mapped corners.
fz_rect PageObjectImpl::PageBounds() const { return fz_transform_rect(object_->GetVisibleBounds(), toPage_); }

void PageObjectImpl::TransformInPage(const fz_matrix& m) {
    if (!object_)
        return;
    if (forms_.empty()) {
        object_->Transform(m);
        return;
    }
    // fz_concat applies its left matrix first: form space to page space, the requested change,
    // then back. In a form scaled by 2, a page move of 10 becomes a move of 5 in the form's space.
    object_->Transform(fz_concat(fz_concat(toPage_, m), fz_invert_matrix(toPage_)));
    UpdateForms();
}

void PageObjectImpl::UpdateForms() {
    // Runs from the innermost form outwards, because each outer form encloses the next one and
    // needs its box to be current.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        (*it)->CalcBoundingBox();
}

int PageObjectImpl::GetType() { return object_ ? object_->GetType() : 0; }

int PageObjectImpl::SetUserData(int data) {
    userData_ = data;
    return 1;
}

int PageObjectImpl::GetBounds(PageRect* out) {
    if (!object_ || !out)
        return 0;
    const fz_rect r = PageBounds();
    *out = PageRect{r.x0, r.y0, r.x1, r.y1};
    return 1;
}

IPDF_TextObject* PageObjectImpl::AsTextObject() {
    return GetType() == PageObject::kText ? static_cast<IPDF_TextObject*>(this) : nullptr;
}

IPDF_ImageObject* PageObjectImpl::AsImageObject() {
    return GetType() == PageObject::kImage ? static_cast<IPDF_ImageObject*>(this) : nullptr;
}

IPDF_PathObject* PageObjectImpl::AsPathObject() {
    return GetType() == PageObject::kPath ? static_cast<IPDF_PathObject*>(this) : nullptr;
}

IPDF_FormObject* PageObjectImpl::AsFormObject() {
    return GetType() == PageObject::kForm ? static_cast<IPDF_FormObject*>(this) : nullptr;
}

int PageObjectImpl::GetStrokeColor() {
    const ColorStateData* colors = object_ ? object_->ColorState() : nullptr;
    // -1 stands for no colour state or no object; it cannot be mistaken for a colour set here,
    // since the setters refuse negative values.
    return colors ? colors->strokeRGB : -1;
}

int PageObjectImpl::GetFillColor() {
    const ColorStateData* colors = object_ ? object_->ColorState() : nullptr;
    return colors ? colors->fillRGB : -1;
}

// The setters change the colour itself (DeviceRGB), so that what is drawn and what a
// regenerated content stream writes agree with the packed value.
int PageObjectImpl::SetStrokeColor(int colorRef) {
    if (!object_ || !object_->ColorState() || colorRef < 0)
        return 0;
    object_->States().colorState.MakePrivate().SetStrokeColor(ColorOfColorRef(colorRef));
    return 1;
}

int PageObjectImpl::SetFillColor(int colorRef) {
    if (!object_ || !object_->ColorState() || colorRef < 0)
        return 0;
    object_->States().colorState.MakePrivate().SetFillColor(ColorOfColorRef(colorRef));
    return 1;
}

void PageObjectImpl::Transform(const IPDF_Matrix* matrix) {
    if (matrix)
        TransformInPage(MatrixImpl::ValueOf(*matrix));
}

// Moves the object relative to where it is now, so repeated calls add up.
void PageObjectImpl::SetMatrix(float dx, float dy) { TransformInPage(fz_translate(dx, dy)); }

void PageObjectImpl::Rotate(float degrees) {
    if (!object_)
        return;
    const fz_rect b = PageBounds();
    const float cx = (b.x0 + b.x1) / 2;
    const float cy = (b.y0 + b.y1) / 2;
    const float r = degrees * 3.1415925f / 180;
    const float c = std::cos(r);
    const float s = std::sin(r);
    // Turns about the centre of the visible bounds: the offsets are chosen so that (cx, cy) maps
    // to itself. For 90 degrees and centre (10, 20) they are 30 and 10, giving x = -20 + 30 = 10
    // and y = 10 + 10 = 20.
    TransformInPage(fz_make_matrix(c, s, -s, c, cx - cx * c + cy * s, cy - cx * s - cy * c));
}

IPDF_PageObject* PageObjectImpl::Clone() {
    if (!object_)
        return nullptr;
    std::unique_ptr<PageObject> copy = object_->Clone();
    // A copy of a form's child is placed in page space, where a page would take it.
    if (!forms_.empty())
        copy->Transform(toPage_);
    return Owning(std::move(copy), userData_);
}

int PageObjectImpl::CopyStateFrom(IPDF_PageObject* other) {
    PageObjectImpl* source = other ? From(other) : nullptr;
    // CopyFrom comes last because it changes the object; it runs only when both wrappers still
    // have one. The forms' boxes are recomputed only if it succeeds.
    if (!object_ || !source || !source->object_ || !object_->CopyFrom(*source->object_))
        return 0;
    UpdateForms();
    return 1;
}

void PageObjectImpl::Release() {
    // Deletes only wrappers the caller owns. An owning wrapper destroys its copy along with
    // itself, while a child wrapper leaves the object to its form.
    if (owned_ || !forms_.empty())
        delete this;
}
