/*
 * Holds the outlines of the note icons and turns them into path operators. NoteIconPath picks a
 * drawing function by name, which fills a list of tagged points scaled to the box, and
 * WritePathArray converts that list to text. The tags are the contract between the two: 1 starts a
 * subpath, 2 adds a line, and three points in a row tagged 3 form one Bézier curve. No closing
 * operator is written, so outlines return to their first point themselves. Inner outlines become
 * holes only when the caller fills by the even-odd rule.
 */
#include "annotations/note_icons.h"

#include <cmath>
#include <map>

#include "annotations/content_numbers.h"

namespace pdsdk::annot {

namespace {

// 4/3 * (sqrt(2) - 1), the usual handle length for drawing a quarter circle of radius 1 as one
// cubic curve.
constexpr float kCircleFactor = 0.5522848f;

using Path = std::vector<IconPoint>;

void Move(Path& p, float x, float y) { p.push_back({x, y, 1}); }
void Line(Path& p, float x, float y) { p.push_back({x, y, 2}); }
// The two control points come first and the end point last; the curve starts at the point added
// before it, so a path cannot begin with one.
void Curve(Path& p, float x1, float y1, float x2, float y2, float x3, float y3) {
    p.push_back({x1, y1, 3});
    p.push_back({x2, y2, 3});
    p.push_back({x3, y3, 3});
}

// A closed ellipse from its leftmost point through the top, the right and the bottom.
void Ellipse(Path& p, float cx, float cy, float rx, float ry) {
    // The handles scale with each radius separately, so the four curves also meet smoothly in a
    // box that is not square.
    const float kx = kCircleFactor * rx, ky = kCircleFactor * ry;
    Move(p, cx - rx, cy);
    Curve(p, cx - rx, cy + ky, cx - kx, cy + ry, cx, cy + ry);
    Curve(p, cx + kx, cy + ry, cx + rx, cy + ky, cx + rx, cy);
    Curve(p, cx + rx, cy - ky, cx + kx, cy - ry, cx, cy - ry);
    Curve(p, cx - kx, cy - ry, cx - rx, cy - ky, cx - rx, cy);
}

// A triangle standing on its base; in a 20 by 20 box its corners are (2, 2), (10, 17.3) and (18,
// 2).
Path Insert(float w, float h) {
    Path p;
    Move(p, w / 10, h / 10);
    Line(p, w / 2, 13 * h / 15);
    Line(p, 9 * w / 10, h / 10);
    Line(p, w / 10, h / 10);
    return p;
}

// An arrowhead whose back is notched: at 20 by 20 the tip is at x = 19.3 and the notch at x = 5.3,
// both at half height.
Path RightPointer(float w, float h) {
    Path p;
    Move(p, 29 * w / 30, h / 2);
    Line(p, w / 30, h / 6);
    Line(p, 4 * w / 15, h / 2);
    Line(p, w / 30, 5 * h / 6);
    Line(p, 29 * w / 30, h / 2);
    return p;
}

// The base of the head lies 3w/5 below the top of the box, so the head follows the width while the
// shaft takes up extra height: at 20 by 20 the base is at 8, at 20 by 40 at 28. The shaft needs h
// above 9w/14, or the base would fall below its foot at h/15.
Path UpArrow(float w, float h) {
    Path p;
    Move(p, w / 2, 14 * h / 15);
    Line(p, 9 * w / 10, h - 3 * w / 5);
    Line(p, 3 * w / 5, h - 3 * w / 5);
    Line(p, 3 * w / 5, h / 15);
    Line(p, 2 * w / 5, h / 15);
    Line(p, 2 * w / 5, h - 3 * w / 5);
    Line(p, w / 10, h - 3 * w / 5);
    Line(p, w / 2, 14 * h / 15);
    return p;
}

// A thin shaft ending in an open chevron. The shaft is 2w/25 thick, 1.6 at a width of 20, and
// stays so when only the height changes.
Path RightArrow(float w, float h) {
    Path p;
    Move(p, 14 * w / 15, h / 2);
    Line(p, 5 * w / 8, h / 5);
    Line(p, w / 2, h / 5);
    Line(p, 47 * w / 60, h / 2 - w / 25);
    Line(p, w / 10, h / 2 - w / 25);
    Line(p, w / 10, h / 2 + w / 25);
    Line(p, 47 * w / 60, h / 2 + w / 25);
    Line(p, w / 2, 4 * h / 5);
    Line(p, 5 * w / 8, 4 * h / 5);
    Line(p, 14 * w / 15, h / 2);
    return p;
}

// One outline forms both stems, joined by a bar at the top, and then the bowl on the left.
Path Paragraph(float w, float h) {
    Path p;
    Move(p, w / 2, 14 * h / 15);
    Line(p, 0.7f * w, 14 * h / 15);
    Line(p, 0.7f * w, h / 15);
    Line(p, 0.634f * w, h / 15);
    Line(p, 0.634f * w, 13 * h / 15);
    Line(p, 0.566f * w, 13 * h / 15);
    Line(p, 0.566f * w, h / 15);
    Line(p, w / 2, h / 15);
    Line(p, w / 2, 8 * h / 15);
    // The control points at w/5 only pull the curve; it reaches 0.275w, which is 5.5 at a width of
    // 20.
    Curve(p, w / 5, 8 * h / 15, w / 5, 14 * h / 15, w / 2, 14 * h / 15);
    return p;
}

// Goes clockwise around the four arms from the upper notch. At 20 by 20 the inner corners are (10,
// 12), (12, 10), (10, 8) and (8, 10).
Path Cross(float w, float h) {
    Path p;
    Move(p, w / 2, 3 * h / 5);
    Line(p, 4 * w / 5, 3 * h / 5 + 3 * w / 10);
    Line(p, 9 * w / 10, 4 * h / 5);
    Line(p, 3 * w / 5, h / 2);
    Line(p, 9 * w / 10, h / 5);
    Line(p, 4 * w / 5, h / 10);
    Line(p, w / 2, 2 * h / 5);
    Line(p, w / 5, h / 10);
    Line(p, w / 10, h / 5);
    Line(p, 2 * w / 5, h / 2);
    Line(p, w / 10, 4 * h / 5);
    Line(p, w / 5, 9 * h / 10);
    Line(p, w / 2, 3 * h / 5);
    return p;
}

// A sheet with its lower right corner cut out, followed by the folded corner and three lines of
// text.
Path Note(float w, float h) {
    Path p;
    Move(p, 7 * w / 10, h / 15);
    Line(p, 7 * w / 10, 4 * h / 15);
    Line(p, 9 * w / 10, 4 * h / 15);
    Line(p, 9 * w / 10, 14 * h / 15);
    Line(p, w / 10, 14 * h / 15);
    Line(p, w / 10, h / 15);
    Line(p, 7 * w / 10, h / 15);
    // Continues the same subpath to draw the fold: along the diagonal, back, and around the other
    // two sides. The triangle lies outside the sheet's outline, so the even-odd rule fills it too.
    Line(p, 9 * w / 10, 4 * h / 15);
    Line(p, 7 * w / 10, h / 15);
    Line(p, 7 * w / 10, 4 * h / 15);
    Line(p, 9 * w / 10, 4 * h / 15);
    // The text lines are subpaths of two points; they enclose no area, so only the stroke shows
    // them.
    Move(p, w / 5, 11 * h / 15);
    Line(p, 4 * w / 5, 11 * h / 15);
    Move(p, w / 5, 8 * h / 15);
    Line(p, 4 * w / 5, 8 * h / 15);
    Move(p, w / 5, h / 3);
    Line(p, 7 * w / 10, h / 3);
    return p;
}

// The last but one curve has a control point at 1.0509h, above the box, but the curve itself peaks
// near 0.95h and stays inside.
Path Checkmark(float w, float h) {
    Path p;
    Move(p, 0.0667f * w, 0.4f * h);
    Curve(p, 0.1087f * w, 0.3369f * h, 0.2099f * w, 0.1384f * h, 0.2222f * w, 0.0625f * h);
    Curve(p, 0.2250f * w, 0.0280f * h, 0.2873f * w, 0, 0.3333f * w, 0);
    Curve(p, 0.4859f * w, 0.4418f * h, 0.7545f * w, 0.8616f * h, 0.9333f * w, 0.9375f * h);
    Curve(p, 0.6756f * w, 1.0509f * h, 0.2868f * w, 0.2857f * h, 0.2778f * w, 0.2857f * h);
    Curve(p, 0.2778f * w, 0.2660f * h, 0.1876f * w, 0.5657f * h, 0.0667f * w, 0.4f * h);
    return p;
}

// Both ellipses run in the same direction, so the ring depends on even-odd filling; a nonzero fill
// would cover the middle.
Path Circle(float w, float h) {
    Path p;
    Ellipse(p, w / 2, h / 2, 13 * w / 30, 13 * h / 30);
    Ellipse(p, w / 2, h / 2, 3 * w / 10, 3 * h / 10);
    return p;
}

Path Comment(float w, float h) {
    Path p;
    const float rx = w / 15, ry = h / 15, kx = kCircleFactor * rx, ky = kCircleFactor * ry;
    const float left = w / 15, right = 14 * w / 15, top = 9 * h / 10, bottom = 4 * h / 15;
    // 5h/6 equals top - ry, so the first line has no length and the outline can close at this same
    // point.
    Move(p, left, 5 * h / 6);
    Line(p, left, top - ry);
    Curve(p, left, top - ry + ky, left + rx - kx, top, left + rx, top);
    Line(p, right - rx, top);
    Curve(p, right - rx + kx, top, right, top - ry + ky, right, top - ry);
    Line(p, right, bottom + ry);
    Curve(p, right, bottom + ry - ky, right - rx + kx, bottom, right - rx, bottom);
    Line(p, w / 3, bottom);
    // The tail leaves the lower edge at w/3, comes to a point at (w/5, 2h/15) and returns at
    // 7w/30. At 20 by 20 these are (6.7, 5.3), (4, 2.7) and (4.7, 5.3).
    Curve(p, w / 3, 0.2070f * h, 0.2597f * w, 2 * h / 15, w / 5, 2 * h / 15);
    Curve(p, 0.2517f * w, 2 * h / 15, 7 * w / 30, 0.2070f * h, 7 * w / 30, bottom);
    Line(p, left + rx, bottom);
    Curve(p, left + rx - kx, bottom, left, bottom + ry - ky, left, bottom + ry);
    Line(p, left, 5 * h / 6);
    Move(p, 2 * w / 15, 11 * h / 15);
    Line(p, 13 * w / 15, 11 * h / 15);
    Move(p, 2 * w / 15, 7 * h / 12);
    Line(p, 13 * w / 15, 7 * h / 12);
    Move(p, 2 * w / 15, 13 * h / 30);
    Line(p, 11 * w / 15, 13 * h / 30);
    return p;
}

Path Help(float w, float h) {
    Path p;
    // The disc behind the question mark; the hook and the dot lie inside it and are left open by
    // the even-odd rule.
    Ellipse(p, w / 2, h / 2, 29 * w / 60, 29 * h / 60);
    const float k = kCircleFactor;
    // The hook: outer arc from the left over the top down to the right, then to the stem.
    Move(p, 0.27f * w, 0.64f * h);
    // The outer arc has radii of 0.23 of the box and the inner one 0.13 around the same centre,
    // which makes the hook 0.1 thick.
    Curve(p, 0.27f * w, 0.64f * h + k * 0.23f * h, 0.5f * w - k * 0.23f * w, 0.87f * h, 0.5f * w, 0.87f * h);
    Curve(p, 0.5f * w + k * 0.23f * w, 0.87f * h, 0.73f * w, 0.64f * h + k * 0.23f * h, 0.73f * w, 0.64f * h);
    Curve(p, 0.73f * w, 0.5f * h, 0.55f * w, 0.48f * h, 0.55f * w, 0.40f * h);
    Line(p, 0.55f * w, 0.30f * h);
    // Rounds the foot of the stem. The handles hang 0.07w down, and the curve reaches three
    // quarters of that, about 1 at a width of 20.
    Curve(p, 0.55f * w, 0.30f * h - 0.07f * w, 0.45f * w, 0.30f * h - 0.07f * w, 0.45f * w, 0.30f * h);
    Line(p, 0.45f * w, 0.42f * h);
    Curve(p, 0.45f * w, 0.52f * h, 0.63f * w, 0.54f * h, 0.63f * w, 0.64f * h);
    // The inner arc back over the top to the start.
    Curve(p, 0.63f * w, 0.64f * h + k * 0.13f * h, 0.5f * w + k * 0.13f * w, 0.77f * h, 0.5f * w, 0.77f * h);
    Curve(p, 0.5f * w - k * 0.13f * w, 0.77f * h, 0.37f * w, 0.64f * h + k * 0.13f * h, 0.37f * w, 0.64f * h);
    Line(p, 0.27f * w, 0.64f * h);
    // The dot.
    Move(p, 0.44f * w, 0.13f * h);
    Curve(p, 0.44f * w, 0.16f * h, 0.465f * w, 0.185f * h, 0.495f * w, 0.185f * h);
    Curve(p, 0.53f * w, 0.185f * h, 0.56f * w, 0.16f * h, 0.56f * w, 0.13f * h);
    Curve(p, 0.56f * w, 0.10f * h, 0.53f * w, 0.075f * h, 0.495f * w, 0.075f * h);
    Curve(p, 0.465f * w, 0.075f * h, 0.44f * w, 0.10f * h, 0.44f * w, 0.13f * h);
    return p;
}

Path NewParagraph(float w, float h) {
    Path p;
    Move(p, w / 2, 19 * h / 20);
    Line(p, w / 10, h / 2);
    Line(p, 9 * w / 10, h / 2);
    Line(p, w / 2, 19 * h / 20);
    // The letters stay between these heights, 2 and 8.7 at a height of 20, clear of the triangle's
    // base at h/2, so no overlap turns into a hole.
    const float low = h / 10, high = 13 * h / 30;
    // N: two stems joined by a diagonal.
    Move(p, 0.12f * w, low);
    Line(p, 0.12f * w, high);
    Line(p, 0.22f * w, high);
    Line(p, 0.38f * w, 0.2f * h);
    Line(p, 0.38f * w, high);
    Line(p, 0.48f * w, high);
    Line(p, 0.48f * w, low);
    Line(p, 0.38f * w, low);
    Line(p, 0.22f * w, 0.33f * h);
    Line(p, 0.22f * w, low);
    Line(p, 0.12f * w, low);
    // P: the stem and its bowl.
    Move(p, 0.6f * w, low);
    Line(p, 0.6f * w, high);
    Line(p, 0.8f * w, high);
    Curve(p, 0.97f * w, high, 0.97f * w, 0.2429f * h, 0.8f * w, 0.2429f * h);
    Line(p, 0.7f * w, 0.2429f * h);
    Line(p, 0.7f * w, low);
    Line(p, 0.6f * w, low);
    // The bowl's counter.
    Move(p, 0.7f * w, 0.3229f * h);
    Line(p, 0.78f * w, 0.3229f * h);
    Curve(p, 0.85f * w, 0.3229f * h, 0.85f * w, 0.3533f * h, 0.78f * w, 0.3533f * h);
    Line(p, 0.7f * w, 0.3533f * h);
    Line(p, 0.7f * w, 0.3229f * h);
    return p;
}

// Key and UpLeftArrow are drawn on the box's square of side w, rising from the bottom.
Path Key(float w, float h) {
    (void)h;
    // The height is ignored: in a box 20 wide and 30 high the key fills only the lower 20.
    const float s = w;
    Path p;
    Move(p, 0.9333f * s, 0.1333f * s);
    // Points whose coordinates add up to about 1.0667 lie on the upper edge of the slanting shaft;
    // the pairs between them stand out as the two teeth.
    const float lines[][2] = {{0.7533f, 0.3133f}, {0.8233f, 0.3833f}, {0.7733f, 0.4333f},
                              {0.7033f, 0.3633f}, {0.6367f, 0.4300f}, {0.7067f, 0.5000f},
                              {0.6567f, 0.5500f}, {0.5867f, 0.4800f}, {0.4833f, 0.5833f}};
    for (const auto& l : lines)
        Line(p, l[0] * s, l[1] * s);
    Curve(p, 0.6833f * s, 0.9833f * s, 0.3500f * s, 0.9500f * s, 0.1500f * s, 0.8500f * s);
    // Starts and ends at the same point and adds only a small spur of 0.0125s in each direction.
    Curve(p, 0.1333f * s, 0.8667f * s, 0.1333f * s, 0.8667f * s, 0.1500f * s, 0.8500f * s);
    // The first handle lies left of the box at -0.07s, but the curve turns back at about 0.07s.
    Curve(p, -0.0700f * s, 0.4500f * s, 0.2367f * s, 0.4167f * s, 0.4167f * s, 0.5167f * s);
    Line(p, 0.8667f * s, 0.0667f * s);
    Line(p, 0.9333f * s, 0.1333f * s);
    Move(p, 0.2300f * s, 0.7700f * s);
    // Two curves from one point to the opposite one and back form the hole in the key's head.
    Curve(p, 0.3300f * s, 0.8700f * s, 0.4700f * s, 0.7300f * s, 0.3700f * s, 0.6300f * s);
    Curve(p, 0.2700f * s, 0.5300f * s, 0.1300f * s, 0.6700f * s, 0.2300f * s, 0.7700f * s);
    return p;
}

Path UpLeftArrow(float w, float h) {
    (void)h;
    // Only the width counts. The points are mirror images across the diagonal x + y = s: (0.9,
    // 0.3) pairs with (0.7, 0.1).
    const float s = w;
    Path p;
    Move(p, 0.05f * s, 0.95f * s);
    const float lines[][2] = {{0.8167f, 0.7833f}, {0.6167f, 0.5833f}, {0.9f, 0.3f},  {0.7f, 0.1f},
                              {0.4167f, 0.3833f}, {0.2167f, 0.1833f}, {0.05f, 0.95f}};
    for (const auto& l : lines)
        Line(p, l[0] * s, l[1] * s);
    return p;
}

Path Star(float w, float h) {
    const float cx = w / 2, cy = h / 2;
    const float pi = 3.14159265f;
    // A star with outer radius R is R * (1 + cos 36°) high, so this makes it 0.7h high: for h = 20
    // the outer radius is 7.74, the inner 4.26 and the height 14. The width follows h as well, not
    // w.
    const float outer = h / (std::cos(pi / 5) + 1) * 0.7f, inner = 0.55f * outer;
    Path p;
    for (int k = 0; k < 5; ++k) {
        // Outer points start at 18 degrees and inner ones at 54, both in steps of 72, so the
        // second outer point is at 90 degrees and the star stands upright.
        const float a = pi / 10 + k * 2 * pi / 5, b = 3 * pi / 10 + k * 2 * pi / 5;
        if (k == 0)
            Move(p, cx + outer * std::cos(a), cy + outer * std::sin(a));
        else
            Line(p, cx + outer * std::cos(a), cy + outer * std::sin(a));
        Line(p, cx + inner * std::cos(b), cy + inner * std::sin(b));
    }
    Line(p, cx + outer * std::cos(pi / 10), cy + outer * std::sin(pi / 10));
    return p;
}

using Builder = Path (*)(float, float);

}  // namespace

// Names must match exactly, including case; an empty or unknown name gets the Note icon, so the
// result is never an empty path.
std::vector<IconPoint> NoteIconPath(const std::string& name, float w, float h) {
    static const std::map<std::string, Builder> kIcons = {{"Check", Checkmark},
                                                          {"Checkmark", Checkmark},
                                                          {"Circle", Circle},
                                                          {"Comment", Comment},
                                                          {"Cross", Cross},
                                                          {"Help", Help},
                                                          {"Insert", Insert},
                                                          {"Key", Key},
                                                          {"NewParagraph", NewParagraph},
                                                          {"Note", Note},
                                                          {"Paragraph", Paragraph},
                                                          {"RightArrow", RightArrow},
                                                          {"RightPointer", RightPointer},
                                                          {"Star", Star},
                                                          {"UpArrow", UpArrow},
                                                          {"UpLeftArrow", UpLeftArrow}};
    const auto found = kIcons.find(name);
    return found == kIcons.end() ? Note(w, h) : found->second(w, h);
}

// Writes one operator for each move, line or curve. A curve at the end of the list that lacks its
// three points is left out.
std::string WritePathArray(const std::vector<IconPoint>& points) {
    std::string out;
    auto xy = [&](const IconPoint& p) {
        AppendShortest(out, p.x);
        out += ' ';
        AppendShortest(out, p.y);
    };
    for (size_t i = 0; i < points.size(); ++i) {
        const IconPoint& p = points[i];
        if (p.kind == 1) {
            xy(p);
            out += " m\n";
        } else if (p.kind == 2) {
            xy(p);
            out += " l\n";
        } else if (p.kind == 3 && i + 2 < points.size()) {
            xy(p);
            out += ' ';
            xy(points[i + 1]);
            out += ' ';
            xy(points[i + 2]);
            out += " c\n";
            // Together with the loop's own step this skips the three points of the curve: for the
            // tags 1, 3, 3, 3 the curve is written at i = 1 and the loop ends at 4.
            i += 2;
        }
    }
    return out;
}

}  // namespace pdsdk::annot
