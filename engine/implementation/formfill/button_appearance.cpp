#include "implementation/formfill/button_appearance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "annotations/content_numbers.h"
#include "core/mupdf_guard.h"
#include "pdf-extensions/font_standard.h"
#include "implementation/formfill/form_widgets.h"

namespace pdsdk::forms {
namespace {

using annot::AppendShortest;

constexpr const char* kMarkFontName = "ZaDb";
constexpr const char* kMarkFontBase = "ZapfDingbats";
constexpr char kCheckMark = '4';  // a check mark in ZapfDingbats
constexpr char kRadioMark = 'l';  // a filled circle in ZapfDingbats
constexpr float kDefaultBorderWidth = 1;
// Kept clear around a mark sized to fit its box, as a share of the box's smaller side.
constexpr float kMarkPadding = 0.1f;
// Distance of a quarter circle's Bézier control points from its ends, per unit of radius.
constexpr float kCircleControl = 0.551915f;
// The outline of the check mark at size 1, for when the font cannot be measured.
constexpr fz_rect kCheckMarkBounds = {0.035f, -0.014f, 0.811f, 0.705f};

// A colour of /MK or /DA: 1 (gray), 3 (RGB) or 4 (CMYK) components; none when count is 0.
struct Colour {
    int count = 0;
    float values[4] = {0, 0, 0, 0};
};

// What a button's appearances are made of, as its dictionary describes them.
struct ButtonLook {
    float width = 0;  // the box in the appearance's own space, turned by /MK /R
    float height = 0;
    int rotation = 0;  // 0, 90, 180 or 270
    float border = kDefaultBorderWidth;
    Colour borderColour;
    Colour background;
    Colour markColour;   // none: black
    float markSize = 0;  // 0: as large as the box allows
    char mark = kCheckMark;
    bool round = false;
};

// Which of a widget's state appearances have to be built.
struct MissingStates {
    bool off = false;
    bool on = false;
    pdf_obj* onState = nullptr;  // the on state's name, held by the document
};

// ReadColour to FormMarkFont are plain MuPDF calls: they run inside TryMu.

void ReadColour(fz_context* ctx, pdf_obj* array, Colour* colour) {
    const int count = pdf_array_len(ctx, array);
    if (count != 1 && count != 3 && count != 4)
        return;
    colour->count = count;
    for (int i = 0; i < count; ++i)
        colour->values[i] = std::clamp(pdf_array_get_real(ctx, array, i), 0.0f, 1.0f);
}

float BorderWidth(fz_context* ctx, pdf_obj* widget) {
    pdf_obj* width = pdf_dict_get(ctx, pdf_dict_get(ctx, widget, PDF_NAME(BS)), PDF_NAME(W));
    if (!pdf_is_number(ctx, width))
        width = pdf_array_get(ctx, pdf_dict_get(ctx, widget, PDF_NAME(Border)), 2);
    return pdf_is_number(ctx, width) ? std::max(pdf_to_real(ctx, width), 0.0f) : kDefaultBorderWidth;
}

// The default appearance text: the field's, inherited, else the form's; null without one.
const char* DefaultAppearance(fz_context* ctx, pdf_document* doc, pdf_obj* widget) {
    pdf_obj* da = pdf_dict_get_inheritable(ctx, widget, PDF_NAME(DA));
    if (!pdf_is_string(ctx, da))
        da = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/DA");
    return pdf_is_string(ctx, da) ? pdf_to_str_buf(ctx, da) : nullptr;
}

// The caption character of /MK /CA: its first character when that is printable ASCII,
// in PDFDocEncoding or behind a UTF-16 byte-order mark.
char CaptionMark(fz_context* ctx, pdf_obj* caption, char fallback) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(pdf_to_str_buf(ctx, caption));
    const size_t length = pdf_to_str_len(ctx, caption);
    unsigned char first = 0;
    if (length >= 4 && bytes[0] == 0xFE && bytes[1] == 0xFF && bytes[2] == 0)
        first = bytes[3];
    else if (length >= 1)
        first = bytes[0];
    return first > 0x20 && first < 0x7F ? static_cast<char>(first) : fallback;
}

void ReadLook(fz_context* ctx, pdf_document* doc, pdf_obj* widget, ButtonLook* look) {
    const fz_rect rect = pdf_dict_get_rect(ctx, widget, PDF_NAME(Rect));
    look->width = std::fabs(rect.x1 - rect.x0);
    look->height = std::fabs(rect.y1 - rect.y0);
    pdf_obj* mk = pdf_dict_get(ctx, widget, PDF_NAME(MK));
    const int rotation = (pdf_dict_get_int(ctx, mk, PDF_NAME(R)) % 360 + 360) % 360;
    look->rotation = rotation % 90 == 0 ? rotation : 0;
    if (look->rotation == 90 || look->rotation == 270)
        std::swap(look->width, look->height);
    look->round = (pdf_field_flags(ctx, widget) & kFieldRadio) != 0;
    look->mark = CaptionMark(ctx, pdf_dict_get(ctx, mk, PDF_NAME(CA)), look->round ? kRadioMark : kCheckMark);
    ReadColour(ctx, pdf_dict_get(ctx, mk, PDF_NAME(BC)), &look->borderColour);
    ReadColour(ctx, pdf_dict_get(ctx, mk, PDF_NAME(BG)), &look->background);
    look->border = BorderWidth(ctx, widget);
    if (const char* da = DefaultAppearance(ctx, doc, widget)) {
        const char* font = nullptr;
        float size = 0;
        int count = 0;
        float colour[4] = {0, 0, 0, 0};
        pdf_parse_default_appearance(ctx, da, &font, &size, &count, colour);
        look->markSize = std::max(size, 0.0f);
        if (count == 1 || count == 3 || count == 4) {
            look->markColour.count = count;
            std::copy(colour, colour + count, look->markColour.values);
        }
    }
}

bool IsToggleButton(fz_context* ctx, pdf_obj* widget) {
    return pdf_name_eq(ctx, pdf_dict_get_inheritable(ctx, widget, PDF_NAME(FT)), PDF_NAME(Btn)) &&
           (pdf_field_flags(ctx, widget) & kFieldPushButton) == 0;
}

void FindMissingStates(fz_context* ctx, pdf_obj* widget, MissingStates* missing) {
    if (!IsToggleButton(ctx, widget))
        return;
    pdf_obj* normal = pdf_dict_getp(ctx, widget, "AP/N");
    if (pdf_is_stream(ctx, normal))
        return;
    missing->onState = pdf_button_field_on_state(ctx, widget);
    missing->on = !pdf_is_stream(ctx, pdf_dict_get(ctx, normal, missing->onState));
    // A sound on appearance beside no off appearance is a look of its own: nothing shows
    // while the button is off.
    missing->off = missing->on && !pdf_is_stream(ctx, pdf_dict_get(ctx, normal, PDF_NAME(Off)));
}

// A ZapfDingbats font of the form's default resources that uses the font's own encoding.
pdf_obj* FormMarkFont(fz_context* ctx, pdf_document* doc) {
    pdf_obj* fonts = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/DR/Font");
    for (int i = 0; i < pdf_dict_len(ctx, fonts); ++i) {
        pdf_obj* font = pdf_dict_get_val(ctx, fonts, i);
        if (pdf_is_dict(ctx, font) && pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type1)) &&
            !strcmp(pdf_dict_get_name(ctx, font, PDF_NAME(BaseFont)), kMarkFontBase) &&
            !pdf_dict_get(ctx, font, PDF_NAME(Encoding)))
            return font;
    }
    return nullptr;
}

