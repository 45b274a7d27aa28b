/*
 * Builds the content-stream text of a text box as plain strings, without touching a document. The
 * drawing functions bracket their operators in q and Q, so a colour or line width set in one piece
 * does not reach the next. PlaceCallout is geometry alone; its result is drawn by
 * CalloutLineContent, which shares its pen setup and arrow head with CalloutPointContent.
 * WithOpacity wraps finished content, and the stream's resources must define the state it names.
 */
#include "annotations/freetext_appearance.h"

#include <algorithm>
#include <cmath>

#include "annotations/content_numbers.h"

namespace pdsdk::annot {

namespace {

constexpr double kArrowAngle = 0.34906584;  // 20 degrees
// Points closer than this count as one, which keeps AppendArrowHead from dividing by a length near
// zero.
constexpr double kDegenerateDistance = 0.001;

// "r g b op" with three decimals, then suffix.
void AppendColor(std::string& out, int color, const char* op) {
    const Rgb c = ToRgb(color);
    AppendFixed(out, c.r, 3);
    out += ' ';
    AppendFixed(out, c.g, 3);
    out += ' ';
    AppendFixed(out, c.b, 3);
    out += op;
}

void AppendNumbers(std::string& out, std::initializer_list<double> values) {
    bool first = true;
    for (double v : values) {
        if (!first)
            out += ' ';
        AppendShortest(out, v);
        first = false;
    }
}

void AppendPoint(std::string& out, fz_point p, const char* op) {
    AppendNumbers(out, {p.x, p.y});
    out += op;
}

// The open arrow head at tip, its wings pointing along towards (a unit vector; the x axis
// when the two points meet).
void AppendArrowHead(std::string& out, fz_point tip, fz_point towards) {
    double dx = towards.x - tip.x, dy = towards.y - tip.y;
    const double length = std::hypot(dx, dy);
    if (length < kDegenerateDistance) {
        dx = 1;
        dy = 0;
    } else {
        dx /= length;
        dy /= length;
    }
    // Turns the unit direction 20 degrees to either side and scales it to the wing length: from a
    // tip at (0, 0) with the direction along x, the wings end near (7.52, 2.74) and (7.52, -2.74).
    const double c = std::cos(kArrowAngle), s = std::sin(kArrowAngle);
    const double l = kCalloutArrowLength;
    const fz_point a{static_cast<float>(tip.x + l * (c * dx - s * dy)),
                     static_cast<float>(tip.y + l * (c * dy + s * dx))};
    const fz_point b{static_cast<float>(tip.x + l * (c * dx + s * dy)),
                     static_cast<float>(tip.y + l * (c * dy - s * dx))};
    AppendPoint(out, a, " m\n");
    AppendPoint(out, tip, " l\n");
    AppendPoint(out, b, " l S\n");
}

// Leaves its q open; the caller must append the matching Q after its last stroke.
void BeginCallout(std::string& out, int borderWidth, int frameColor) {
    out += "q\n";
    AppendColor(out, frameColor, " RG\n");
    AppendInt(out, std::max(1, borderWidth));
    out += " w\n";
}

}  // namespace

std::string FreeTextBoxContent(const Box& box, int borderWidth, int frameColor, std::optional<int> fillColor) {
    std::string out;
    const double w = borderWidth;
    const double width = box.right - box.left, height = box.top - box.bottom;
    // The two borders must leave space between them: a border of 2 in a box 4 high leaves none, so
    // the fill colour is ignored there.
    const bool roomy = 2 * w < width && 2 * w < height;
    if (fillColor && roomy) {
        out += "q\n";
        AppendColor(out, *fillColor, " rg \n");
        AppendNumbers(out, {box.left + w, box.bottom + w, width - 2 * w, height - 2 * w});
        out += " re f\nQ\n";
    }
    out += "q\n";
    if (roomy) {
        AppendColor(out, frameColor, " RG \n");
        AppendInt(out, borderWidth);
        out += " w\n";
        // A stroke lies half on each side of its path. With w = 2 a path inset by 1 paints from 0
        // to 2, exactly up to where the fill begins.
        AppendNumbers(out, {box.left + w / 2, box.bottom + w / 2, width - w, height - w});
        out += " re S\n";
    } else {
        AppendColor(out, frameColor, " rg \n");
        AppendNumbers(out, {box.left, box.bottom, width, height});
        out += " re f\n";
    }
    out += "Q\n";
    return out;
}

std::string CalloutLineContent(const CalloutLine& line, int borderWidth, int frameColor) {
    std::string out;
    BeginCallout(out, borderWidth, frameColor);
    AppendPoint(out, line.start, " m\n");
    AppendPoint(out, line.knee, " l\n");
    AppendPoint(out, line.end, " l S\n");
    AppendArrowHead(out, line.start, line.knee);
    out += "Q\n";
    return out;
}

std::string CalloutPointContent(const Box& box, fz_point point, int borderWidth, int frameColor) {
    const float distances[4] = {std::fabs(point.x - box.left), std::fabs(point.x - box.right),
                                std::fabs(point.y - box.bottom), std::fabs(point.y - box.top)};
    const float nearest = *std::min_element(std::begin(distances), std::end(distances));
    fz_point end = nearest == distances[0]   ? fz_point{box.left, point.y}
                   : nearest == distances[1] ? fz_point{box.right, point.y}
                   : nearest == distances[2] ? fz_point{point.x, box.bottom}
                                             : fz_point{point.x, box.top};
    // Beyond a corner the projected point misses the side: for a box 0 0 100 50 and the point
    // (130, 70) the top is nearest, giving (130, 50), pulled back to (100, 50). The max keeps the
    // bounds in the order std::clamp requires.
    end.x = std::clamp(end.x, box.left, std::max(box.left, box.right));
    end.y = std::clamp(end.y, box.bottom, std::max(box.bottom, box.top));
    std::string out;
    BeginCallout(out, borderWidth, frameColor);
    AppendPoint(out, end, " m\n");
    AppendPoint(out, point, " l S\n");
    AppendArrowHead(out, point, end);
    out += "Q\n";
    return out;
}

std::string MarkedTextContent(const std::string& text) {
    if (text.empty())
        return {};
    return "q\n/Tx BMC\n" + text + (text.back() == '\n' ? "" : "\n") + "EMC\nQ\n";
}

std::string WithOpacity(const std::string& content, float opacity) {
    if (opacity >= 0.999f)
        return content;
    // The closing Q follows directly, so content must end in white space, as the pieces built
    // above do.
    return std::string("q\n/") + kFreeTextOpacityState + " gs\n" + content + "Q\n";
}

CalloutLine PlaceCallout(fz_point start, const Box& inner, int borderWidth) {
    const Box r = inner.Normalized();
    const float w = static_cast<float>(borderWidth);
    const float bl = r.left + w, br = r.right - w, bb = r.bottom + w, bt = r.top - w;
    const float mx = (bl + br) / 2, my = (bb + bt) / 2;
    const float d = kCalloutKneeDistance;
    auto left = [&] { return CalloutLine{start, {bl - d, my}, {bl, my}}; };
    auto right = [&] { return CalloutLine{start, {br + d, my}, {br, my}}; };
    // Left and right are tested first, so a start beyond a corner takes a vertical side. With an
    // inner box 0 0 100 50 and a border of 1, (-20, 80) gives the knee (-9, 25) and the end (1,
    // 25).
    if (start.x < bl - d)
        return left();
    if (start.x > br + d)
        return right();
    if (start.y < bb - d)
        return CalloutLine{start, {mx, bb - d}, {mx, bb}};
    if (start.y > bt + d)
        return CalloutLine{start, {mx, bt + d}, {mx, bt}};
    // Reached when the start is inside the box or within the knee distance of it; the nearer half
    // decides.
    return start.x < mx ? left() : right();
}

}  // namespace pdsdk::annot
