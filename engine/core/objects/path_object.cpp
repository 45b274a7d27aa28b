/*
 * Holds a path in its own coordinates with a matrix into the list's space, and keeps the cached
 * bounds in step. Moving the object changes only the matrix, never the points. The setters
 * recompute the bounds themselves, while TransformGeometry leaves that to PageObject::Transform.
 */
#include "core/objects/path_object.h"

std::unique_ptr<PageObject> PagePathObject::Clone() const { return std::make_unique<PagePathObject>(*this); }

bool PagePathObject::CopyFrom(const PageObject& other) {
    const PagePathObject* path = other.AsPath();
    if (!path)
        return false;
    CopyCommonFrom(*path);
    path_ = path->path_;
    matrix_ = path->matrix_;
    fillRule_ = path->fillRule_;
    stroke_ = path->stroke_;
    return true;
}

void PagePathObject::CalcBoundingBox() {
    if (path_.IsEmpty()) {
        // An empty path gets a zero-size box at the matrix's origin rather than an inverted one.
        bounds_ = fz_make_rect(matrix_.e, matrix_.f, matrix_.e, matrix_.f);
        return;
    }
    bounds_ = path_.Bounds(matrix_);
    const GraphStateData* graph = GraphState();
    if (stroke_ && graph && graph->lineWidth > 0) {
        // Half the line width on every side, in the list's space.
        const float half = graph->lineWidth / 2 * fz_matrix_expansion(matrix_);
        // A line width of 4 under a uniform scale of 3 grows each side by 4 / 2 * 3 = 6.
        bounds_ = fz_expand_rect(bounds_, half);
    }
}

void PagePathObject::SetPath(PathData path) {
    path_ = std::move(path);
    CalcBoundingBox();
}

void PagePathObject::SetMatrix(const fz_matrix& m) {
    matrix_ = m;
    CalcBoundingBox();
}

void PagePathObject::SetPaint(PathFillRule fill, bool stroke) {
    fillRule_ = fill;
    stroke_ = stroke;
    CalcBoundingBox();
}

void PagePathObject::TransformGeometry(const fz_matrix& m) { matrix_ = fz_concat(matrix_, m); }
