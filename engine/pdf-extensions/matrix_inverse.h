// Inverting the affine matrices of content streams, where they can be inverted.
#pragma once

#include <mupdf/fitz.h>

namespace pdsdk {

// False for a matrix that maps everything onto a line or a point (determinant exactly 0).
inline bool IsInvertible(const fz_matrix& m) { return m.a * m.d - m.b * m.c != 0; }

// The inverse of m, or the identity when m cannot be inverted.
inline fz_matrix InverseOrIdentity(const fz_matrix& m) { return IsInvertible(m) ? fz_invert_matrix(m) : fz_identity; }

}  // namespace pdsdk
