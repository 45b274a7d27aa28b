// Inverting the affine matrices of content streams, where they can be inverted.
#pragma once

#include <cfloat>
#include <cmath>
#include <optional>

#include <mupdf/fitz.h>

namespace pdsdk {

// The inverse of m, worked out in double precision: content streams may scale by far less
// than MuPDF's fz_invert_matrix inverts (it hands back unchanged any matrix whose
// determinant lies within FLT_EPSILON of 0). None when m maps everything onto a line or a
// point, or when its inverse is too large for a float.
inline std::optional<fz_matrix> Inverse(const fz_matrix& m) {
    const double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    const double a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
    const double e = -(m.e * a + m.f * c), f = -(m.e * b + m.f * d);
    for (const double v : {a, b, c, d, e, f})
        if (!(std::fabs(v) <= FLT_MAX))
            return std::nullopt;
    return fz_make_matrix(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c), static_cast<float>(d),
                          static_cast<float>(e), static_cast<float>(f));
}

// The inverse of m, or the identity when m cannot be inverted.
inline fz_matrix InverseOrIdentity(const fz_matrix& m) { return Inverse(m).value_or(fz_identity); }

}  // namespace pdsdk
