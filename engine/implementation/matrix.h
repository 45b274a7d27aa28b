// MatrixImpl: the engine's affine matrix value.
#pragma once

#include <mupdf/fitz.h>

#include "IPDF_Matrix.h"

// Holds the matrix by value as a MuPDF fz_matrix behind the IPDF_Matrix interface, starting as
// identity. Engine code can read it without copying through Value, whose reference follows later
// changes and lasts only as long as the object. Release deletes the object, so it may be called
// only on one made with new, and once; a matrix on the stack must simply go out of scope.
class MatrixImpl : public IPDF_Matrix {
public:
    MatrixImpl() = default;
    explicit MatrixImpl(const fz_matrix& m) : m_(m) {}

    void Release() override { delete this; }
    void Set(float a, float b, float c, float d, float e, float f) override { m_ = fz_make_matrix(a, b, c, d, e, f); }
    float GetA() const override { return m_.a; }
    float GetB() const override { return m_.b; }
    float GetC() const override { return m_.c; }
    float GetD() const override { return m_.d; }
    float GetE() const override { return m_.e; }
    float GetF() const override { return m_.f; }
    void Scale(float sx, float sy, int prepend) override;
    void Rotate(float radians, int prepend) override;
    void RotateAt(float radians, float x, float y, int prepend) override;
    void TransformIntPoint(IntPoint* point) const override;
    void TransformPoint(FloatPoint* point) const override;
    void TransformIntRect(IntRect* rect) const override;
    void TransformRect(FloatRect* rect) const override;
    void TransformQuad(FloatQuad* quad) const override;
    void MatchRect(const FloatRect& destination, const FloatRect& source) override;
    void Concat(const IPDF_Matrix* other, int prepend) override;
    void ConcatInverse(const IPDF_Matrix* other, int prepend) override;
    void SetInverseOf(const IPDF_Matrix* other) override;
    void Translate(float x, float y, int prepend) override;

    const fz_matrix& Value() const { return m_; }
    static fz_matrix ValueOf(const IPDF_Matrix& m);

private:
    // Multiplies m_ by other in place: a nonzero prepend makes other act on points before the
    // current matrix, zero makes it act after.
    void Apply(const fz_matrix& other, int prepend);

    fz_matrix m_ = fz_identity;
};
