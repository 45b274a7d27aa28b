/*
 * Turns the quadrilaterals or the caret box of an annotation into PDF drawing operators and stores
 * them as its normal appearance. BuildMarkupAppearance gathers content for each complete
 * quadrilateral and settles /Rect before reading it as the stream's box; resources come last
 * because they belong to the written stream. Operators and resources are tied by name: a state
 * called with gs must be added under the same name. Quadrilateral marks use page coordinates,
 * which the stream's matrix moves to the origin, while the caret is drawn from its own origin and
 * needs a shifted /BBox.
 */
#include "annotations/markup_appearance.h"

#include <algorithm>
#include <cmath>

#include "IPDF_Annot.h"
#include "annotations/annot_properties.h"
#include "annotations/appearance_store.h"
#include "annotations/content_numbers.h"
#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"

namespace pdsdk::annot {

namespace {

// A miter limit is 1 / sin(half the join angle), so 0.5 makes Squiggly write a limit of 2.
constexpr float kSinPiOver6 = 0.5f;
// Pi/2 rounded to single precision; its cosine is about -4.4e-8 rather than 0, so the offsets in
// Squiggly keep a tiny part along the line.
constexpr double kHalfPiSingle = 1.5707963705062866;

// Marks without a /C: highlights in yellow, the other marks in red.
int DefaultColor(int type) { return type == kAnnotHighlight ? 0x00FFFF : 0x0000FF; }

struct Quad {
    double x1, y1, x2, y2, x3, y3, x4, y4;
};

// Numbers past the end read as 0, so an index beyond the array gives a quadrilateral at the origin
// instead of an invalid access.
Quad QuadAt(const std::vector<double>& n, size_t i) {
    auto at = [&](size_t k) { return 8 * i + k < n.size() ? n[8 * i + k] : 0.0; };
    return Quad{at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7)};
}

// The number list ends in a separator, which pop_back drops; op must therefore begin with its own
// space.
std::string Rgb6(int color, const char* op) {
    const Rgb c = ToRgb(color);
    std::string s;
    AppendFixedList(s, 6, c.r, c.g, c.b);
    s.pop_back();
    return s + op;
}

// The closing Q restores the state saved by the q in kUnderlinePrefixHead, so this may only follow
// that prefix.
void Segment(std::string& out, double x1, double y1, double x2, double y2) {
    out += "1 w ";
    AppendFixedList(out, 6, x1, y1);
    out += "m ";
    AppendFixedList(out, 6, x2, y2);
    out += "l S\n Q\n";
}

// Corners are joined in the order 1, 2, 4, 3, because the third point is the lower left one;
// following the stored order would cross the sides.
void Highlight(std::string& out, const Quad& q) {
    AppendFixedList(out, 6, q.x1, q.y1);
    out += "m ";
    AppendFixedList(out, 6, q.x2, q.y2);
    out += "l ";
    AppendFixedList(out, 6, q.x4, q.y4);
    out += "l ";
    AppendFixedList(out, 6, q.x3, q.y3);
    out += "l h f\n";
}

// Draws a zigzag along a base line one eighth of the height above the bottom. For a level
// quadrilateral 16 high, s and a are 2: the pen is 2 wide, each step advances 4, and the points
// lie alternately 2 above and 2 below the base line.
void Squiggly(std::string& out, const Quad& q) {
    const double s = (q.y2 - q.y4) * 0.125;
    const double yE = q.y4 + s;
    const double a = std::max(1.0, std::abs(s));
    const double xS = q.x1 + (q.x3 - q.x1) * 0.125;
    const double yS = q.y3 + (q.y1 - q.y3) * 0.125;
    const double xE = q.x2 + (q.x4 - q.x2) * 0.125;
    double dx = (xE - xS) * 0.125, dy = (yE - yS) * 0.125;
    const double length = std::hypot(dx, dy);
    // Scales the direction to length a; a line of no length is not divided by zero and keeps dx
    // and dy at 0.
    if (length > 0) {
        dx = dx / length * a;
        dy = dy / length * a;
    }
    const double c = std::cos(kHalfPiSingle), sn = std::sin(kHalfPiSingle);
    // u1 is the step turned a quarter to the left and u2 a quarter to the right, giving the two
    // sides of the zigzag.
    const double u1x = c * dx - sn * dy, u1y = sn * dx + c * dy;
    const double u2x = c * dx + sn * dy, u2y = -sn * dx + c * dy;
    AppendFixed(out, a, 6);
    out += " w 1 J 1 j\n ";
    AppendFixed(out, 1.0 / kSinPiOver6, 3);
    out += " M\n ";
    AppendFixedList(out, 6, xS + u1x, yS + u1y);
    out += "m ";
    double x = xS, y = yS;
    // Bounded by the horizontal run of the line: each step advances 2·|dx| at least a.
    for (int k = 1; k < 100000; ++k) {
        if (!(x <= std::max(xS, xE) && y == std::max(yS, yE)))
            break;
        x += 2 * dx;
        y -= 2 * dy;
        const bool odd = k % 2 == 1;
        AppendFixedList(out, 6, x + (odd ? u2x : u1x), y + (odd ? u2y : u1y));
        out += "l ";
        if (x < std::min(xS, xE))
            break;
    }
    out += "S\n";
}

const char* kUnderlinePrefixHead = "1 0 0 1 0 0 cm q /DeviceRGB CS ";
const char* kUnderlinePrefixTail = " SCN /DeviceRGB cs 1 1 1 scn 1 0 0 1 0 0 cm\n";

// Draws a chevron from the origin, with the first /RD margin as its measure: the line is about m
// wide and the apex about 5m high. With a /Rect 10 wide and m = 2, product is 20000, q is 19999 /
// 1000 = 19.999, the line width 1.9999, and the path runs from (0, 0) over (3, 9.9995) to (6, 0).
void CaretSymbol(std::string& out, pdf_obj* dict, int color) {
    const Box r = ReadRect(dict);
    const std::vector<double> rd = Numbers(Get(dict, "RD"));
    const double m = rd.empty() ? 0 : rd[0];
    const float product = static_cast<float>(m) * 10000.f;
    const float q = static_cast<float>((std::floor(static_cast<double>(product) - 0.5)) / 1000.0);
    const double w = (r.right - r.left) - 2 * m;
    out += "/XTTrans gs   ";
    out += Rgb6(color, " RG ");
    AppendFixed(out, q / 10.0, 4);
    out += " w 0 0 m ";
    AppendFixedList(out, 4, w / 2, q / 2.0);
    out += "l ";
    AppendFixed(out, w, 4);
    out += " 0 l S ";
}

// Resources of a markup form: /ProcSet [/PDF] and the graphics state name with the opacity.
pdf_obj* AddMarkupResources(pdf_obj* stream, const char* stateName, float opacity) {
    pdf_obj* resources = EnsureDict(stream, "Resources");
    fz_context* ctx = Ctx();
    pdf_obj* state = nullptr;
    TryMu(ctx, [&] {
        // Putting a new array replaces the old one, so the second call made for a caret does not
        // list /PDF twice.
        pdf_obj* procsets = pdf_dict_put_array(ctx, resources, PDF_NAME(ProcSet), 1);
        pdf_array_push(ctx, procsets, PDF_NAME(PDF));
    });
    pdf_obj* states = EnsureDict(resources, "ExtGState");
    state = EnsureDict(states, stateName);
    PutName(state, "Type", "ExtGState");
    PutNumber(state, "CA", opacity);
    PutNumber(state, "ca", opacity);
    PutBool(state, "AIS", false);
    return state;
}

// Decides both whether the chevron is drawn and whether /BBox is shifted for it, so the two agree.
// A caret that fails the test still gets a stream, with empty content.
bool CaretReady(pdf_obj* dict) { return Has(dict, "Rect") && Has(dict, "RD") && !Has(dict, "Sy"); }

}  // namespace

