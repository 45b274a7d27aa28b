/*
 * Lays out the text of a page mark as a form XObject, and holds the small PDF helpers for it.
 * LayoutTextForm splits the text into lines, turns each into a text object, stacks them from the
 * bottom up, and then writes the form's content and its BBox. Character codes come from the
 * style's font, while the objects refer to the copy embedded for the text, so both must share
 * their codes.
 */
#include "page-design/text_block.h"

#include <vector>

#include "pdf-extensions/content_writer.h"
#include "pdf-extensions/font_standard.h"
#include "core/mupdf_guard.h"
#include "core/objects/font.h"
#include "core/objects/form_object.h"
#include "core/objects/text_object.h"
#include "core/text_encoding.h"

namespace pdsdk {

namespace {

// Characters the font has no code for are left out, so a line can end up with no characters at
// all.
std::vector<TextObjectChar> Encode(const PdfFont& font, const std::u16string& line) {
    std::vector<TextObjectChar> chars;
    for (const char32_t unicode : CodePointsOf(line.c_str())) {
        const int64_t code = font.CodeOf(unicode);
        if (code >= 0)
            chars.push_back(TextObjectChar{static_cast<uint32_t>(code), 0});
    }
    return chars;
}

// The line in the style's font, written with shown: the style's font or its embedded copy,
// which has the same codes.
std::unique_ptr<PageTextObject> TextLine(const std::u16string& line, const TextStyle& style,
                                         const std::shared_ptr<PdfFont>& shown) {
    auto object = std::make_unique<PageTextObject>();
    object->States().graphState = SharedGraphState::Make(GraphStateData{});
    object->States().generalState = SharedGeneralState::Make(GeneralStateData{});
    TextStateData text;
    text.font = shown;
    text.fontSize = style.size;
    object->States().textState = SharedTextState::Make(std::move(text));
    // The colour holds red in its lowest byte, then green, then blue: 0x0000FF is pure red.
    const PaintColor colour = PaintColor::Rgb((style.colour & 0xFF) / 255.0f, ((style.colour >> 8) & 0xFF) / 255.0f,
                                              ((style.colour >> 16) & 0xFF) / 255.0f);
    ColorStateData colours;
    colours.SetFillColor(colour);
    colours.SetStrokeColor(colour);
    object->States().colorState = SharedColorState::Make(std::move(colours));
    object->SetChars(Encode(*style.font, line));
    object->CalcBoundingBox();
    return object;
}

}  // namespace

pdf_obj* AddDefaultMarkFont(pdf_document* doc) {
    fz_context* ctx = Ctx();
    pdf_obj* font = nullptr;
    TryMu(ctx, [&] { font = AddStandardFontDict(ctx, doc, "Helvetica", kEncodingWinAnsi); });
    return font;
}

// Replaces the stream's data with plain bytes. The old Filter and DecodeParms have to go with the
// old data, or a reader would try to decode bytes that are not encoded.
bool SetStreamData(pdf_document* doc, pdf_obj* stream, const std::string& data) {
    fz_context* ctx = Ctx();
    fz_buffer* buffer = nullptr;
    const bool ok = TryMu(ctx, [&] {
        buffer = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(data.data()), data.size());
        pdf_update_stream(ctx, doc, stream, buffer, 0);
        pdf_dict_del(ctx, stream, PDF_NAME(Filter));
        pdf_dict_del(ctx, stream, PDF_NAME(DecodeParms));
    });
    fz_drop_buffer(ctx, buffer);
    return ok;
}

fz_rect LayoutTextForm(FormContentObjects& form, const std::u16string& text, const TextStyle& style,
                       MarkFonts& markFonts) {
    // Done before the checks, so the form loses its earlier objects even when nothing can be laid
    // out.
    form.ClearObjects();
    fz_rect box = fz_empty_rect;
    if (!style.font || !form.Fonts())
        return box;
    const std::shared_ptr<PdfFont> shown = markFonts.Embedded(*form.Fonts(), style.font, text);
    std::vector<std::u16string> lines;
    // Only "\r\n" breaks a line. Empty text still gives one empty line, and a break at the end
    // adds an empty last line.
    for (size_t start = 0;;) {
        const size_t end = text.find(u"\r\n", start);
        lines.push_back(text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos)
            break;
        start = end + 2;
    }
    float y = 0;
    bool any = false;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        auto object = TextLine(*line, style, shown);
        object->SetOrigin(0, y);
        // The box was computed before the origin was set, so it is needed again at the new
        // position.
        object->CalcBoundingBox();
        const fz_rect rect = object->GetRect();
        // A line without characters leaves the box alone but still takes up its gap of 12.
        if (object->CountChars() > 0) {
            box = any ? fz_union_rect(box, rect) : rect;
            any = true;
        }
        y += (rect.y1 - rect.y0) + 12;
        // Inserting at the front undoes the reversed loop, so the content lists the lines from top
        // to bottom.
        form.InsertBefore(form.begin(), std::move(object));
    }
    // With nothing to show, the stream's content and BBox are left unwritten.
    if (!any)
        return fz_empty_rect;
    box = fz_union_rect(box, fz_make_rect(0, 0, 0, 0));
    ContentWriter writer(&form);
    if (!writer.WritePage())
        return fz_empty_rect;
    fz_context* ctx = Ctx();
    pdf_obj* stream = form.Stream();
    if (!TryMu(ctx, [&] { pdf_dict_put_rect(ctx, stream, PDF_NAME(BBox), box); }))
        return fz_empty_rect;
    return box;
}

// Builds a new set of objects by parsing the stream as it is now, independent of objects an
// earlier form holds.
std::shared_ptr<FormContentObjects> ReloadForm(DocumentFonts* fonts, pdf_obj* stream) {
    auto form = std::make_shared<FormContentObjects>(fonts, stream, nullptr);
    form->ParseContent();
    return form;
}

}  // namespace pdsdk
