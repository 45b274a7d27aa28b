// CPDF_PathObject: a painted path (f, S, B and their variants; a path ended with "n" and
// used only as a clip makes no object).
#pragma once

#include "core/objects/page_object.h"

enum class CPDF_FillRule : uint8_t {
    kNone = 0,     // not filled
    kEvenOdd = 1,  // f*, B*, b*
    kWinding = 2,  // f, F, B, b
};

class CPDF_PathObject : public CPDF_PageObject {
public:
    CPDF_PathObject() = default;

    Type GetType() const override { return kPath; }
    std::unique_ptr<CPDF_PageObject> Clone() const override;
    bool CopyFrom(const CPDF_PageObject& other) override;
    // The box of the path mapped by its matrix, grown by the stroke (width, joins and caps)
    // when the path is stroked.
    void CalcBoundingBox() override;

    // The path in its own coordinates, and the matrix (the CTM in force when it was
    // painted) that maps them to the list's space.
    const CPDF_Path& Path() const { return path_; }
    CPDF_Path& MutablePath() { return path_; }
    const fz_matrix& Matrix() const { return matrix_; }
    void SetPath(CPDF_Path path);
    void SetMatrix(const fz_matrix& m);

    CPDF_FillRule FillRule() const { return fillRule_; }
    bool IsStroked() const { return stroke_; }
    void SetPaint(CPDF_FillRule fill, bool stroke);

protected:
    void TransformGeometry(const fz_matrix& m) override;

private:
    CPDF_Path path_;
    fz_matrix matrix_ = fz_identity;
    CPDF_FillRule fillRule_ = CPDF_FillRule::kNone;
    bool stroke_ = false;
};