// The font the marks are written in: the form's own ZapfDingbats, else a new one.
PdfObjPtr MarkFont(pdf_document* doc) {
    fz_context* ctx = Ctx();
    pdf_obj* font = nullptr;
    TryMu(ctx, [&] { font = pdf_keep_obj(ctx, FormMarkFont(ctx, doc)); });
    if (!font)
        font = AddStandardFontDict(ctx, doc, kMarkFontBase, kEncodingBuiltin);
    return PdfObjPtr(font);
}

// The outline of the mark in text space at size 1.
fz_rect MarkBounds(pdf_document* doc, pdf_obj* font, char mark) {
    fz_context* ctx = Ctx();
    fz_rect bounds = kCheckMarkBounds;
    pdf_font_desc* desc = nullptr;
    TryMu(ctx, [&] {
        desc = pdf_load_font(ctx, doc, nullptr, font);
        const int glyph = pdf_font_cid_to_gid(ctx, desc, static_cast<unsigned char>(mark));
        const fz_rect outline = fz_bound_glyph(ctx, desc->font, glyph, fz_identity);
        if (!fz_is_empty_rect(outline))
            bounds = outline;
    });
    pdf_drop_font(ctx, desc);
    return bounds;
}

void AppendNumbers(std::string& out, std::initializer_list<float> numbers) {
    for (const float number : numbers) {
        AppendShortest(out, number);
        out += ' ';
    }
}