// Gives an empty string for a type other than the four marks.
std::string MarkupQuadContent(int type, const std::vector<double>& numbers, size_t index, int color) {
    const Quad q = QuadAt(numbers, index);
    std::string out;
    switch (type) {
    case kAnnotHighlight:
        out = "/TransGs gs " + Rgb6(color, " rg ");
        Highlight(out, q);
        break;
    case kAnnotUnderline:
        out = kUnderlinePrefixHead + Rgb6(color, kUnderlinePrefixTail);
        // The line is 1 wide and centred 0.5 below the text, so it covers the strip from the lower
        // edge to 1 below it.
        Segment(out, q.x3, q.y3 - 0.5, q.x4, q.y4 - 0.5);
        break;
    case kAnnotStrikeOut:
        out = kUnderlinePrefixHead + Rgb6(color, kUnderlinePrefixTail);
        // The line runs 1.5 below half height at either end: with y1 = 20 and y3 = 10 it starts at
        // 13.5.
        Segment(out, q.x3, q.y1 - (q.y1 - q.y3) * 0.5 - 1 - 0.5, q.x4, q.y2 - (q.y2 - q.y4) * 0.5 - 1 - 0.5);
        break;
    case kAnnotSquiggly:
        out = "/TransGs gs " + Rgb6(color, " RG ");
        Squiggly(out, q);
        break;
    default: break;
    }
    return out;
}

