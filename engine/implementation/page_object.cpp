// The kind-independent operations of page-object wrappers.
#include "implementation/page_object.h"

#include <cmath>

#include "implementation/matrix.h"
#include "core/objects/form_object.h"
#include "core/objects/text_object.h"

namespace {

CPDF_Color ColorOfColorRef(int colorRef) {
    return CPDF_Color::Rgb((colorRef & 0xFF) / 255.0f, ((colorRef >> 8) & 0xFF) / 255.0f,
                           ((colorRef >> 16) & 0xFF) / 255.0f);
}

}  // namespace

CPDSDK_PageObject::CPDSDK_PageObject(CPDF_PageObject* object, std::unique_ptr<CPDF_PageObject> owned,
                                     std::vector<CPDF_FormObject*> forms, const fz_matrix& toPage, int userData)
    : object_(object), owned_(std::move(owned)), forms_(std::move(forms)), toPage_(toPage), userData_(userData) {}

std::unique_ptr<CPDSDK_PageObject> CPDSDK_PageObject::Cached(CPDF_PageObject* object) {
    return std::unique_ptr<CPDSDK_PageObject>(new CPDSDK_PageObject(object, nullptr, {}, fz_identity, 0));
}

CPDSDK_PageObject* CPDSDK_PageObject::Owning(std::unique_ptr<CPDF_PageObject> object, int userData) {
    CPDF_PageObject* raw = object.get();
    return new CPDSDK_PageObject(raw, std::move(object), {}, fz_identity, userData);
}

CPDSDK_PageObject* CPDSDK_PageObject::Child(CPDF_PageObject* object, std::vector<CPDF_FormObject*> forms,
                                            const fz_matrix& toPage) {
    return new CPDSDK_PageObject(object, nullptr, std::move(forms), toPage, 0);
}

std::unique_ptr<CPDF_PageObject> CPDSDK_PageObject::TakeObject() { return std::move(owned_); }

void CPDSDK_PageObject::Detach() {
    object_ = nullptr;
    owned_.reset();
    forms_.clear();
}

fz_rect CPDSDK_PageObject::PageBounds() const { return fz_transform_rect(object_->GetVisibleBounds(), toPage_); }

void CPDSDK_PageObject::TransformInPage(const fz_matrix& m) {
    if (!object_)
        return;
    if (forms_.empty()) {
        object_->Transform(m);
        return;
    }
    object_->Transform(fz_concat(fz_concat(toPage_, m), fz_invert_matrix(toPage_)));
    UpdateForms();
}

void CPDSDK_PageObject::UpdateForms() {
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        (*it)->CalcBoundingBox();
}

int CPDSDK_PageObject::GetType() { return object_ ? object_->GetType() : 0; }

int CPDSDK_PageObject::SetUserData(int data) {
    userData_ = data;
    return 1;
}

int CPDSDK_PageObject::GetBounds(PageRect* out) {
    if (!object_ || !out)
        return 0;
    const fz_rect r = PageBounds();
    *out = PageRect{r.x0, r.y0, r.x1, r.y1};
    return 1;
}

IPDF_TextObject* CPDSDK_PageObject::AsTextObject() {
    return GetType() == CPDF_PageObject::kText ? static_cast<IPDF_TextObject*>(this) : nullptr;
}

IPDF_ImageObject* CPDSDK_PageObject::AsImageObject() {
    return GetType() == CPDF_PageObject::kImage ? static_cast<IPDF_ImageObject*>(this) : nullptr;
}

IPDF_PathObject* CPDSDK_PageObject::AsPathObject() {
    return GetType() == CPDF_PageObject::kPath ? static_cast<IPDF_PathObject*>(this) : nullptr;
}

IPDF_FormObject* CPDSDK_PageObject::AsFormObject() {
    return GetType() == CPDF_PageObject::kForm ? static_cast<IPDF_FormObject*>(this) : nullptr;
}

int CPDSDK_PageObject::GetStrokeColor() {
    const CPDF_ColorStateData* colors = object_ ? object_->ColorState() : nullptr;
    return colors ? colors->strokeRGB : -1;
}

int CPDSDK_PageObject::GetFillColor() {
    const CPDF_ColorStateData* colors = object_ ? object_->ColorState() : nullptr;
    return colors ? colors->fillRGB : -1;
}

// The setters change the colour itself (DeviceRGB), so that what is drawn and what a
// regenerated content stream writes agree with the packed value.
int CPDSDK_PageObject::SetStrokeColor(int colorRef) {
    if (!object_ || !object_->ColorState() || colorRef < 0)
        return 0;
    object_->States().colorState.MakePrivate().SetStrokeColor(ColorOfColorRef(colorRef));
    return 1;
}

int CPDSDK_PageObject::SetFillColor(int colorRef) {
    if (!object_ || !object_->ColorState() || colorRef < 0)
        return 0;
    object_->States().colorState.MakePrivate().SetFillColor(ColorOfColorRef(colorRef));
    return 1;
}

void CPDSDK_PageObject::Transform(const IPDF_Matrix* matrix) {
    if (matrix)
        TransformInPage(CPDSDK_Matrix::ValueOf(*matrix));
}

void CPDSDK_PageObject::SetMatrix(float dx, float dy) { TransformInPage(fz_translate(dx, dy)); }

void CPDSDK_PageObject::Rotate(float degrees) {
    if (!object_)
        return;
    const fz_rect b = PageBounds();
    const float cx = (b.x0 + b.x1) / 2;
    const float cy = (b.y0 + b.y1) / 2;
    const float r = degrees * 3.1415925f / 180;
    const float c = std::cos(r);
    const float s = std::sin(r);
    TransformInPage(fz_make_matrix(c, s, -s, c, cx - cx * c + cy * s, cy - cx * s - cy * c));
}

IPDF_PageObject* CPDSDK_PageObject::Clone() {
    if (!object_)
        return nullptr;
    std::unique_ptr<CPDF_PageObject> copy = object_->Clone();
    // A copy of a form's child is placed in page space, where a page would take it.
    if (!forms_.empty())
        copy->Transform(toPage_);
    return Owning(std::move(copy), userData_);
}

int CPDSDK_PageObject::CopyStateFrom(IPDF_PageObject* other) {
    CPDSDK_PageObject* source = other ? From(other) : nullptr;
    if (!object_ || !source || !source->object_ || !object_->CopyFrom(*source->object_))
        return 0;
    UpdateForms();
    return 1;
}

void CPDSDK_PageObject::Release() {
    if (owned_ || !forms_.empty())
        delete this;
}
