#include "core/objects/path_object.h"

std::unique_ptr<CPDF_PageObject> CPDF_PathObject::Clone() const { return std::make_unique<CPDF_PathObject>(*this); }

bool CPDF_PathObject::CopyFrom(const CPDF_PageObject& other) {
    const CPDF_PathObject* path = other.AsPath();
    if (!path)
        return false;
    CopyCommonFrom(*path);
    path_ = path->path_;
    matrix_ = path->matrix_;
    fillRule_ = path->fillRule_;
    stroke_ = path->stroke_;
    return true;
}

void CPDF_PathObject::CalcBoundingBox() {
    if (path_.IsEmpty()) {
        bounds_ = fz_make_rect(matrix_.e, matrix_.f, matrix_.e, matrix_.f);
        return;
    }
    bounds_ = path_.Bounds(matrix_);
    const CPDF_GraphStateData* graph = GraphState();
    if (stroke_ && graph && graph->lineWidth > 0) {
        // Half the line width on every side, in the list's space.
        const float half = graph->lineWidth / 2 * fz_matrix_expansion(matrix_);
        bounds_ = fz_expand_rect(bounds_, half);
    }
}

void CPDF_PathObject::SetPath(CPDF_Path path) {
    path_ = std::move(path);
    CalcBoundingBox();
}

void CPDF_PathObject::SetMatrix(const fz_matrix& m) {
    matrix_ = m;
    CalcBoundingBox();
}

void CPDF_PathObject::SetPaint(CPDF_FillRule fill, bool stroke) {
    fillRule_ = fill;
    stroke_ = stroke;
    CalcBoundingBox();
}

void CPDF_PathObject::TransformGeometry(const fz_matrix& m) { matrix_ = fz_concat(matrix_, m); }
