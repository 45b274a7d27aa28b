/*
 * Draws line annotations and distance rulers, and tells whether a point hits one.
 * ReadLeaderGeometry turns /L, /LL and /LLE into six points that both the builder and the hit test
 * use, so what is hit matches what is drawn. The builder collects the content and a bounding
 * rectangle side by side, and FinishAppearance gets both at the end.
 */
#include "annotations/line_appearance.h"

#include <cmath>
#include <vector>

#include "IPDF_Annot.h"
#include "annotations/annot_properties.h"
#include "annotations/content_numbers.h"
#include "annotations/dict_access.h"
#include "annotations/shape_appearance.h"
#include "annotations/shape_content.h"
#include "core/mupdf_guard.h"

namespace pdsdk::annot {

namespace {

// Leader lines are left out when both /LL and /LLE are smaller than this, in points.
constexpr double kLeaderDrawThreshold = 0.5;
constexpr double kLabelSize = 10;
constexpr double kLabelBaselineDrop = 3.6;

// The index is that of the x value: 0 for the start, 2 for the end.
fz_point At(pdf_obj* dict, int index) {
    pdf_obj* l = Get(dict, "L");
    return {static_cast<float>(Number(Item(l, index))), static_cast<float>(Number(Item(l, index + 1)))};
}

void SetEnd(pdf_obj* dict, int index, fz_point p) {
    if (!dict)
        return;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        pdf_obj* l = pdf_dict_get(ctx, dict, PDF_NAME(L));
        if (!l) {
            l = pdf_dict_put_array(ctx, dict, PDF_NAME(L), 4);
        } else if (!pdf_is_array(ctx, l)) {
            return;
        }
        // A short or new array is filled with zeros to four numbers, so that both writes below hit
        // existing places and an end not yet set reads as (0, 0).
        while (pdf_array_len(ctx, l) < 4)
            pdf_array_push_real(ctx, l, 0);
        // put_drop hands the new number's reference to the array, so nothing is left to release
        // here.
        pdf_array_put_drop(ctx, l, index, pdf_new_real(ctx, p.x));
        pdf_array_put_drop(ctx, l, index + 1, pdf_new_real(ctx, p.y));
    });
}

fz_point Plus(fz_point p, fz_point n, double k) {
    return {static_cast<float>(p.x + n.x * k), static_cast<float>(p.y + n.y * k)};
}

// Adds the path without painting it; the caller must follow with S, and one S paints all the
// segments added since the last.
void AppendSegment(std::string& out, fz_point a, fz_point b) {
    AppendFixedList(out, 6, a.x, a.y);
    out += "m\n";
    AppendFixedList(out, 6, b.x, b.y);
    out += "l\n";
}

}  // namespace

fz_point LineStart(pdf_obj* dict) { return At(dict, 0); }
fz_point LineEnd(pdf_obj* dict) { return At(dict, 2); }
void SetLineStart(pdf_obj* dict, fz_point p) { SetEnd(dict, 0, p); }
void SetLineEnd(pdf_obj* dict, fz_point p) { SetEnd(dict, 2, p); }

// The line is moved sideways by the size of /LL, to the left of the direction P1 to P2 when /LL is
// positive and to the right when negative. For (0, 0) to (100, 0) with /LL -36 and /LLE 5, S1 is
// (0, -36), S2 is (100, -36) and E1 is (0, -41).
LeaderGeometry ReadLeaderGeometry(pdf_obj* dict) {
    LeaderGeometry g;
    g.p1 = LineStart(dict);
    g.p2 = LineEnd(dict);
    const double ll = NumberAt(dict, "LL").value_or(0);
    const double lle = NumberAt(dict, "LLE").value_or(0);
    const double dx = g.p2.x - g.p1.x, dy = g.p2.y - g.p1.y;
    const double length = std::hypot(dx, dy);
    // A line of no length has no direction; the zero vector leaves all six points on the ends
    // instead of dividing by 0.
    const fz_point u =
        length > 0 ? fz_point{static_cast<float>(dx / length), static_cast<float>(dy / length)} : fz_point{0, 0};
    const fz_point n = ll >= 0 ? fz_point{-u.y, u.x} : fz_point{u.y, -u.x};
    g.s1 = Plus(g.p1, n, std::fabs(ll));
    g.s2 = Plus(g.p2, n, std::fabs(ll));
    g.e1 = Plus(g.p1, n, std::fabs(ll) + lle);
    g.e2 = Plus(g.p2, n, std::fabs(ll) + lle);
    return g;
}

