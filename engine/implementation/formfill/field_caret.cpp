#include "implementation/formfill/field_caret.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "IPDF_FormFill.h"
#include "core/mupdf_guard.h"
#include "core/text_encoding.h"
#include "implementation/formfill/text_field_content.h"

namespace pdsdk::forms {
namespace {

// MuPDF's gap between the lines of a multi-line field, in font sizes; used only below the
// last line, where no drawn line shows the gap.
constexpr float kLineHeight = 1.116f;
// MuPDF keeps text this far inside the field's edges.
constexpr float kPadding = 2.0f;
constexpr float kDefaultFontSize = 12.0f;
constexpr float kDefaultAscender = 0.8f;
constexpr float kDefaultDescender = -0.2f;
constexpr float kSameLine = 0.5f;  // in font sizes
// How far below the middle of a one-line field MuPDF puts the baseline, in font sizes.
constexpr float kSingleLineBaseline = 0.3f;

enum Quadding : int { kLeft = 0, kCentre = 1, kRight = 2 };

// One drawn character of the appearance: the caret before and after it.
struct Glyph {
    int ucs = 0;
    CaretLine before;
    CaretLine after;
    float size = 0;
};

struct GlyphDevice {
    fz_device super;
    std::vector<Glyph>* glyphs;
};

float Ascender(fz_context* ctx, fz_font* font) {
    const float value = fz_font_ascender(ctx, font);
    return value > 0.3f && value < 1.5f ? value : kDefaultAscender;
}

float Descender(fz_context* ctx, fz_font* font) {
    const float value = fz_font_descender(ctx, font);
    return value < 0.0f && value > -0.8f ? value : kDefaultDescender;
}

CaretLine LineAt(fz_matrix glyph, float x, float ascender, float descender) {
    return CaretLine{fz_transform_point_xy(x, ascender, glyph), fz_transform_point_xy(x, descender, glyph)};
}

void CollectGlyphs(fz_context* ctx, fz_device* device, const fz_text* text, fz_matrix ctm, fz_colorspace*, const float*,
                   float, fz_color_params) {
    std::vector<Glyph>& glyphs = *reinterpret_cast<GlyphDevice*>(device)->glyphs;
    for (const fz_text_span* span = text->head; span; span = span->next) {
        const float ascender = Ascender(ctx, span->font);
        const float descender = Descender(ctx, span->font);
        for (int i = 0; i < span->len; ++i) {
            const fz_text_item& item = span->items[i];
            if (item.gid < 0)
                continue;  // the further characters of a ligature
            fz_matrix trm = span->trm;
            trm.e = item.x;
            trm.f = item.y;
            const fz_matrix glyph = fz_concat(trm, ctm);
            const float advance = fz_advance_glyph(ctx, span->font, item.gid, span->wmode);
            Glyph read;
            read.ucs = item.ucs;
            read.before = LineAt(glyph, 0, ascender, descender);
            read.after = LineAt(glyph, advance, ascender, descender);
            read.size = std::hypot(glyph.c, glyph.d);
            glyphs.push_back(read);
        }
    }
}

// The characters of the widget's appearance, in the order they are drawn, in page space.
std::vector<Glyph> DrawnGlyphs(const WidgetInfo& widget) {
    std::vector<Glyph> glyphs;
    fz_context* ctx = Ctx();
    fz_device* device = nullptr;
    const bool started = TryMu(ctx, [&] {
        GlyphDevice* collector = fz_new_derived_device(ctx, GlyphDevice);
        collector->super.fill_text = CollectGlyphs;
        collector->glyphs = &glyphs;
        device = &collector->super;
    });
    if (started) {
        TryMu(ctx, [&] {
            fz_matrix pageCtm;
            pdf_page_transform(ctx, pdf_annot_page(ctx, widget.annot), nullptr, &pageCtm);
            pdf_run_annot(ctx, widget.annot, device, fz_invert_matrix(pageCtm), nullptr);
            fz_close_device(ctx, device);
        });
    }
    fz_drop_device(ctx, device);
    return glyphs;
}

// The size the first characters typed into an empty one-line text field are drawn at, its
// /DA size given (0 asks for the size that fits): MuPDF draws them at that size, or for 0 at
// the height inside the padding, and a field lower than that size shows them at the size that
// fits it, as its appearance is mended. Not positive when the field is too low to show any.
float OneLineSize(const WidgetInfo& widget, float daSize) {
    fz_context* ctx = Ctx();
    float border = 1;
    TryMu(ctx, [&] { border = pdf_annot_border(ctx, widget.annot); });
    const float height = widget.rect.y1 - widget.rect.y0;
    const float tallest = OneLineTallest(height, border);
    const float drawn = daSize > 0 ? daSize : height - 2 * kFieldPaddingInBorderWidths * border;
    return drawn > 0 && drawn <= tallest ? drawn : tallest;
}

// Where the caret of an empty field stands: at the padding on the side its quadding names,
// one font size high, centred in a one-line field and below the top of a multi-line one.
CaretLine EmptyFieldCaret(const WidgetInfo& widget, float* size) {
    fz_context* ctx = Ctx();
    const char* font = nullptr;
    float fontSize = 0;
    int components = 0;
    float colour[4] = {};
    int quadding = kLeft;
    TryMu(ctx, [&] {
        pdf_annot_default_appearance(ctx, widget.annot, &font, &fontSize, &components, colour);
        quadding = pdf_to_int(ctx, pdf_dict_get_inheritable(ctx, widget.obj, PDF_NAME(Q)));
    });
    const fz_rect& r = widget.rect;
    const float height = r.y1 - r.y0;
    const bool multiline = (widget.fieldFlags & kFieldMultiline) != 0;
    if (widget.kind == kFormFieldText && !multiline && !(widget.fieldFlags & PDF_TX_FIELD_IS_COMB))
        fontSize = OneLineSize(widget, fontSize);
    if (fontSize <= 0)
        fontSize = std::min(kDefaultFontSize, std::max(1.0f, height - 2 * kPadding));
    *size = fontSize;
    float x = r.x0 + kPadding;
    if (quadding == kCentre)
        x = (r.x0 + r.x1) / 2;
    else if (quadding == kRight)
        x = r.x1 - kPadding;
    // Metrics of the font MuPDF writes fields in when their own font is not at hand.
    float ascender = kDefaultAscender;
    float descender = kDefaultDescender;
    fz_font* helvetica = nullptr;
    TryMu(ctx, [&] {
        helvetica = fz_new_base14_font(ctx, "Helvetica");
        ascender = Ascender(ctx, helvetica);
        descender = Descender(ctx, helvetica);
    });
    fz_drop_font(ctx, helvetica);
    const float baseline =
        multiline ? r.y1 - kPadding - ascender * fontSize : (r.y0 + r.y1) / 2 - kSingleLineBaseline * fontSize;
    return CaretLine{fz_make_point(x, baseline + ascender * fontSize),
                     fz_make_point(x, baseline + descender * fontSize)};
}

CaretLine Shifted(const CaretLine& line, fz_point by) {
    return CaretLine{fz_make_point(line.top.x + by.x, line.top.y + by.y),
                     fz_make_point(line.bottom.x + by.x, line.bottom.y + by.y)};
}

bool OnSameLine(const CaretLine& a, const CaretLine& b, float size) {
    return std::fabs(a.bottom.y - b.bottom.y) < size * kSameLine;
}

bool SplitsPair(const std::u16string& text, size_t position) {
    return position > 0 && position < text.size() && IsHighSurrogate(text[position - 1]) &&
           IsLowSurrogate(text[position]);
}

float Distance(const CaretLine& line, fz_point point) {
    const float x = point.x - line.bottom.x;
    const float low = std::min(line.bottom.y, line.top.y);
    const float high = std::max(line.bottom.y, line.top.y);
    const float y = point.y < low ? low - point.y : (point.y > high ? point.y - high : 0.0f);
    return x * x + y * y * 4;  // rows weigh more than columns
}

}  // namespace

std::vector<CaretLine> CaretStops(const WidgetInfo& widget, const std::u16string& text) {
    std::vector<CaretLine> stops(text.size() + 1);
    if (!widget.annot)
        return stops;
    const std::vector<Glyph> glyphs = DrawnGlyphs(widget);
    float size = 0;
    CaretLine current = EmptyFieldCaret(widget, &size);
    CaretLine lineStart = current;
    float lineGap = size * kLineHeight;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsLowSurrogate(text[i]) && i > 0 && IsHighSurrogate(text[i - 1])) {
            stops[i] = stops[i - 1];
            continue;
        }
        const char16_t c = text[i];
        if (c == u'\n' || c == u'\r') {
            stops[i] = current;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                continue;  // one break for the pair
            current = Shifted(lineStart, fz_make_point(0, -lineGap));
            lineStart = current;
            continue;
        }
        // A space the layout left out where it wrapped the line has no glyph.
        const bool drawn = next < glyphs.size() && (c != u' ' || glyphs[next].ucs == u' ');
        if (!drawn) {
            stops[i] = current;
            continue;
        }
        const Glyph& glyph = glyphs[next++];
        if (glyph.size > 0)
            size = glyph.size;
        if (next == 1 || !OnSameLine(glyph.before, glyphs[next - 2].before, size)) {
            if (next > 1)
                lineGap =
                    std::max(std::fabs(glyphs[next - 2].before.bottom.y - glyph.before.bottom.y), size * kSameLine);
            lineStart = glyph.before;
        }
        stops[i] = glyph.before;
        current = glyph.after;
    }
    stops[text.size()] = current;
    return stops;
}

