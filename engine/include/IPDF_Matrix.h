// A 2-D affine matrix a, b, c, d, e, f mapping (x, y) to (a*x + c*y + e, b*x + d*y + f).
#pragma once

#include "pdsdk_types.h"

class IPDF_Matrix {
public:
    virtual void Release() = 0;
    virtual void Set(float a, float b, float c, float d, float e, float f) = 0;
    virtual float GetA() const = 0;
    virtual float GetB() const = 0;
    virtual float GetC() const = 0;
    virtual float GetD() const = 0;
    virtual float GetE() const = 0;
    virtual float GetF() const = 0;
    // A nonzero prepend applies the new transform before the existing one.
    virtual void Scale(float sx, float sy, int prepend) = 0;
    virtual void Rotate(float radians, int prepend) = 0;
    virtual void RotateAt(float radians, float x, float y, int prepend) = 0;
    virtual void TransformIntPoint(IntPoint* point) const = 0;
    virtual void TransformPoint(FloatPoint* point) const = 0;
    virtual void TransformIntRect(IntRect* rect) const = 0;
    virtual void TransformRect(FloatRect* rect) const = 0;
    virtual void TransformQuad(FloatQuad* quad) const = 0;
    virtual void MatchRect(const FloatRect& destination, const FloatRect& source) = 0;
    virtual void Concat(const IPDF_Matrix* other, int prepend) = 0;
    virtual void ConcatInverse(const IPDF_Matrix* other, int prepend) = 0;
    virtual void SetInverseOf(const IPDF_Matrix* other) = 0;
    virtual void Translate(float x, float y, int prepend) = 0;
    virtual ~IPDF_Matrix() = default;
};
