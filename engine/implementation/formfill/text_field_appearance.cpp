#include "implementation/formfill/text_field_appearance.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "annotations/content_numbers.h"
#include "core/mupdf_guard.h"
#include "implementation/formfill/text_field_content.h"
#include "implementation/formfill/text_field_faces.h"

namespace pdsdk::forms {
namespace {

// The height of one line of a multi-line field that MuPDF draws whole, in sizes: the gap
// between its lines and the descent below the last.
constexpr float kLinesTallest = 1.116f + 0.2f;
// What stands before the text block once it is fitted.
constexpr char kFitted[] = " cm\n";

bool IsFitted(const std::string& content, size_t textBegin) {
    const size_t length = std::strlen(kFitted);
    return textBegin >= length && content.compare(textBegin - length, length, kFitted) == 0;
}

// The standard font MuPDF draws field text in for a /DA font name.
const char* StandardFontFor(const char* name) {
    static constexpr struct {
        const char* name;
        const char* font;
    } kFonts[] = {{"Cour", "Courier"},
                  {"Helv", "Helvetica"},
                  {"TiRo", "Times-Roman"},
                  {"Symb", "Symbol"},
                  {"ZaDb", "ZapfDingbats"}};
    for (const auto& f : kFonts) {
        if (name && std::strcmp(name, f.name) == 0)
            return f.font;
    }
    return "Helvetica";
}

// The advance of the UTF-8 text in the font, in font sizes, measured as MuPDF measures it.
float TextWidth(fz_context* ctx, fz_font* font, const char* text) {
    float width = 0;
    int c = 0;
    while (*text) {
        text += fz_chartorune(&c, text);
        width += fz_advance_glyph(ctx, font, fz_encode_character(ctx, font, c), 0);
    }
    return width;
}

// The size of the text block's first Tf, as MuPDF wrote it; 0 when there is none.
float DrawnSize(const std::string& content, size_t begin, size_t end) {
    const size_t tf = content.find(" Tf", begin);
    if (tf == std::string::npos || tf > end)
        return 0;
    const size_t start = content.find_last_of(" \n", tf - 1);
    if (start == std::string::npos || start < begin)
        return 0;
    float size = 0;
    std::from_chars(content.data() + start + 1, content.data() + tf, size);
    return size;
}

// Text taller than the field drawn at the size that fits. MuPDF sets one line of text at
// size s with its baseline 0.3 s below the middle of the field; the first line of a
// multi-line field, when one line is taller than the field, with its baseline 0.2 s above the
// bottom padding. Lines start at the left padding, the middle or the right padding by
// quadding. The same text at the fitted size is that text scaled about the point of the
// middle line (one line) or of the bottom padding (several) where it starts. A one-line field
// whose /DA asks for the size that fits MuPDF draws at the height inside its padding, which
// in a low field is next to nothing or below nothing (the text then comes out upside down):
// that text is scaled alike, by a negative scale where it was upside down.
void FitText(fz_context* ctx, pdf_annot* widget) {
    const std::optional<TextFieldText> field = ReadTextFieldText(ctx, widget);
    if (!field || field->InnerWidth() <= 0 || (field->multiline && field->InnerHeight() <= 0))
        return;
    const float tallest =
        field->multiline ? field->InnerHeight() / kLinesTallest : OneLineTallest(field->height, field->border);
    // A size of 0 MuPDF fits itself, a multi-line field at 12.
    if (tallest <= 0 || (field->size > 0 && field->size <= tallest) || (field->multiline && field->size <= 0))
        return;
    std::optional<std::string> content = ReadContent(ctx, field->stream);
    const size_t begin = content ? content->find(kFieldTextBegin) : std::string::npos;
    const size_t end = content ? content->rfind(kFieldTextEnd) : std::string::npos;
    if (begin == std::string::npos || end == std::string::npos || end < begin || IsFitted(*content, begin))
        return;
    const float drawn = field->size > 0 ? field->size : DrawnSize(*content, begin, end);
    if (drawn == 0 || (drawn > 0 && drawn <= tallest))
        return;
    fz_font* loaded = nullptr;
    float width = 0;
    if (!TryMu(ctx, [&] {
            loaded = fz_new_base14_font(ctx, StandardFontFor(field->fontName));
            width = TextWidth(ctx, loaded, field->text);
        }))
        return;
    const FzFontPtr font(loaded);
    const float fitted = width > 0 && !field->multiline ? std::min(tallest, field->InnerWidth() / width) : tallest;
    const float scale = fitted / drawn;
    const float centreX =
        field->Padding() + static_cast<float>(std::clamp(field->quadding, 0, 2)) * field->InnerWidth() / 2;
    const float centreY = field->Padding() + (field->multiline ? 0 : field->InnerHeight() / 2);
    std::string matrix = "q\n";
    for (const float value : {scale, 0.0f, 0.0f, scale, centreX * (1 - scale), centreY * (1 - scale)}) {
        annot::AppendShortest(matrix, value);
        matrix += ' ';
    }
    matrix += "cm\n";
    content->insert(end + std::strlen(kFieldTextEnd), "Q\n");
    content->insert(begin, matrix);
    WriteContent(ctx, widget, field->stream, *content);
}

}  // namespace

bool UpdateWidgetAppearance(fz_context* ctx, pdf_annot* widget) {
    int changed = 0;
    TryMu(ctx, [&] { changed = pdf_update_annot(ctx, widget); });
    if (changed)
        MendTextFieldAppearance(ctx, widget);
    return changed != 0;
}

void MendTextFieldAppearance(fz_context* ctx, pdf_annot* widget) {
    // An appearance MuPDF drew for the screen alone lives in the document's local objects,
    // which answer only while they are pushed.
    if (!widget || !TryMu(ctx, [&] { pdf_annot_push_local_xref(ctx, widget); }))
        return;
    ShowTextInCoveringFace(ctx, widget);
    FitText(ctx, widget);
    TryMu(ctx, [&] { pdf_annot_pop_local_xref(ctx, widget); });
}

}  // namespace pdsdk::forms