void AppendColour(std::string& out, const Colour& colour, bool stroke) {
    for (int i = 0; i < colour.count; ++i)
        AppendNumbers(out, {colour.values[i]});
    if (colour.count == 1)
        out += stroke ? "G\n" : "g\n";
    else if (colour.count == 3)
        out += stroke ? "RG\n" : "rg\n";
    else
        out += stroke ? "K\n" : "k\n";
}

void AppendCircle(std::string& out, float cx, float cy, float r) {
    const float c = r * kCircleControl;
    AppendNumbers(out, {cx, cy + r});
    out += "m\n";
    AppendNumbers(out, {cx + c, cy + r, cx + r, cy + c, cx + r, cy});
    out += "c\n";
    AppendNumbers(out, {cx + r, cy - c, cx + c, cy - r, cx, cy - r});
    out += "c\n";
    AppendNumbers(out, {cx - c, cy - r, cx - r, cy - c, cx - r, cy});
    out += "c\n";
    AppendNumbers(out, {cx - r, cy + c, cx - c, cy + r, cx, cy + r});
    out += "c\n";
}

// The background and the border: what every state shows.
std::string FrameContent(const ButtonLook& look) {
    const float w = look.width;
    const float h = look.height;
    const float radius = std::min(w, h) / 2;
    std::string out = "q\n";
    if (look.background.count > 0) {
        AppendColour(out, look.background, false);
        if (look.round) {
            AppendCircle(out, w / 2, h / 2, radius);
        } else {
            AppendNumbers(out, {0, 0, w, h});
            out += "re\n";
        }
        out += "f\n";
    }
    const float b = look.border;
    if (b > 0 && look.borderColour.count > 0) {
        AppendNumbers(out, {b});
        out += "w\n";
        AppendColour(out, look.borderColour, true);
        if (look.round) {
            AppendCircle(out, w / 2, h / 2, std::max(radius - b / 2, 0.0f));
        } else {
            AppendNumbers(out, {b / 2, b / 2, std::max(w - b, 0.0f), std::max(h - b, 0.0f)});
            out += "re\n";
        }
        out += "s\n";
    }
    out += "Q\n";
    return out;
}

