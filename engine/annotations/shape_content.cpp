/*
 * Turns annotation entries into the operators of a shape's content stream and writes the finished
 * result back. ShapeStyle::Of gathers the style, ContentHeader writes it as graphics state, which
 * has to stand before the path it applies to, and the path functions add coordinates of the page.
 * Line endings and measurement labels come after the main path is painted, as they do painting of
 * their own. FinishAppearance runs last, with the rectangle the earlier steps have widened, and
 * shifts the page coordinates to that rectangle's corner.
 */
#include "annotations/shape_content.h"

#include <algorithm>
#include <cmath>

#include "IPDF_Annot.h"
#include "annotations/annot_properties.h"
#include "annotations/appearance_store.h"
#include "annotations/content_numbers.h"
#include "annotations/dict_access.h"

namespace pdsdk::annot {

namespace {

constexpr float kPointsPerScreenUnit = 0.013888889f;  // 1 / 72, how the units have always been counted
constexpr float kMinimumExtent = 10.472727f;          // 16 screen units
constexpr float kMinimumHalfExtent = 5.2363634f;
// Half the usual circle factor 0.5522848, because it is multiplied by the full width or height of
// the box and not by a radius.
constexpr double kEllipseKappa = 0.2761424;
constexpr double kCmPerPoint = 2.54 / 72;
constexpr char kSquaredSign = '\xB2';  // superscript two in WinAnsiEncoding

void AppendShapeColor(std::string& out, int color, const char* op) {
    const Rgb rgb = ToRgb(color);
    AppendFixedList(out, 6, rgb.r, rgb.g, rgb.b);
    out += op;
}

}  // namespace

float ScreenUnits(float n) { return n / 110 / kPointsPerScreenUnit; }
// A width of 0 or less counts as 1, so the margin does not drop to nothing: the smallest result is
// 0.6545 points.
float SizeBase(int width) { return ScreenUnits(static_cast<float>(std::max(width, 1))); }
// Three units more than the border width: width 1 gives 4 units, or 2.618 points.
float EndingBase(int width) { return ScreenUnits(static_cast<float>(std::max(width, 1) + 3)); }

ShapeStyle ShapeStyle::Of(pdf_obj* dict) {
    ShapeStyle style;
    if (auto c = ReadColor(dict, "C", 0)) {
        style.hasStroke = true;
        style.stroke = *c;
    }
    if (auto c = ReadColor(dict, "IC", 0)) {
        style.hasFill = true;
        style.fill = *c;
    }
    style.width = ReadBorderWidth(dict);
    style.borderStyle = ReadBorderStyle(dict);
    style.opacity = ReadOpacity(dict);
    style.intent = ReadMeasureIntent(dict);
    return style;
}

std::string ContentHeader(pdf_obj* dict, const ShapeStyle& style, HeaderKind kind) {
    std::string out;
    // Without a colour operator the stream keeps the initial colour of the PDF graphics state,
    // which is black.
    if (style.hasStroke)
        AppendShapeColor(out, style.stroke, "RG ");
    if (style.hasFill)
        AppendShapeColor(out, style.fill, "rg ");
    AppendInt(out, style.width);
    // A cloud gets bevelled joins (2 j), the others mitred ones (0 j); where two bumps meet at a
    // sharp angle a mitre would stick out as a spike.
    switch (kind) {
    case HeaderKind::Line: out += " w\n0 J 0 j\n"; break;
    case HeaderKind::CloudyShape: out += " w 0 J 2 j\n"; break;
    case HeaderKind::Shape:
    case HeaderKind::PolyLine: out += " w 0 J 0 j\n"; break;
    }
    if (kind != HeaderKind::CloudyShape && style.borderStyle == kBorderDashed)
        out += DashOperator(dict);
    // The name refers to a resource that FinishAppearance adds under the same test, so the two
    // conditions have to stay alike.
    if (style.opacity != 1.0f) {
        out += '/';
        out += kOpacityStateName;
        out += " gs ";
    }
    return out;
}

std::string DashOperator(pdf_obj* dict) {
    pdf_obj* dashes = nullptr;
    // A /BS dictionary wins over /Border even when it has no /D; the dashes are then 3 3.
    if (pdf_obj* bs = Get(dict, "BS"); IsDict(bs)) {
        dashes = Get(bs, "D");
    } else if (pdf_obj* border = Get(dict, "Border"); Length(border) >= 4) {
        dashes = Item(border, 3);
    }
    std::vector<int> values;
    if (!IsArray(dashes)) {
        values = {3, 3};
    } else {
        // Lengths are cut to whole numbers. The loop that writes them takes pairs, so an odd count
        // repeats its last value: [4] becomes "[4 4]0 d".
        for (double v : Numbers(dashes))
            values.push_back(static_cast<int>(v));
        if (values.empty())
            values = {0, 0};
        else if (values.size() % 2 == 1)
            values.push_back(values.back());
    }
    std::string out = "[";
    for (size_t i = 0; i < values.size(); i += 2) {
        if (i)
            out += ' ';
        AppendInt(out, values[i]);
        out += ' ';
        AppendInt(out, values[i + 1]);
    }
    out += "]0 d\n";
    return out;
}

// Any /S other than the name S counts as cloudy; a /BE without /S does not.
bool IsCloudyBorder(pdf_obj* dict) {
    pdf_obj* effect = Get(dict, "BE");
    if (!IsDict(effect))
        return false;
    pdf_obj* style = Get(effect, "S");
    return style && !NameIs(style, "S");
}

fz_rect RectLessRD(pdf_obj* dict) {
    const Box r = ReadRect(dict);
    fz_rect rect{r.left, r.bottom, r.right, r.top};
    pdf_obj* rd = Get(dict, "RD");
    if (Length(rd) != 4)
        return rect;
    // The entries are taken off left, bottom, right and top: 0 0 100 50 with /RD [2 3 4 5] becomes
    // 2 3 96 45.
    const std::vector<double> d = Numbers(rd);
    rect = {static_cast<float>(rect.x0 + d[0]), static_cast<float>(rect.y0 + d[1]), static_cast<float>(rect.x1 - d[2]),
            static_cast<float>(rect.y1 - d[3])};
    return Normalized(rect);
}

Points ReadVertices(pdf_obj* dict) {
    pdf_obj* array = Get(dict, "Vertices");
    if (!IsArray(array))
        return {};
    const int n = Length(array);
    // An empty array gives one point at the origin while a missing one gives none, so callers that
    // test for emptiness see a difference.
    if (n == 0)
        return {{0, 0}};
    Points points;
    for (int i = 0; i < n; i += 2) {
        pdf_obj* x = Item(array, i);
        // The first entry that is not a number ends the list; the points before it are kept.
        if (!IsNumber(x))
            break;
        if (i + 1 >= n) {
            // An odd count: the last x takes the y of the point before it.
            points.push_back({static_cast<float>(Number(x)), points.empty() ? 0.0f : points.back().y});
            break;
        }
        pdf_obj* y = Item(array, i + 1);
        if (!IsNumber(y))
            break;
        points.push_back({static_cast<float>(Number(x)), static_cast<float>(Number(y))});
    }
    return points;
}

// Starts at the middle of the left side and runs clockwise over the top in four curves. For the
// box 0 0 100 50 the first leaves (0,25), is steered by (0,38.81) and (22.39,50), and ends at
// (50,50). An empty or inverted box gives no path, and closing the path is left to the caller.
std::string BuildEllipsePath(const fz_rect& r) {
    std::string out;
    if (r.x0 >= r.x1 || r.y0 >= r.y1)
        return out;
    const double cx = (r.x0 + r.x1) / 2.0, cy = (r.y0 + r.y1) / 2.0;
    const double kx = (r.x1 - r.x0) * kEllipseKappa, ky = (r.y1 - r.y0) * kEllipseKappa;
    AppendFixedList(out, 6, r.x0, cy);
    out += "m\n";
    const double curves[4][6] = {{r.x0, cy + ky, cx - kx, r.y1, cx, r.y1},
                                 {cx + kx, r.y1, r.x1, cy + ky, r.x1, cy},
                                 {r.x1, cy - ky, cx + kx, r.y0, cx, r.y0},
                                 {cx - kx, r.y0, r.x0, cy - ky, r.x0, cy}};
    for (const auto& c : curves) {
        AppendFixedList(out, 6, c[0], c[1], c[2], c[3], c[4], c[5]);
        out += "c\n";
    }
    return out;
}

std::string BuildPolygonPath(const Points& vertices, fz_rect& box, float growX, float growY) {
    std::string out;
    if (vertices.empty())
        return out;
    fz_rect bounds{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
    for (size_t i = 0; i < vertices.size(); ++i) {
        const fz_point p = vertices[i];
        AppendFixedList(out, 6, p.x, p.y);
        out += i == 0 ? "m\n" : "l\n";
        bounds = United(bounds, {p.x, p.y, p.x, p.y});
    }
    out += "h\n";
    box = Normalized(Grown(bounds, growX, growY));
    ApplyMinimumExtent(box);
    return out;
}

// Each axis is widened on its own around its centre: a side from 8 to 12 becomes 4.76 to 15.24,
// while a side that is long enough stays as it is.
void ApplyMinimumExtent(fz_rect& r) {
    if (std::fabs(r.x1 - r.x0) < kMinimumExtent) {
        const float centre = (r.x0 + r.x1) / 2;
        r.x0 = centre - kMinimumHalfExtent;
        r.x1 = centre + kMinimumHalfExtent;
    }
    if (std::fabs(r.y1 - r.y0) < kMinimumExtent) {
        const float centre = (r.y0 + r.y1) / 2;
        r.y0 = centre - kMinimumHalfExtent;
        r.y1 = centre + kMinimumHalfExtent;
    }
}

std::string FormatMeasureValue(int kind, double points) {
    std::string out;
    if (kind == kMeasureAreaKind) {
        // An area needs the length factor twice: 5184 square points, a square with sides of 72,
        // come out as 6.45.
        AppendFixed(out, points * kCmPerPoint * kCmPerPoint, 2);
        out += " cm";
        out += kSquaredSign;
    } else {
        AppendFixed(out, points * kCmPerPoint, 2);
        out += " cm";
    }
    return out;
}

// Works with rough widths per character, not font metrics: "12.50 cm" at size 10 is seven
// characters of 5.5 and a space of 3, together 41.5.
double EstimateLabelWidth(const std::string& text, double size) {
    double width = 0;
    for (char c : text)
        width += c == kSquaredSign ? 0.45 * size : c == ' ' ? 0.3 * size : 0.55 * size;
    return width;
}

std::string BuildMeasureLabel(int kind, double value, double x, double y, double size, int color) {
    const Rgb rgb = ToRgb(color);
    // The q and Q pair keeps the label's fill colour and font from reaching what is appended
    // later.
    std::string out = "q ";
    AppendFixedList(out, 3, rgb.r, rgb.g, rgb.b);
    out += "rg BT /";
    out += kLabelFontName;
    out += ' ';
    AppendFixed(out, size, 1);
    out += " Tf ";
    AppendFixedList(out, 2, x, y);
    out += "Td (";
    // Written without escaping, as a formatted value holds no parentheses or backslashes.
    out += FormatMeasureValue(kind, value);
    out += ") Tj ET Q\n";
    return out;
}

void AppendVertexMeasureLabel(int kind, const Points& v, std::string& content, int color) {
    const size_t n = v.size();
    if (n < 2)
        return;
    double cx = 0, cy = 0;
    for (const fz_point& p : v) {
        cx += p.x;
        cy += p.y;
    }
    // This is the average of the vertices and not the centroid of the area, so closely set
    // vertices draw the label towards them.
    cx /= n;
    cy /= n;
    double value = 0;
    if (kind == kMeasurePerimeterKind) {
        for (size_t i = 1; i < n; ++i)
            value += std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
    } else if (kind == kMeasureAreaKind && n >= 3) {
        double sum = 0;
        // The shoelace sum, with the last vertex wrapping to the first. A square with sides of 72
        // gives 10368 either way round apart from the sign, and half of that is its area, 5184.
        for (size_t i = 0; i < n; ++i) {
            const fz_point a = v[i], b = v[(i + 1) % n];
            sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        value = std::fabs(sum) / 2;
    }
    // Vertices on one line enclose no area, and coinciding ones have no length; neither gets a
    // label.
    if (value <= 0)
        return;
    constexpr double kLabelSize = 10;
    const double width = EstimateLabelWidth(FormatMeasureValue(kind, value), kLabelSize);
    // Starts half the estimated width left of the centre, with the baseline 3.6 below it so that
    // the text sits about level with the centre.
    content += BuildMeasureLabel(kind, value, cx - width / 2, cy - 3.6, kLabelSize, color);
}

void AppendEndings(pdf_obj* dict, const ShapeStyle& style, const OpenEnds& ends, bool measuring, std::string& content,
                   fz_rect& rect) {
    const float e = EndingBase(style.width);
    // A measurement has arrows at both ends whatever /LE says.
    const int codes[2] = {measuring ? kEndingOpenArrow : ReadLineEnding(dict, 0),
                          measuring ? kEndingOpenArrow : ReadLineEnding(dict, 1)};
    const fz_point at[2] = {ends.start, ends.end};
    const fz_point towards[2] = {ends.startDirection, ends.endDirection};
    std::string path;
    for (int i = 0; i < 2; ++i) {
        if (codes[i] == kEndingNone)
            continue;
        const fz_rect covered = AppendLineEnding(path, codes[i], at[i], towards[i], 2.5 * e, 1.25 * e);
        content += path;
        if (IsClosedEnding(codes[i]))
            content += style.hasFill ? "h\nB\n" : "h\nS\n";
        else
            content += "S\n";
        // The rectangle has to take in the endings, because a viewer clips the appearance to its
        // box.
        rect = United(rect, Grown(covered, e, e));
    }
}

void FinishAppearance(pdf_document* doc, pdf_obj* dict, const fz_rect& rect, const std::string& content, bool measuring,
                      float opacity) {
    // The translation brings the corner of rect to the origin: with rect 100 200 150 260 the page
    // point (100,200) lands on (0,0).
    const Box box{rect.x0, rect.y0, rect.x1, rect.y1};
    WriteRect(dict, box);
    // The font and opacity entries belong to the stream's resources, so they are added only once
    // it has been written.
    if (!WriteAppearanceStream(doc, dict, "N", box, fz_translate(-rect.x0, -rect.y0), content))
        return;
    if (measuring)
        AddLabelFontResource(dict);
    if (opacity != 1.0f)
        AddOpacityExtGState(dict, opacity);
}

}  // namespace pdsdk::annot
