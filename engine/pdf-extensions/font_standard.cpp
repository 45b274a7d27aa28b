/*
 * Maps font names to the standard 14 and builds Type1 dictionaries for them that carry no font
 * program. AddStandardFontDict first passes the name through StandardFontName and stops on an
 * empty answer, so BaseFont holds a cleaned name that MuPDF has a built-in font for. PutEncoding
 * then adds the Encoding entry while the dictionary is still private, and the finished dictionary
 * is added to the document last. PutEncoding can throw and relies on the caller's TryMu.
 */
#include "pdf-extensions/font_standard.h"

#include <cstring>

#include "core/mupdf_guard.h"

namespace pdsdk {
namespace {

// The Encoding entry of a predefined encoding: a name, a dictionary of differences from
// WinAnsi, or nothing when the font's own encoding is meant.
void PutEncoding(fz_context* ctx, pdf_obj* font, int encoding) {
    switch (encoding) {
    case kEncodingWinAnsi: pdf_dict_put(ctx, font, PDF_NAME(Encoding), PDF_NAME(WinAnsiEncoding)); return;
    case kEncodingMacRoman: pdf_dict_put_name(ctx, font, PDF_NAME(Encoding), "MacRomanEncoding"); return;
    case kEncodingMacExpert: pdf_dict_put_name(ctx, font, PDF_NAME(Encoding), "MacExpertEncoding"); return;
    case kEncodingPdfDoc: {
        pdf_obj* dict = pdf_dict_put_dict(ctx, font, PDF_NAME(Encoding), 2);
        pdf_dict_put(ctx, dict, PDF_NAME(BaseEncoding), PDF_NAME(WinAnsiEncoding));
        pdf_obj* differences = pdf_dict_put_array(ctx, dict, PDF_NAME(Differences), 64);
        // Differences lists a code followed by the names of consecutive codes, and next is the
        // code the coming name would get without a new number. If codes 24, 25 and 27 are kept,
        // the array reads 24, name, name, 27, name. Starting at -1 forces a number before the
        // first name.
        int next = -1;
        for (int code = 0; code < 256; ++code) {
            const int unicode = fz_unicode_from_pdf_doc_encoding[code];
            const char** names = unicode ? fz_duplicate_glyph_names_from_unicode(unicode) : nullptr;
            const char* name = names && names[0] ? names[0] : nullptr;
            const char* winAnsi = fz_glyph_name_from_win_ansi[code];
            if (!name || (winAnsi && std::strcmp(name, winAnsi) == 0))
                continue;
            if (code != next)
                pdf_array_push_int(ctx, differences, code);
            pdf_array_push_name(ctx, differences, name);
            next = code + 1;
        }
        return;
    }
    // Numbers without a case, 0 among them, write no Encoding entry.
    default: return;
    }
}

}  // namespace

std::string StandardFontName(const char* name) {
    if (!name || !*name)
        return {};
    // Names that are no known alias come back unchanged, so the lookup below decides whether the
    // result is a standard font.
    const char* clean = pdf_clean_font_name(name);
    int length = 0;
    fz_context* ctx = Ctx();
    const unsigned char* data = nullptr;
    if (!TryMu(ctx, [&] { data = fz_lookup_base14_font(ctx, clean, &length); }) || !data)
        return {};
    return clean;
}

pdf_obj* AddStandardFontDict(fz_context* ctx, pdf_document* doc, const char* name, int encoding) {
    const std::string standard = StandardFontName(name);
    if (standard.empty() || !doc)
        return nullptr;
    pdf_obj* font = nullptr;
    pdf_obj* ref = nullptr;
    const bool ok = TryMu(ctx, [&] {
        font = pdf_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, font, PDF_NAME(Type), PDF_NAME(Font));
        pdf_dict_put(ctx, font, PDF_NAME(Subtype), PDF_NAME(Type1));
        pdf_dict_put_name(ctx, font, PDF_NAME(BaseFont), standard.c_str());
        PutEncoding(ctx, font, encoding);
        ref = pdf_add_object(ctx, doc, font);
    });
    // The document holds the dictionary through ref by now; after a throw this releases a
    // half-built one, or null.
    pdf_drop_obj(ctx, font);
    return ok ? ref : nullptr;
}

}  // namespace pdsdk
