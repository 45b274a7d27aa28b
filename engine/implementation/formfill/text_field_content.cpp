/*
 * Reads what the mending of a text field needs from its widget and moves the appearance's content
 * between MuPDF's stream and a string. A caller reads the settings first, takes the stream from
 * them, edits the decoded content and writes it back to the same stream.
 */
#include "implementation/formfill/text_field_content.h"

#include <algorithm>

#include "core/mupdf_guard.h"
#include "core/stream_load.h"

namespace pdsdk::forms {
namespace {

// The share of the height inside its clip that one line of text may take in a low field:
// MuPDF sets the letters from half a size below the middle of the field to about half a
// size above it, and they keep room from the clip's edges.
constexpr float kLowFieldShare = 0.6f;

}  // namespace

// With border 1, a height of 20 gives max(16, 10.8) = 16, and a height of 5 gives max(1, 1.8) =
// 1.8. The two terms meet at seven border widths.
float OneLineTallest(float height, float border) {
    const float padding = kFieldPaddingInBorderWidths * border;
    return std::max(height - 2 * padding, kLowFieldShare * (height - 2 * border));
}

std::optional<TextFieldText> ReadTextFieldText(fz_context* ctx, pdf_annot* widget) {
    TextFieldText field;
    // Stays false when the lambda returns early for another kind of widget or a comb field, so
    // those end as nullopt below.
    bool hasStream = false;
    const bool read = TryMu(ctx, [&] {
        pdf_obj* obj = pdf_annot_obj(ctx, widget);
        const int flags = pdf_field_flags(ctx, obj);
        if (pdf_widget_type(ctx, widget) != PDF_WIDGET_TYPE_TEXT || (flags & PDF_TX_FIELD_IS_COMB))
            return;
        field.multiline = (flags & PDF_TX_FIELD_IS_MULTILINE) != 0;
        field.stream = pdf_dict_getp(ctx, obj, "AP/N");
        const fz_rect rect = pdf_dict_get_rect(ctx, obj, PDF_NAME(Rect));
        const int rotation = pdf_dict_get_int(ctx, pdf_dict_get(ctx, obj, PDF_NAME(MK)), PDF_NAME(R)) % 360;
        // A quarter turn swaps the sides, since the appearance is laid out before it is rotated: a
        // rectangle 100 wide and 20 high with /R 90 gives width 20 and height 100.
        const bool turned = rotation == 90 || rotation == 270;
        field.width = turned ? rect.y1 - rect.y0 : rect.x1 - rect.x0;
        field.height = turned ? rect.x1 - rect.x0 : rect.y1 - rect.y0;
        field.border = pdf_annot_border(ctx, widget);
        field.quadding = pdf_annot_quadding(ctx, widget);
        int components = 0;
        float color[4] = {0, 0, 0, 0};
        pdf_annot_default_appearance(ctx, widget, &field.fontName, &field.size, &components, color);
        field.text = pdf_field_value(ctx, obj);
        hasStream = pdf_is_stream(ctx, field.stream);
    });
    if (!read || !hasStream || !field.text || !*field.text)
        return std::nullopt;
    return field;
}

std::optional<std::string> ReadContent(fz_context* ctx, pdf_obj* stream) {
    fz_buffer* data = nullptr;
    if (!TryMu(ctx, [&] { data = LoadStream(ctx, stream, StreamData::kDecoded); }) || !data)
        return std::nullopt;
    // Drops the buffer on return, so the bytes are copied into the string first, by length and not
    // up to a zero byte.
    const FzBufferPtr held(data);
    unsigned char* bytes = nullptr;
    const size_t length = fz_buffer_storage(ctx, data, &bytes);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

bool WriteContent(fz_context* ctx, pdf_annot* widget, pdf_obj* stream, const std::string& content) {
    fz_buffer* written = nullptr;
    const auto* data = reinterpret_cast<const unsigned char*>(content.data());
    if (!TryMu(ctx, [&] { written = fz_new_buffer_from_copied_data(ctx, data, content.size()); }) || !written)
        return false;
    const FzBufferPtr replacement(written);
    // The final 0 tells MuPDF that the data is not compressed. MuPDF keeps its own reference to
    // the buffer, so ours can be dropped.
    return TryMu(ctx, [&] { pdf_update_stream(ctx, pdf_annot_page(ctx, widget)->doc, stream, replacement.get(), 0); });
}

}  // namespace pdsdk::forms
