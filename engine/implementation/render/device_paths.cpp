/*
 * Turns point records into MuPDF paths and sets up the stroke states that go with them.
 */
#include "implementation/render/device_paths.h"

namespace pdsdk {

fz_path* NewPathFromPoints(fz_context* ctx, const PathPoint* points, int count) {
    fz_path* path = fz_new_path(ctx);
    fz_try(ctx) {
        for (int i = 0; i < count; ++i) {
            const PathPoint& p = points[i];
            // A kind of 3 splits into line to (2) and the closing bit (1).
            const int kind = p.kind & ~kPathCloseFlag;
            bool closes = (p.kind & kPathCloseFlag) != 0;
            if (kind == kPathMoveTo) {
                fz_moveto(ctx, path, p.x, p.y);
            } else if (kind == kPathBezierTo && i + 2 < count) {
                // A curve uses three records; with fewer than two left behind it, the point falls
                // through to a plain line.
                const PathPoint& c2 = points[i + 1];
                const PathPoint& end = points[i + 2];
                fz_curveto(ctx, path, p.x, p.y, c2.x, c2.y, end.x, end.y);
                // The closing bit counts on the end point, not on the first control point.
                closes = (end.kind & kPathCloseFlag) != 0;
                i += 2;
            } else {
                fz_lineto(ctx, path, p.x, p.y);
            }
            if (closes)
                fz_closepath(ctx, path);
        }
    }
    // The half-built path is dropped first, so a caller gets either a whole path or the error.
    fz_catch(ctx) {
        fz_drop_path(ctx, path);
        fz_rethrow(ctx);
    }
    return path;
}

fz_stroke_state* NewStroke(fz_context* ctx, float width, const std::vector<float>& dashes) {
    // Allocates room for exactly the dashes that the loop below copies in.
    fz_stroke_state* stroke = fz_new_stroke_state_with_dash_len(ctx, static_cast<int>(dashes.size()));
    stroke->linewidth = width;
    stroke->start_cap = stroke->dash_cap = stroke->end_cap = FZ_LINECAP_BUTT;
    stroke->linejoin = FZ_LINEJOIN_MITER;
    stroke->miterlimit = 10;
    stroke->dash_phase = 0;
    stroke->dash_len = static_cast<int>(dashes.size());
    for (size_t i = 0; i < dashes.size(); ++i)
        stroke->dash_list[i] = dashes[i];
    return stroke;
}

}  // namespace pdsdk
