/*
 * Keeps one affine matrix and changes it by multiplying another on either side, or replaces it
 * outright when matching rectangles or taking an inverse. Scaling, rotation, translation and
 * concatenation all pass through Apply, where the prepend flag decides the order. The transform
 * methods write their results back into the caller's object and ignore null.
 */
#include "implementation/matrix.h"

#include <algorithm>
#include <cmath>

namespace {

// Prepending applies `other` first: other x this. Appending applies it last: this x other.
fz_matrix Combine(const fz_matrix& self, const fz_matrix& other, int prepend) {
    return prepend ? fz_concat(other, self) : fz_concat(self, other);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundHalfAway(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Reads the six values through the interface, so it works for an implementation other than
// MatrixImpl too.
fz_matrix MatrixImpl::ValueOf(const IPDF_Matrix& m) {
    return fz_make_matrix(m.GetA(), m.GetB(), m.GetC(), m.GetD(), m.GetE(), m.GetF());
}

void MatrixImpl::Apply(const fz_matrix& other, int prepend) { m_ = Combine(m_, other, prepend); }

void MatrixImpl::Scale(float sx, float sy, int prepend) { Apply(fz_scale(sx, sy), prepend); }

void MatrixImpl::Rotate(float radians, int prepend) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    Apply(fz_make_matrix(c, s, -s, c, 0, 0), prepend);
}

void MatrixImpl::RotateAt(float radians, float x, float y, int prepend) {
    Translate(x, y, prepend);
    Rotate(radians, prepend);
    Translate(-x, -y, prepend);
}

void MatrixImpl::Translate(float x, float y, int prepend) { Apply(fz_translate(x, y), prepend); }

void MatrixImpl::TransformIntPoint(IntPoint* point) const {
    if (!point)
        return;
    const fz_point p = fz_transform_point_xy(static_cast<float>(point->x), static_cast<float>(point->y), m_);
    point->x = RoundHalfAway(p.x);
    point->y = RoundHalfAway(p.y);
}

void MatrixImpl::TransformPoint(FloatPoint* point) const {
    if (!point)
        return;
    const fz_point p = fz_transform_point_xy(point->x, point->y, m_);
    point->x = p.x;
    point->y = p.y;
}

void MatrixImpl::TransformIntRect(IntRect* rect) const {
    if (!rect)
        return;
    // The edges are sorted first because fz_transform_rect expects ordered corners. The result is
    // the upright box around the transformed corners, so a rotated rectangle grows and a flipped
    // one comes back sorted.
    const fz_rect r =
        fz_transform_rect(fz_make_rect(std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                                       std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)),
                          m_);
    rect->left = RoundHalfAway(r.x0);
    rect->top = RoundHalfAway(r.y0);
    rect->right = RoundHalfAway(r.x1);
    rect->bottom = RoundHalfAway(r.y1);
}

void MatrixImpl::TransformRect(FloatRect* rect) const {
    if (!rect)
        return;
    const fz_rect r =
        fz_transform_rect(fz_make_rect(std::min(rect->left, rect->right), std::min(rect->bottom, rect->top),
                                       std::max(rect->left, rect->right), std::max(rect->bottom, rect->top)),
                          m_);
    *rect = FloatRect{r.x0, r.y0, r.x1, r.y1};
}

void MatrixImpl::TransformQuad(FloatQuad* quad) const {
    if (!quad)
        return;
    float* v[8] = {&quad->x1, &quad->y1, &quad->x2, &quad->y2, &quad->x3, &quad->y3, &quad->x4, &quad->y4};
    for (int i = 0; i < 8; i += 2) {
        const fz_point p = fz_transform_point_xy(*v[i], *v[i + 1], m_);
        *v[i] = p.x;
        *v[i + 1] = p.y;
    }
}

// Replaces the current matrix. Both differences are taken in the same direction, so their signs
// cancel. Source x from 10 to 20 onto 100 to 150 gives a = -50 / -10 = 5 and an offset of 100 - 5
// * 10 = 50. A source side shorter than 0.001 keeps scale 1 and is only moved.
void MatrixImpl::MatchRect(const FloatRect& dst, const FloatRect& src) {
    const float srcWidth = src.left - src.right;
    const float srcHeight = src.bottom - src.top;
    const float a = std::fabs(srcWidth) < 0.001f ? 1.0f : (dst.left - dst.right) / srcWidth;
    const float d = std::fabs(srcHeight) < 0.001f ? 1.0f : (dst.bottom - dst.top) / srcHeight;
    m_ = fz_make_matrix(a, 0, 0, d, dst.left - a * src.left, dst.bottom - d * src.bottom);
}

void MatrixImpl::Concat(const IPDF_Matrix* other, int prepend) {
    if (other)
        Apply(ValueOf(*other), prepend);
}

void MatrixImpl::ConcatInverse(const IPDF_Matrix* other, int prepend) {
    if (!other)
        return;
    // Starts as identity, so when other cannot be inverted the product leaves this matrix
    // unchanged.
    MatrixImpl inverse;
    inverse.SetInverseOf(other);
    Apply(inverse.m_, prepend);
}

void MatrixImpl::SetInverseOf(const IPDF_Matrix* other) {
    if (!other)
        return;
    // Copied before m_ is written, so a matrix can be set to its own inverse.
    const fz_matrix o = ValueOf(*other);
    const float det = o.a * o.d - o.b * o.c;
    // A matrix that cannot be inverted leaves the old value in place. Otherwise, a scale of 2 with
    // offset 10 has determinant 4 and gives scale 0.5 and offset -20 / 4 = -5.
    if (det == 0)
        return;
    m_ = fz_make_matrix(o.d / det, -o.b / det, -o.c / det, o.a / det, (o.c * o.f - o.d * o.e) / det,
                        (o.b * o.e - o.a * o.f) / det);
}
