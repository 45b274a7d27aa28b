/*
 * Finds the script that makes a text field a date field, takes the date format out of it, and
 * paints a small drop-down marker into a bitmap. DateScript picks the action dictionary and reads
 * its scripts through ActionScript; its result can be handed to DateFormatOf. The marker is drawn
 * pixel by pixel and needs no PDF objects.
 */
#include "implementation/formfill/date_fields.h"

#include <algorithm>

#include "IPDF_DIBitmap.h"
#include "core/mupdf_guard.h"
#include "core/stream_load.h"

namespace pdsdk::forms {
namespace {

// Ends the climb through /Parent even when a damaged file links the fields in a circle.
constexpr int kParentDepthLimit = 32;
constexpr uint32_t kMarkerLineColor = 0xFFD0D6DE;
constexpr uint32_t kMarkerArrowColor = 0xFF6B7785;

// The script of a JavaScript action as UTF-8; empty when there is none.
std::string ActionScript(fz_context* ctx, pdf_obj* actions, pdf_obj* key) {
    char* script = nullptr;
    fz_buffer* stored = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* js = pdf_dict_get(ctx, pdf_dict_get(ctx, actions, key), PDF_NAME(JS));
        if (pdf_is_stream(ctx, js)) {
            stored = LoadStream(ctx, js, StreamData::kDecoded);
            unsigned char* data = nullptr;
            const size_t length = fz_buffer_storage(ctx, stored, &data);
            script = pdf_new_utf8_from_pdf_string(ctx, reinterpret_cast<const char*>(data), length);
        } else if (js) {
            script = pdf_new_utf8_from_pdf_string_obj(ctx, js);
        }
    });
    // Takes over the loaded buffer, which is needed only until the script has been converted.
    FzBufferPtr holder(stored);
    std::string text = script ? script : "";
    fz_free(ctx, script);
    return text;
}

// Fills the pixels of a horizontal run [x0, x1] on row y, when they lie in the bitmap.
void FillRun(IPDF_DIBitmap* bitmap, int x0, int x1, int y, uint32_t argb) {
    if (y < 0 || y >= bitmap->GetHeight())
        return;
    // A run wholly to one side of the bitmap ends up with x0 > x1, so the loop sets nothing.
    x0 = std::max(x0, 0);
    x1 = std::min(x1, bitmap->GetWidth() - 1);
    for (int x = x0; x <= x1; ++x)
        bitmap->SetPixel(x, y, argb);
}

}  // namespace

std::string DateScript(pdf_obj* widgetObj) {
    fz_context* ctx = Ctx();
    pdf_obj* actions = nullptr;
    TryMu(ctx, [&] {
        pdf_obj* node = widgetObj;
        for (int depth = 0; node && depth < kParentDepthLimit; ++depth) {
            actions = pdf_dict_get(ctx, node, PDF_NAME(AA));
            // The nearest /AA decides alone: if it holds no date script, or is not a dictionary,
            // the parents above it are not tried.
            if (actions)
                break;
            node = pdf_dict_get(ctx, node, PDF_NAME(Parent));
        }
        if (!pdf_is_dict(ctx, actions))
            actions = nullptr;
    });
    if (!actions)
        return {};
    // The format script goes first, so the keystroke script counts only when the former does not
    // mention a date function.
    for (pdf_obj* key : {PDF_NAME(F), PDF_NAME(K)}) {
        std::string script = ActionScript(ctx, actions, key);
        if (script.find("AFDate_") != std::string::npos)
            return script;
    }
    return {};
}

std::string DateFormatOf(const std::string& script) {
    const size_t open = script.find('"');
    // A missing first quote is passed on as npos, so one test covers both quotes.
    // AFDate_FormatEx("yyyy-mm-dd") gives yyyy-mm-dd.
    const size_t close = open == std::string::npos ? open : script.find('"', open + 1);
    if (close == std::string::npos)
        return "yy/m/d";
    return script.substr(open + 1, close - open - 1);
}

void DrawDateMarker(IPDF_DIBitmap* bitmap, const fz_irect& rect) {
    const int width = rect.x1 - rect.x0;
    const int height = rect.y1 - rect.y0;
    // The narrowest field accepted is 24 wide, where the marker's minimum of 12 takes up half.
    if (!bitmap || width <= 23 || height <= 9)
        return;
    const int top = rect.y0 + 1;
    const int bottom = rect.y1 - 1;
    if (top >= bottom)
        return;
    const int markerWidth = std::clamp(width / 4, 12, 18);
    const int lineX = rect.x1 - markerWidth;
    for (int y = top; y < bottom; ++y)
        FillRun(bitmap, lineX, lineX, y, kMarkerLineColor);
    const int centreX = lineX + markerWidth / 2;
    const int middle = (top + bottom) / 2;
    // The arrow is three rows, each one pixel shorter at both ends, so it points down. A field 60
    // wide has a marker of 15 and rows of 7, 5 and 3 pixels; one 80 wide has a marker of 18 and
    // rows of 9, 7 and 5.
    const int halfWidth = markerWidth < 16 ? 3 : 4;
    for (int i = 0; i < 3; ++i)
        FillRun(bitmap, centreX - (halfWidth - i), centreX + (halfWidth - i), middle - 2 + i, kMarkerArrowColor);
}

}  // namespace pdsdk::forms
