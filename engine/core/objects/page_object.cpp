#include "core/objects/page_object.h"

#include <cmath>

#include "core/objects/form_object.h"
#include "core/objects/image_object.h"
#include "core/objects/path_object.h"
#include "core/objects/shading_object.h"
#include "core/objects/text_object.h"

void CPDF_PageObject::Transform(const fz_matrix& m) {
    TransformGeometry(m);
    if (states_.clipPath && GetType() != kShading)
        states_.clipPath.MakePrivate().Transform(m);
    if (states_.generalState && states_.generalState->softMask) {
        CPDF_GeneralStateData& general = states_.generalState.MakePrivate();
        general.softMaskMatrix = fz_concat(general.softMaskMatrix, m);
    }
    CalcBoundingBox();
}

void CPDF_PageObject::SetDefaultStates(float alpha) {
    states_.graphState = CPDF_GraphState::Make(CPDF_GraphStateData{});
    states_.colorState = CPDF_ColorState::Make(CPDF_ColorStateData{});
    CPDF_GeneralStateData general;
    general.fillAlpha = general.strokeAlpha = std::isnan(alpha) ? 1.0f : std::fmin(std::fmax(alpha, 0.0f), 1.0f);
    states_.generalState = CPDF_GeneralState::Make(std::move(general));
}

fz_rect CPDF_PageObject::GetVisibleBounds() const {
    const CPDF_ClipPathData* clip = ClipPath();
    if (!clip)
        return bounds_;
    const fz_rect clipBox = clip->Bounds();
    if (fz_is_infinite_rect(clipBox) || fz_is_empty_rect(clipBox))
        return bounds_;
    const fz_rect visible = fz_intersect_rect(bounds_, clipBox);
    return fz_is_empty_rect(visible) ? bounds_ : visible;
}

void CPDF_PageObject::CopyCommonFrom(const CPDF_PageObject& other) {
    states_ = other.states_;
    marks_ = other.marks_;
    bounds_ = other.bounds_;
}

CPDF_TextObject* CPDF_PageObject::AsText() {
    return GetType() == kText ? static_cast<CPDF_TextObject*>(this) : nullptr;
}
const CPDF_TextObject* CPDF_PageObject::AsText() const {
    return GetType() == kText ? static_cast<const CPDF_TextObject*>(this) : nullptr;
}
CPDF_PathObject* CPDF_PageObject::AsPath() {
    return GetType() == kPath ? static_cast<CPDF_PathObject*>(this) : nullptr;
}
const CPDF_PathObject* CPDF_PageObject::AsPath() const {
    return GetType() == kPath ? static_cast<const CPDF_PathObject*>(this) : nullptr;
}
CPDF_ImageObject* CPDF_PageObject::AsImage() {
    return GetType() == kImage ? static_cast<CPDF_ImageObject*>(this) : nullptr;
}
const CPDF_ImageObject* CPDF_PageObject::AsImage() const {
    return GetType() == kImage ? static_cast<const CPDF_ImageObject*>(this) : nullptr;
}
CPDF_ShadingObject* CPDF_PageObject::AsShading() {
    return GetType() == kShading ? static_cast<CPDF_ShadingObject*>(this) : nullptr;
}
const CPDF_ShadingObject* CPDF_PageObject::AsShading() const {
    return GetType() == kShading ? static_cast<const CPDF_ShadingObject*>(this) : nullptr;
}
CPDF_FormObject* CPDF_PageObject::AsForm() {
    return GetType() == kForm ? static_cast<CPDF_FormObject*>(this) : nullptr;
}
const CPDF_FormObject* CPDF_PageObject::AsForm() const {
    return GetType() == kForm ? static_cast<const CPDF_FormObject*>(this) : nullptr;
}
