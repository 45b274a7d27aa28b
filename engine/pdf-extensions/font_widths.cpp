/*
 * Appends one run of glyph widths to a W array in the shorter of its two forms where the widths
 * allow it.
 */
#include "pdf-extensions/font_widths.h"

#include <algorithm>

namespace pdsdk {

void AppendCidWidthRun(fz_context* ctx, pdf_obj* w, const CidWidthRun& run) {
    if (run.widths.empty())
        return;
    pdf_array_push_int(ctx, w, run.firstCid);
    const bool uniform =
        std::all_of(run.widths.begin(), run.widths.end(), [&](int width) { return width == run.widths.front(); });
    // From CID 10, widths 500, 500, 500 give "10 12 500", while 500, 600 give "10 [500 600]".
    if (uniform) {
        pdf_array_push_int(ctx, w, run.firstCid + static_cast<int>(run.widths.size()) - 1);
        pdf_array_push_int(ctx, w, run.widths.front());
        return;
    }
    pdf_obj* list = pdf_array_push_array(ctx, w, static_cast<int>(run.widths.size()));
    for (int width : run.widths)
        pdf_array_push_int(ctx, list, width);
}

}  // namespace pdsdk