void BuildMarkupAppearance(pdf_document* doc, pdf_obj* dict, int type) {
    if (!doc || !dict)
        return;
    const int color = ReadColor(dict, "C", DefaultColor(type)).value_or(DefaultColor(type));
    std::string content;
    if (type == kAnnotCaret) {
        if (CaretReady(dict))
            CaretSymbol(content, dict, color);
    } else if (Has(dict, "QuadPoints")) {
        const std::vector<double> numbers = Numbers(Get(dict, "QuadPoints"));
        double quadBottom = 0;
        Box covered;
        // The division drops an incomplete group of numbers at the end.
        for (size_t i = 0; i < numbers.size() / 8; ++i) {
            content += MarkupQuadContent(type, numbers, i, color);
            const Quad q = QuadAt(numbers, i);
            const double low = std::min({q.y1, q.y2, q.y3, q.y4});
            quadBottom = i == 0 ? low : std::min(quadBottom, low);
            const Box quad{static_cast<float>(std::min({q.x1, q.x2, q.x3, q.x4})), static_cast<float>(low),
                           static_cast<float>(std::max({q.x1, q.x2, q.x3, q.x4})),
                           static_cast<float>(std::max({q.y1, q.y2, q.y3, q.y4}))};
            covered = i == 0 ? quad
                             : Box{std::min(covered.left, quad.left), std::min(covered.bottom, quad.bottom),
                                   std::max(covered.right, quad.right), std::max(covered.top, quad.top)};
        }
        // Files of other producers may give a /Rect that misses the marked text; the
        // appearance is drawn inside /Rect, which then becomes the box of the quadrilaterals.
        if (numbers.size() >= 8) {
            const Box stored = ReadRect(dict);
            // A /Rect that already encloses the marks keeps its margins; otherwise it is replaced,
            // not merged.
            if (covered.left < stored.left || covered.right > stored.right || covered.bottom < stored.bottom ||
                covered.top > stored.top)
                WriteRect(dict, covered);
        }
        // The underline is drawn 1 below the text: /Rect reaches down to it, once.
        if (type == kAnnotUnderline && numbers.size() >= 8) {
            Box r = ReadRect(dict);
            // Taking the minimum keeps rebuilds stable: text ending at 100 gives a bottom of 99,
            // and the next build finds 99 and leaves it.
            r.bottom = std::min(r.bottom, static_cast<float>(quadBottom - 1));
            WriteRect(dict, r);
        }
    }
    // Read only now, so that the box and matrix of the stream match the /Rect adjusted above.
    const Box box = ReadRect(dict);
    const float opacity = static_cast<float>(NumberAt(dict, "CA").value_or(1.0));
    pdf_obj* stream = WriteAppearanceStream(doc, dict, "N", box, fz_translate(-box.left, -box.bottom), content);
    if (!stream)
        return;
    AddMarkupResources(stream, kMarkupStateName, opacity);
    if (type == kAnnotHighlight) {
        pdf_obj* group = EnsureDict(stream, "Group");
        PutName(group, "Type", "Group");
        PutName(group, "S", "Transparency");
        // Multiply darkens what lies beneath instead of covering it, so the marked text stays
        // readable. The state looked up here exists only after AddMarkupResources has run.
        PutName(Get(Get(Get(stream, "Resources"), "ExtGState"), kMarkupStateName), "BM", "Multiply");
    } else if (type == kAnnotCaret && CaretReady(dict)) {
        const std::vector<double> rd = Numbers(Get(dict, "RD"));
        const float w = box.right - box.left, h = box.top - box.bottom;
        auto at = [&](size_t i) { return i < rd.size() ? rd[i] : 0.0; };
        // The chevron starts at (0, 0), so the box begins one margin to the left of and below it.
        // With margins of 2 and a /Rect of 10 by 15, /BBox is [-2 -2 8 13], still 10 by 15.
        PutNumbers(stream, "BBox", {-at(0), -at(1), w - at(2), h - at(3)});
        pdf_obj* caret = AddMarkupResources(stream, kCaretStateName, opacity);
        PutName(caret, "BM", "Normal");
    }
}

}  // namespace pdsdk::annot