void BuildLineAppearance(pdf_document* doc, pdf_obj* dict) {
    if (!dict)
        return;
    const ShapeStyle style = ShapeStyle::Of(dict);
    const bool ruler = style.intent == kMeasureRuler;
    // The defaults are stored in the dictionary, and before the geometry is read, because
    // ReadLeaderGeometry takes them from there. If either key exists, the ruler's own values
    // stand.
    if (ruler && !Has(dict, "LL") && !Has(dict, "LLE")) {
        PutNumber(dict, "LL", kRulerLeaderLength);
        PutNumber(dict, "LLE", kRulerLeaderExtension);
    }
    const LeaderGeometry g = ReadLeaderGeometry(dict);
    if (g.p1.x == g.p2.x && g.p1.y == g.p2.y)
        return;  // a line of no length keeps its old appearance
    std::string content = ContentHeader(dict, style, HeaderKind::Line);
    fz_rect bounds{g.p1.x, g.p1.y, g.p1.x, g.p1.y};
    for (const fz_point& p : {g.p2, g.s1, g.s2, g.e1, g.e2})
        bounds = United(bounds, {p.x, p.y, p.x, p.y});
    const double ll = NumberAt(dict, "LL").value_or(0);
    const double lle = NumberAt(dict, "LLE").value_or(0);
    if ((Has(dict, "LL") || Has(dict, "LLE")) &&
        (std::fabs(ll) >= kLeaderDrawThreshold || std::fabs(lle) >= kLeaderDrawThreshold)) {
        // No S follows the leader lines: they are painted together with the first piece of the
        // main line below.
        AppendSegment(content, g.p1, g.e1);
        AppendSegment(content, g.p2, g.e2);
    }
    // The label gives the distance between the measured points P1 and P2, not the length of the
    // leaders.
    const double distance = std::hypot(g.p2.x - g.p1.x, g.p2.y - g.p1.y);
    const double labelWidth =
        ruler ? EstimateLabelWidth(FormatMeasureValue(kMeasureDistance, distance), kLabelSize) : 0;
    const fz_point middle{(g.s1.x + g.s2.x) / 2, (g.s1.y + g.s2.y) / 2};
    const double drawn = std::hypot(g.s2.x - g.s1.x, g.s2.y - g.s1.y);
    // Half the label and 4 points of air to each side of the middle. A label 40 wide gives a gap
    // of 24, so the line is split only when longer than 52, which leaves more than 2 points at
    // each end. A shorter one is drawn unbroken.
    const double gap = labelWidth / 2 + 4;
    if (ruler && drawn > 2 * gap + 4) {
        const fz_point v{static_cast<float>((g.s2.x - g.s1.x) / drawn), static_cast<float>((g.s2.y - g.s1.y) / drawn)};
        AppendSegment(content, g.s1, Plus(middle, v, -gap));
        content += "S\n";
        AppendSegment(content, Plus(middle, v, gap), g.s2);
        content += "S\n";
    } else {
        AppendSegment(content, g.s1, g.s2);
        content += "S\n";
    }
    const float e = EndingBase(style.width);
    fz_rect rect = Normalized(Grown(bounds, e, e));
    ApplyMinimumExtent(rect);
    // Each end comes with the direction pointing outward, away from the other end.
    const OpenEnds ends{g.s1, {g.s1.x - g.s2.x, g.s1.y - g.s2.y}, g.s2, {g.s2.x - g.s1.x, g.s2.y - g.s1.y}};
    AppendEndings(dict, style, ends, ruler, content, rect);
    if (ruler) {
        // The baseline lies 3.6 below the middle, so this box reaches 2 points below it and 10,
        // the label size, above. Joining it to rect keeps the text within the appearance's box
        // when the line is short or steep.
        const fz_rect label{static_cast<float>(middle.x - labelWidth / 2 - 2), static_cast<float>(middle.y - 5.6),
                            static_cast<float>(middle.x + labelWidth / 2 + 2), static_cast<float>(middle.y + 6.4)};
        rect = United(rect, label);
        content += BuildMeasureLabel(kMeasureDistance, distance, middle.x - labelWidth / 2,
                                     middle.y - kLabelBaselineDrop, kLabelSize, style.stroke);
    }
    FinishAppearance(doc, dict, rect, content, ruler, style.opacity);
}

bool HitTestLine(pdf_obj* dict, float x, float y) {
    // /Rect is tested first, so a point outside it misses even when it is close to the line.
    if (!dict || !ReadRect(dict).Contains(x, y))
        return false;
    const LeaderGeometry g = ReadLeaderGeometry(dict);
    const double t = HitTolerance(ReadBorderWidth(dict));
    const fz_point p{x, y};
    return HitTestSegment(g.p1, g.p2, t, p) || HitTestSegment(g.s1, g.s2, t, p) || HitTestSegment(g.p1, g.e1, t, p) ||
           HitTestSegment(g.p2, g.e2, t, p);
}

}  // namespace pdsdk::annot
