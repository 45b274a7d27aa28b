#include "implementation/formfill/text_field_faces.h"

#include <mupdf/ucdn.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "annotations/content_numbers.h"
#include "annotations/dict_access.h"
#include "core/fonts/font_system_lookup.h"
#include "core/mupdf_guard.h"
#include "pdf-extensions/font_subset_copy.h"
#include "implementation/formfill/text_field_content.h"

namespace pdsdk::forms {
namespace {

// The name of the face in the appearance's font resources.
constexpr char kFaceResource[] = "FieldFace";
// MuPDF's baseline of one-line field text lies this many sizes below the field's middle.
constexpr float kBaselineBelowMiddle = 0.3f;

// Whether MuPDF's appearance shows the character: its standard fonts in their Latin, Greek
// and Cyrillic encodings, and its Chinese, Japanese and Korean fonts.
bool StandardFontsShow(int c) {
    if (fz_windows_1252_from_unicode(c) > 0 || fz_iso8859_7_from_unicode(c) > 0 || fz_koi8u_from_unicode(c) > 0)
        return true;
    switch (ucdn_get_script(static_cast<uint32_t>(c))) {
    case UCDN_SCRIPT_HANGUL:
    case UCDN_SCRIPT_HIRAGANA:
    case UCDN_SCRIPT_KATAKANA:
    case UCDN_SCRIPT_BOPOMOFO:
    case UCDN_SCRIPT_HAN: return true;
    default: return false;
    }
}

std::u32string CodePoints(const char* text) {
    std::u32string points;
    int c = 0;
    while (*text) {
        text += fz_chartorune(&c, text);
        points += static_cast<char32_t>(c);
    }
    return points;
}

// An installed face with every character of the text; null when there is none.
fz_font* CoveringFace(fz_context* ctx, const std::u32string& text) {
    SystemFontRequest request;
    request.family = "Helvetica";
    request.fallbackFamilies = {"sans-serif"};
    request.characters = text;
    const std::optional<SystemFontFace> face = FindSystemFont(request);
    if (!face)
        return nullptr;
    fz_font* font = nullptr;
    bool covers = false;
    const char* path = face->path.c_str();
    const int index = face->index;
    const char32_t* points = text.c_str();
    const size_t count = text.size();
    TryMu(ctx, [&] {
        font = fz_new_font_from_file(ctx, nullptr, path, index, 0);
        covers = pdf_font_writing_supported(font);
        for (size_t i = 0; covers && i < count; ++i)
            covers = points[i] == U' ' || fz_encode_character(ctx, font, static_cast<int>(points[i])) > 0;
    });
    if (!covers && font) {
        fz_drop_font(ctx, font);
        return nullptr;
    }
    return font;
}

// The face to embed: face cut down to the characters of the text, its glyphs keeping their
// numbers, so that the codes written for face stay right; face itself where it cannot be cut.
FzFontPtr EmbeddedFace(fz_context* ctx, fz_font* face, const std::u32string& text) {
    const std::optional<FaceSubset> subset = SubsetFace(ctx, face, std::vector<char32_t>(text.begin(), text.end()));
    fz_font* cut = nullptr;
    if (subset && !subset->tag.empty()) {
        const std::vector<uint8_t>& bytes = subset->program.bytes;
        fz_buffer* buffer = nullptr;
        TryMu(ctx, [&] {
            buffer = fz_new_buffer_from_copied_data(ctx, bytes.data(), bytes.size());
            cut = fz_new_font_from_buffer(ctx, nullptr, buffer, 0, 0);
        });
        fz_drop_buffer(ctx, buffer);
    }
    return FzFontPtr(cut ? cut : fz_keep_font(ctx, face));
}

// The colour operator MuPDF wrote first in its text block.
std::string ColourLine(const std::string& content, size_t textBegin) {
    const size_t start = textBegin + std::strlen(kFieldTextBegin);
    const size_t end = content.find('\n', start);
    return end == std::string::npos ? std::string() : content.substr(start, end + 1 - start);
}

}  // namespace

void ShowTextInCoveringFace(fz_context* ctx, pdf_annot* widget) {
    const std::optional<TextFieldText> field = ReadTextFieldText(ctx, widget);
    if (!field || field->multiline)
        return;
    const std::u32string text = CodePoints(field->text);
    if (std::all_of(text.begin(), text.end(), [](char32_t c) { return StandardFontsShow(static_cast<int>(c)); }))
        return;
    std::optional<std::string> content = ReadContent(ctx, field->stream);
    const size_t begin = content ? content->find(kFieldTextBegin) : std::string::npos;
    const size_t end = content ? content->rfind(kFieldTextEnd) : std::string::npos;
    if (begin == std::string::npos || end == std::string::npos || end < begin ||
        content->find(std::string("/") + kFaceResource + ' ', begin) != std::string::npos)
        return;
    fz_font* loaded = CoveringFace(ctx, text);
    if (!loaded)
        return;
    const FzFontPtr face(loaded);

    // Glyphs and their advance, in font sizes; the face is written as an Identity-H font,
    // whose codes are its glyph numbers.
    std::string glyphs = "<";
    float advance = 0;
    const char32_t* points = text.c_str();
    const size_t count = text.size();
    pdf_obj* fontRef = nullptr;
    if (!TryMu(ctx, [&] {
            for (size_t i = 0; i < count; ++i) {
                const int glyph = fz_encode_character(ctx, loaded, static_cast<int>(points[i]));
                advance += fz_advance_glyph(ctx, loaded, glyph, 0);
                char hex[8];
                fz_snprintf(hex, sizeof hex, "%04x", glyph & 0xFFFF);
                glyphs += hex;
            }
        }))
        return;
    const FzFontPtr embedded = EmbeddedFace(ctx, loaded, text);
    if (!TryMu(ctx, [&] { fontRef = pdf_add_cid_font(ctx, pdf_annot_page(ctx, widget)->doc, embedded.get()); }))
        return;
    const PdfObjPtr held(fontRef);
    pdf_obj* fonts = annot::EnsureDict(annot::EnsureDict(field->stream, "Resources"), "Font");
    if (!fonts)
        return;
    annot::PutObject(fonts, kFaceResource, fontRef);
    glyphs += ">";

    const float size = field->size > 0 ? field->size
                                       : std::min(field->InnerHeight(),
                                                  advance > 0 ? field->InnerWidth() / advance : field->InnerHeight());
    const float spare = field->InnerWidth() - advance * size;
    const float x = field->Padding() + (field->quadding == 1 ? spare / 2 : field->quadding == 2 ? spare : 0);
    const float y = field->Padding() + field->InnerHeight() / 2 - kBaselineBelowMiddle * size;
    std::string block = kFieldTextBegin + ColourLine(*content, begin);
    for (const float value : {x, y}) {
        annot::AppendShortest(block, value);
        block += ' ';
    }
    block += "Td\n/";
    block += kFaceResource;
    block += ' ';
    annot::AppendShortest(block, size);
    block += " Tf\n" + glyphs + " Tj\n" + kFieldTextEnd;
    content->replace(begin, end + std::strlen(kFieldTextEnd) - begin, block);
    WriteContent(ctx, widget, field->stream, *content);
}

}  // namespace pdsdk::forms
