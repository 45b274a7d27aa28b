// PagePathObject: a painted path (f, S, B and their variants; a path ended with "n" and
// used only as a clip makes no object).
#pragma once

#include "core/objects/page_object.h"

enum class PathFillRule : uint8_t {
    kNone = 0,     // not filled
    kEvenOdd = 1,  // f*, B*, b*
    kWinding = 2,  // f, F, B, b
};

class PagePathObject : public PageObject {
public:
    PagePathObject() = default;

    Type GetType() const override { return kPath; }
    std::unique_ptr<PageObject> Clone() const override;
    bool CopyFrom(const PageObject& other) override;
    // The box of the path mapped by its matrix, grown by the stroke (width, joins and caps)
    // when the path is stroked.
    void CalcBoundingBox() override;

    // The path in its own coordinates, and the matrix (the CTM in force when it was
    // painted) that maps them to the list's space.
    const PathData& Path() const { return path_; }
    PathData& MutablePath() { return path_; }
    const fz_matrix& Matrix() const { return matrix_; }
    void SetPath(PathData path);
    void SetMatrix(const fz_matrix& m);

    PathFillRule FillRule() const { return fillRule_; }
    bool IsStroked() const { return stroke_; }
    void SetPaint(PathFillRule fill, bool stroke);

protected:
    void TransformGeometry(const fz_matrix& m) override;

private:
    PathData path_;
    fz_matrix matrix_ = fz_identity;
    PathFillRule fillRule_ = PathFillRule::kNone;
    bool stroke_ = false;
};
