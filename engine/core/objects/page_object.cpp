/*
 * Implements what the kinds of page object share: mapping by a matrix, default states, the visible
 * box and downcasts by type number. Transform lets the kind map its own geometry, adjusts the clip
 * and soft mask, and has the kind recompute its bounds last. State records may be shared with
 * copies, so Transform calls MakePrivate before changing one.
 */
#include "core/objects/page_object.h"

#include <cmath>

#include "core/objects/form_object.h"
#include "core/objects/image_object.h"
#include "core/objects/path_object.h"
#include "core/objects/shading_object.h"
#include "core/objects/text_object.h"

void PageObject::Transform(const fz_matrix& m) {
    TransformGeometry(m);
    if (states_.clipPath && GetType() != kShading)
        states_.clipPath.MakePrivate().Transform(m);
    if (states_.generalState && states_.generalState->softMask) {
        GeneralStateData& general = states_.generalState.MakePrivate();
        // fz_concat applies its left matrix first: mask coordinates go to the list's space as
        // before, then move with the object.
        general.softMaskMatrix = fz_concat(general.softMaskMatrix, m);
    }
    CalcBoundingBox();
}

void PageObject::SetDefaultStates(float alpha) {
    states_.graphState = SharedGraphState::Make(GraphStateData{});
    states_.colorState = SharedColorState::Make(ColorStateData{});
    GeneralStateData general;
    // An alpha of 1.5 becomes 1 and -0.2 becomes 0. NaN needs its own test because fmax(NaN, 0)
    // returns 0, which would make the object fully transparent.
    general.fillAlpha = general.strokeAlpha = std::isnan(alpha) ? 1.0f : std::fmin(std::fmax(alpha, 0.0f), 1.0f);
    states_.generalState = SharedGeneralState::Make(std::move(general));
}

fz_rect PageObject::GetVisibleBounds() const {
    const ClipPathData* clip = ClipPath();
    if (!clip)
        return bounds_;
    const fz_rect clipBox = clip->Bounds();
    if (fz_is_infinite_rect(clipBox) || fz_is_empty_rect(clipBox))
        return bounds_;
    const fz_rect visible = fz_intersect_rect(bounds_, clipBox);
    // Bounds 0..10 and a clip of 5..20 on both axes give 5..10; a clip of 20..30 leaves nothing,
    // so the full bounds return. A box of zero width or height also counts as empty here, so a
    // flat line keeps its full bounds.
    return fz_is_empty_rect(visible) ? bounds_ : visible;
}

void PageObject::CopyCommonFrom(const PageObject& other) {
    // The bounds come along with the states, so a kind's CopyFrom need not recompute them.
    states_ = other.states_;
    marks_ = other.marks_;
    bounds_ = other.bounds_;
}

// The casts in these accessors rely on GetType alone, so a class reporting kText must really be a
// PageTextObject.
PageTextObject* PageObject::AsText() { return GetType() == kText ? static_cast<PageTextObject*>(this) : nullptr; }
const PageTextObject* PageObject::AsText() const {
    return GetType() == kText ? static_cast<const PageTextObject*>(this) : nullptr;
}
PagePathObject* PageObject::AsPath() { return GetType() == kPath ? static_cast<PagePathObject*>(this) : nullptr; }
const PagePathObject* PageObject::AsPath() const {
    return GetType() == kPath ? static_cast<const PagePathObject*>(this) : nullptr;
}
PageImageObject* PageObject::AsImage() { return GetType() == kImage ? static_cast<PageImageObject*>(this) : nullptr; }
const PageImageObject* PageObject::AsImage() const {
    return GetType() == kImage ? static_cast<const PageImageObject*>(this) : nullptr;
}
PageShadingObject* PageObject::AsShading() {
    return GetType() == kShading ? static_cast<PageShadingObject*>(this) : nullptr;
}
const PageShadingObject* PageObject::AsShading() const {
    return GetType() == kShading ? static_cast<const PageShadingObject*>(this) : nullptr;
}
PageFormObject* PageObject::AsForm() { return GetType() == kForm ? static_cast<PageFormObject*>(this) : nullptr; }
const PageFormObject* PageObject::AsForm() const {
    return GetType() == kForm ? static_cast<const PageFormObject*>(this) : nullptr;
}