size_t NearestStop(const std::vector<CaretLine>& stops, const std::u16string& text, fz_point point) {
    size_t best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < stops.size(); ++i) {
        if (SplitsPair(text, i))
            continue;
        const float distance = Distance(stops[i], point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

size_t StopOnOtherLine(const std::vector<CaretLine>& stops, const std::u16string& text, size_t position, int step) {
    if (position >= stops.size())
        return position;
    const CaretLine& from = stops[position];
    const float height = std::fabs(from.top.y - from.bottom.y);
    // The nearest row in the direction of step: its bottom y.
    float rowY = 0;
    bool found = false;
    for (const CaretLine& stop : stops) {
        const float dy = (stop.bottom.y - from.bottom.y) * -static_cast<float>(step);
        if (dy > height * kSameLine && (!found || dy < (rowY - from.bottom.y) * -static_cast<float>(step))) {
            rowY = stop.bottom.y;
            found = true;
        }
    }
    if (!found)
        return position;
    size_t best = position;
    float bestDx = std::numeric_limits<float>::max();
    for (size_t i = 0; i < stops.size(); ++i) {
        if (SplitsPair(text, i) || std::fabs(stops[i].bottom.y - rowY) > height * kSameLine)
            continue;
        const float dx = std::fabs(stops[i].bottom.x - from.bottom.x);
        if (dx < bestDx) {
            bestDx = dx;
            best = i;
        }
    }
    return best;
}

}  // namespace pdsdk::forms
