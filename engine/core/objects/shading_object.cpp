/*
 * Keeps a shading, its loaded shade and its matrix, and works out the box it covers. The box
 * starts infinite and is narrowed by the shade's own bounds and then by the clip path, with area_
 * standing in when neither limits it.
 */
#include "core/objects/shading_object.h"

#include "core/mupdf_guard.h"
#include "core/objects/rect_util.h"

using namespace pdsdk;

std::unique_ptr<PageObject> PageShadingObject::Clone() const { return std::make_unique<PageShadingObject>(*this); }

bool PageShadingObject::CopyFrom(const PageObject& other) {
    const PageShadingObject* shading = other.AsShading();
    if (!shading)
        return false;
    CopyCommonFrom(*shading);
    shading_ = shading->shading_;
    shade_ = shading->shade_;
    area_ = shading->area_;
    matrix_ = shading->matrix_;
    return true;
}

void PageShadingObject::CalcBoundingBox() {
    fz_rect extent = fz_infinite_rect;
    if (fz_shade* shade = shade_.get()) {
        fz_context* ctx = Ctx();
        // If MuPDF throws here, extent stays infinite and the clip or area_ decides.
        TryMu(ctx, [&] { extent = fz_bound_shade(ctx, shade, matrix_); });
    }
    if (const ClipPathData* clip = ClipPath())
        extent = fz_intersect_rect(extent, clip->Bounds());
    // A shade spanning x 0..10 under a clip of 20..30 leaves x0 = 20 above x1 = 10, so the bounds
    // shrink to the matrix's origin.
    if (fz_is_infinite_rect(extent) || !HoldsBox(extent))
        extent = fz_is_infinite_rect(extent) ? area_ : fz_make_rect(matrix_.e, matrix_.f, matrix_.e, matrix_.f);
    bounds_ = extent;
}

void PageShadingObject::SetShading(pdf_obj* shading, fz_shade* loaded, const fz_rect& area) {
    shading_ = PdfRef::Keep(shading);
    shade_ = ShadeRef::Keep(loaded);
    area_ = area;
    CalcBoundingBox();
}

void PageShadingObject::SetMatrix(const fz_matrix& m) {
    matrix_ = m;
    CalcBoundingBox();
}

void PageShadingObject::TransformGeometry(const fz_matrix& m) { matrix_ = fz_concat(matrix_, m); }
