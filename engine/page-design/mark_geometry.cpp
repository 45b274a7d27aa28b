/*
 * Supplies the marks with page measurements, a fitting factor, a date stamp and their stored
 * settings. The page reads run inside TryMu, so an error raised by a dictionary leaves the value
 * reached so far instead of passing to the caller. DisplayedPageBox combines the other two page
 * routines, so it follows their fallbacks.
 */
#include "page-design/mark_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "page-design/mark_settings.h"
#include "core/mupdf_guard.h"

namespace pdsdk {

std::string GetCurrentPdfDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const long offset = local.tm_gmtoff;
    const char sign = offset == 0 ? 'Z' : (offset > 0 ? '+' : '-');
    // The sign is printed separately, so hours and minutes come from the absolute offset: -12600
    // seconds gives -03'30'.
    const long magnitude = std::labs(offset);
    char text[64];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d%c%02ld'%02ld'", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign, magnitude / 3600,
                  (magnitude % 3600) / 60);
    return text;
}

bool WriteSettingsStream(pdf_document* doc, pdf_obj* stream, const MarkSettings& settings) {
    fz_context* ctx = Ctx();
    if (!doc || !stream)
        return false;
    const std::string xml = settings.ToXml();
    // Declared outside the guarded block so that it is released below even when the update throws;
    // dropping null does nothing.
    fz_buffer* buffer = nullptr;
    const bool ok = TryMu(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(xml.data()), xml.size());
        pdf_update_stream(ctx, doc, stream, buffer, 0);
        // The data is plain text, so a filter entry left on the stream would make readers try to
        // decode it.
        pdf_dict_del(ctx, stream, PDF_NAME(Filter));
        pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
    });
    fz_drop_buffer(ctx, buffer);
    return ok;
}

void RotateMatrixAboutBox(fz_matrix& m, const fz_rect& box, float degrees) {
    const fz_rect mapped = fz_transform_rect(box, m);
    if (mapped.x1 <= mapped.x0 || mapped.y1 <= mapped.y0)
        return;
    const float hw = (mapped.x1 - mapped.x0) / 2;
    const float hh = (mapped.y1 - mapped.y0) / 2;
    const float t = degrees * 3.1415925f / 180.0f;
    const float c = static_cast<float>(std::cos(static_cast<double>(t)));
    const float s = static_cast<float>(std::sin(static_cast<double>(t)));
    const fz_matrix r{c, s, -s, c, hw * c - hh * s - hw, hw * s + hh * c - hh};
    m = fz_concat(m, r);
}

float GetFitScale(const fz_matrix& m, const fz_rect& box, const fz_rect& target) {
    const fz_rect mapped = fz_transform_rect(box, m);
    const float width = mapped.x1 - mapped.x0;
    const float height = mapped.y1 - mapped.y0;
    // Negated tests also catch NaN, which a plain "<= 0" would let through to the divisions.
    if (!(width > 0) || !(height > 0))
        return 1.0f;
    // The tighter side decides: a 200 by 100 box in a 100 by 100 target gives min(1, 0.5) = 0.5.
    return std::min((target.y1 - target.y0) / height, (target.x1 - target.x0) / width);
}

int PageQuarterTurns(pdf_obj* pageDict) {
    fz_context* ctx = Ctx();
    int rotate = 0;
    TryMu(ctx, [&] { rotate = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, pageDict, PDF_NAME(Rotate))); });
    // The remainder keeps the sign: -90 gives -1 and becomes 3, while 450 gives 5 and becomes 1.
    const int quarter = (rotate / 90) % 4;
    return quarter < 0 ? quarter + 4 : quarter;
}

fz_rect PageBoundingBox(pdf_obj* pageDict) {
    fz_context* ctx = Ctx();
    fz_rect box = fz_empty_rect;
    TryMu(ctx, [&] {
        fz_rect media = pdf_to_rect(ctx, pdf_dict_get_inheritable(ctx, pageDict, PDF_NAME(MediaBox)));
        if (fz_is_empty_rect(media))
            media = fz_make_rect(0, 0, 612, 792);
        // Set before the crop box is read, so an error there still leaves the media box as the
        // answer.
        box = media;
        pdf_obj* cropObj = pdf_dict_get_inheritable(ctx, pageDict, PDF_NAME(CropBox));
        if (pdf_is_array(ctx, cropObj)) {
            const fz_rect crop = fz_intersect_rect(pdf_to_rect(ctx, cropObj), media);
            // A crop box lying wholly outside the media box is ignored, as it would leave nothing
            // to show.
            if (!fz_is_empty_rect(crop))
                box = crop;
        }
    });
    return box;
}

fz_rect DisplayedPageBox(pdf_obj* pageDict) {
    const fz_rect b = PageBoundingBox(pageDict);
    const float w = b.x1 - b.x0;
    const float h = b.y1 - b.y0;
    // A 612 by 792 page with /Rotate 270 has 3 quarter turns, so it answers 792 by 612.
    return PageQuarterTurns(pageDict) % 2 ? fz_make_rect(0, 0, h, w) : fz_make_rect(0, 0, w, h);
}

}  // namespace pdsdk
