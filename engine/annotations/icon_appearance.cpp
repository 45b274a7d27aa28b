/*
 * Draws small vector icons as content-stream text and installs them as an annotation's normal
 * appearance. BuildIconAppearance takes size and colour from the dictionary, has IconContent draw
 * in a box with its origin at the lower left, and passes the result to WriteAppearanceStream.
 */
#include "annotations/icon_appearance.h"

#include <algorithm>

#include "annotations/annot_properties.h"
#include "annotations/appearance_store.h"
#include "annotations/content_numbers.h"

namespace pdsdk::annot {

namespace {

// Colour integers hold red in the lowest byte.
constexpr int kRed = 0x0000FF;
constexpr float kSmallestSide = 1;
constexpr float kFallbackSide = 24;

void Numbers2(std::string& out, std::initializer_list<double> values) {
    for (double v : values) {
        AppendFixed(out, v, 2);
        out += ' ';
    }
}

void RectStroke(std::string& out, double x, double y, double w, double h, const char* op) {
    Numbers2(out, {x, y, w, h});
    out += "re ";
    out += op;
    out += '\n';
}

void Path3(std::string& out, double x1, double y1, double x2, double y2, double x3, double y3, const char* op) {
    Numbers2(out, {x1, y1});
    out += "m ";
    Numbers2(out, {x2, y2});
    out += "l ";
    Numbers2(out, {x3, y3});
    out += "l ";
    out += op;
    out += '\n';
}

}  // namespace

std::string IconContent(const std::string& icon, float w, float h, int color) {
    const Rgb c = ToRgb(color);
    std::string out;
    AppendFixedList(out, 3, c.r, c.g, c.b);
    out += "RG\n1 w 0 J 1 j\n";
    // The margin is 12% of the shorter side, 2.88 for a 24 x 24 icon. It never exceeds 0.12 * w,
    // so even the paperclip's w - 5 * m stays at least 0.4 * w.
    const double m = 0.12 * std::min(w, h);
    if (icon == kStampIcon) {
        RectStroke(out, m, m, w - 2 * m, h - 2 * m, "S");
        Path3(out, 2.2 * m, 0.5 * h, 0.42 * w, 0.74 * h, w - 2.2 * m, 0.26 * h, "S");
    } else if (icon == kPaperclipIcon) {
        RectStroke(out, m, 0.4 * m, w - 2 * m, 0.7 * h, "S");
        RectStroke(out, 2.5 * m, 2.2 * m, w - 5 * m, 0.55 * h, "S");
    } else if (icon == kSpeakerIcon) {
        Path3(out, 2 * m, 0.35 * h, 4 * m, 0.35 * h, 4 * m, 0.65 * h, "f");
        RectStroke(out, 2 * m, 0.3 * h, 1.5 * m, 0.4 * h, "f");
    } else {
        // The fallback for other names, which is how kFilmIcon gets here without a test of its
        // own.
        RectStroke(out, m, m, w - 2 * m, h - 2 * m, "S");
        Path3(out, 0.38 * w, 0.28 * h, 0.38 * w, 0.72 * h, 0.68 * w, 0.5 * h, "f");
    }
    return out;
}

void BuildIconAppearance(pdf_document* doc, pdf_obj* dict, const std::string& icon) {
    if (!doc || !dict)
        return;
    const Box r = ReadRect(dict);
    float w = r.right - r.left, h = r.top - r.bottom;
    // Each side is replaced on its own, so a 100 x 0 rectangle is drawn as 100 x 24.
    if (w < kSmallestSide)
        w = kFallbackSide;
    if (h < kSmallestSide)
        h = kFallbackSide;
    const int color = ReadColor(dict, "C", kRed).value_or(kRed);
    WriteAppearanceStream(doc, dict, "N", Box{0, 0, w, h}, fz_identity, IconContent(icon, w, h, color));
}

}  // namespace pdsdk::annot