// The caption character, centred in the box at the default appearance's size (fitted to the
// box inside its border when that size is 0).
std::string MarkContent(const ButtonLook& look, const fz_rect& bounds) {
    const float markWidth = bounds.x1 - bounds.x0;
    const float markHeight = bounds.y1 - bounds.y0;
    float size = look.markSize;
    if (size <= 0) {
        const float clear = look.border + kMarkPadding * std::min(look.width, look.height);
        const float roomX = std::max(look.width - 2 * clear, 0.0f);
        const float roomY = std::max(look.height - 2 * clear, 0.0f);
        size = std::min(markWidth > 0 ? roomX / markWidth : roomX, markHeight > 0 ? roomY / markHeight : roomY);
    }
    if (size <= 0)
        return {};
    std::string out = "q\nBT\n";
    if (look.markColour.count > 0)
        AppendColour(out, look.markColour, false);
    else
        out += "0 g\n";
    out += '/';
    out += kMarkFontName;
    out += ' ';
    AppendNumbers(out, {size});
    out += "Tf\n";
    AppendNumbers(out, {(look.width - size * markWidth) / 2 - size * bounds.x0,
                        (look.height - size * markHeight) / 2 - size * bounds.y0});
    out += "Td\n(";
    if (look.mark == '(' || look.mark == ')' || look.mark == '\\')
        out += '\\';
    out += look.mark;
    out += ") Tj\nET\nQ\n";
    return out;
}

// Puts a new form XObject of the content under /AP /N /state; false when MuPDF failed.
bool StoreStateAppearance(pdf_document* doc, pdf_obj* widget, pdf_obj* state, const ButtonLook& look, pdf_obj* font,
                          const std::string& content) {
    fz_context* ctx = Ctx();
    const char* bytes = content.data();
    const size_t length = content.size();
    fz_buffer* data = nullptr;
    pdf_obj* resources = nullptr;
    pdf_obj* form = nullptr;
    const bool ok = TryMu(ctx, [&] {
        pdf_obj* ap = pdf_dict_get(ctx, widget, PDF_NAME(AP));
        if (!pdf_is_dict(ctx, ap))
            ap = pdf_dict_put_dict(ctx, widget, PDF_NAME(AP), 1);
        pdf_obj* normal = pdf_dict_get(ctx, ap, PDF_NAME(N));
        if (!pdf_is_dict(ctx, normal))
            normal = pdf_dict_put_dict(ctx, ap, PDF_NAME(N), 2);
        if (font) {
            resources = pdf_new_dict(ctx, doc, 1);
            pdf_dict_puts(ctx, pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), 1), kMarkFontName, font);
        }
        data = fz_new_buffer_from_copied_data(ctx, reinterpret_cast<const unsigned char*>(bytes), length);
        form = pdf_new_xobject(ctx, doc, fz_make_rect(0, 0, look.width, look.height),
                               fz_rotate(static_cast<float>(look.rotation)), resources, data);
        pdf_dict_put(ctx, normal, state, form);
    });
    pdf_drop_obj(ctx, form);
    pdf_drop_obj(ctx, resources);
    fz_drop_buffer(ctx, data);
    return ok;
}

}  // namespace

bool MendStateAppearances(pdf_document* doc, pdf_obj* widget) {
    if (!doc || !widget)
        return false;
    fz_context* ctx = Ctx();
    PdfObjPtr font;
    bool built = false;
    for (pdf_obj* member : FieldWidgets(widget)) {
        MissingStates missing;
        ButtonLook look;
        if (!TryMu(ctx, [&] { FindMissingStates(ctx, member, &missing); }) || !(missing.off || missing.on))
            continue;
        if (!TryMu(ctx, [&] { ReadLook(ctx, doc, member, &look); }))
            continue;
        const std::string frame = FrameContent(look);
        if (missing.off)
            built = StoreStateAppearance(doc, member, PDF_NAME(Off), look, nullptr, frame) || built;
        if (missing.on) {
            if (!font)
                font = MarkFont(doc);
            const std::string mark = MarkContent(look, MarkBounds(doc, font.get(), look.mark));
            built = StoreStateAppearance(doc, member, missing.onState, look, font.get(), frame + mark) || built;
        }
    }
    return built;
}

}  // namespace pdsdk::forms
