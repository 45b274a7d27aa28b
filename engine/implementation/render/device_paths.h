// Paths and strokes the drawing devices build for MuPDF.
#pragma once

#include <mupdf/fitz.h>

#include <vector>

#include "pdsdk_types.h"
#include "core/mupdf_guard.h"

namespace pdsdk {

inline void DropPath(fz_context* ctx, fz_path* path) { fz_drop_path(ctx, path); }
using PathPtr = MuPtr<fz_path, DropPath>;
inline void DropStroke(fz_context* ctx, fz_stroke_state* stroke) { fz_drop_stroke_state(ctx, stroke); }
using StrokePtr = MuPtr<fz_stroke_state, DropStroke>;

// A path from point records: 6 move to, 2 line to, 4 three points of a Bezier curve, each
// with bit 0x1 closing the figure after the point. Throws MuPDF errors.
fz_path* NewPathFromPoints(fz_context* ctx, const PathPoint* points, int count);

// Butt caps, miter joins with limit 10, the width and dash array given, phase 0. Throws
// MuPDF errors.
fz_stroke_state* NewStroke(fz_context* ctx, float width, const std::vector<float>& dashes);

}  // namespace pdsdk
