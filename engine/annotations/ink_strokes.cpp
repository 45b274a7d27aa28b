/*
 * Turns the strokes of /InkList into smoothed curves and edits, measures and hit tests them. The
 * editing functions read the list into point vectors, change those and write the whole list back.
 * They leave /Rect and /AP as they were, so the drawing follows only when BuildInkAppearance runs
 * afterwards. AppendStrokeToAppearance goes the other way: it extends /AP and /Rect and leaves
 * /InkList alone. Drawing and measuring share StrokesBox, so InkRect's fallback gives the box that
 * a rebuild would use.
 */
#include "annotations/ink_strokes.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "annotations/annot_properties.h"
#include "annotations/appearance_store.h"
#include "annotations/content_numbers.h"
#include "annotations/dict_access.h"
#include "annotations/shape_content.h"
#include "core/mupdf_guard.h"
#include "core/stream_load.h"

namespace pdsdk::annot {

namespace {

constexpr double kSmoothTurn = 1.0471976;  // 60 degrees
// 30 degrees, whose sine is one half, so BuildInkAppearance writes a miter limit of twice the
// width: 6 for a width of 3.
constexpr double kHalfMiterAngle = 0.5235988;
constexpr float kHitReach = 10.472727f;

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The angle, from 0 to pi, by which a stroke turns going on from piece u to piece v; 0 when
// either piece has no length.
double Turn(fz_point u, fz_point v) {
    // Pieces this short have no reliable direction. The 0 makes them count as gentle, so a
    // repeated point does not create a corner.
    if (std::hypot(u.x, u.y) < 0.001 || std::hypot(v.x, v.y) < 0.001)
        return 0;
    // The size of the cross product against the dot product gives the angle without a division and
    // whichever way the stroke turns. From (1, 0) to (0, 1) they are 1 and 0, which gives 1.57:
    // more than kSmoothTurn, so a corner.
    return std::atan2(std::abs(double(u.x) * v.y - double(u.y) * v.x), double(u.x) * v.x + double(u.y) * v.y);
}

// Smoothing may round a point only where the stroke turns gently there: a sharper turn
// is a corner the writer drew on purpose (a diamond's vertex), which a curve would cut.
bool Gentle(fz_point u, fz_point v) { return Turn(u, v) <= kSmoothTurn; }

fz_point Minus(fz_point a, fz_point b) { return fz_point{a.x - b.x, a.y - b.y}; }

// Inside and PartInside need x0 <= x1 and y0 <= y1; rectangles from callers may come as two
// opposite corners in either order.
fz_rect Corners(const fz_rect& r) {
    return fz_rect{std::min(r.x0, r.x1), std::min(r.y0, r.y1), std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
}

// Points on the edge count as inside.
bool Inside(const fz_rect& r, fz_point p) { return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1; }

// The stretch of the segment from a (0) to b (1) that lies in the rectangle.
struct SegmentPart {
    double from;
    double to;
};

// Clips the segment against the four edges in turn (the Liang-Barsky method), raising from where
// it enters and lowering to where it leaves. With x from 0 to 10, a segment from (-5, 5) to (15,
// 5) gives from 5/20 = 0.25 and to 15/20 = 0.75. Nothing is returned when it misses the rectangle.
std::optional<SegmentPart> PartInside(const fz_rect& r, fz_point a, fz_point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double toward[4] = {-dx, dx, -dy, dy};
    const double room[4] = {a.x - r.x0, r.x1 - a.x, a.y - r.y0, r.y1 - a.y};
    SegmentPart part{0, 1};
    for (int edge = 0; edge < 4; ++edge) {
        // The segment runs parallel to this edge, so there is no crossing to divide for: it is
        // either wholly beyond the edge or not limited by it.
        if (toward[edge] == 0) {
            if (room[edge] < 0)
                return std::nullopt;
            continue;
        }
        const double t = room[edge] / toward[edge];
        if (toward[edge] < 0)
            part.from = std::max(part.from, t);
        else
            part.to = std::min(part.to, t);
    }
    // Equal values pass, so a segment that only touches an edge or a corner still counts as
    // meeting the rectangle.
    if (part.from > part.to)
        return std::nullopt;
    return part;
}

fz_point PointAlong(fz_point a, fz_point b, double t) {
    return fz_point{static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(a.y + (b.y - a.y) * t)};
}

void Widen(fz_rect& box, fz_point p) {
    box.x0 = std::min(box.x0, p.x);
    box.y0 = std::min(box.y0, p.y);
    box.x1 = std::max(box.x1, p.x);
    box.y1 = std::max(box.y1, p.y);
}

// Writes each path operator to the content and, when path is given, the same points to the list,
// so the two cannot drift apart. Control points are marked with a negative kind; only the end of a
// curve carries kPathBezierTo.
struct CurveWriter {
    std::string& content;
    std::vector<StrokePathPoint>* path;

    void Point(fz_point p, int kind) {
        if (path)
            path->push_back(StrokePathPoint{p.x, p.y, kind});
    }
    void Pair(fz_point p) { AppendFixedList(content, 6, p.x, p.y); }
    void MoveTo(fz_point p) {
        Pair(p);
        content += "m\n";
        Point(p, kPathMoveTo);
    }
    void LineTo(fz_point p) {
        Pair(p);
        content += "l\n";
        Point(p, kPathLineTo);
    }
    void Curve(fz_point a, fz_point b, fz_point c) {
        Pair(a);
        Pair(b);
        Pair(c);
        content += "c\n";
        Point(a, -1);
        Point(b, -1);
        Point(c, kPathBezierTo);
    }
    // A straight piece drawn as a curve from c to d.
    void LineCurve(fz_point c, fz_point d) {
        // Control points at one and two thirds of the way keep the curve straight: from (0, 0) to
        // (3, 0) they are (1, 0) and (2, 0).
        Curve(fz_point{(2 * c.x + d.x) / 3, (2 * c.y + d.y) / 3}, fz_point{(c.x + 2 * d.x) / 3, (c.y + 2 * d.y) / 3},
              d);
    }
    // The v operator takes the current point as its first control point, so only the second one
    // and the end are written. The kind -2 tells this lone control point from the pairs marked -1.
    void VCurve(fz_point a, fz_point b) {
        Pair(a);
        Pair(b);
        content += "v\n";
        Point(a, -2);
        Point(b, kPathBezierTo);
    }
};

// The rectangle the strokes are drawn in, the stored /Rect normalised.
fz_rect StoredRect(pdf_obj* dict) {
    const Box b = ReadRect(dict);
    return fz_rect{b.left, b.bottom, b.right, b.top};
}

// How far strokes may reach past a stored /Rect that still counts as theirs, in points.
constexpr float kRectSlack = 2.0f;

// The box an appearance of the strokes fills, each stroke's path appended to content.
fz_rect StrokesBox(const Strokes& strokes, float margin, std::string& content) {
    // The box starts at a real point; started at the origin, it would stretch to (0, 0) for
    // strokes far away from it.
    fz_rect box{0, 0, 0, 0};
    if (!strokes.empty())
        box = fz_rect{strokes[0][0].x, strokes[0][0].y, strokes[0][0].x, strokes[0][0].y};
    for (const Points& stroke : strokes)
        BuildStrokeCurves(true, box, stroke, content, nullptr);
    // BuildStrokeCurves does not widen the box for a stroke of one point. Two dots at (10, 10) and
    // (20, 30) therefore arrive here with a box of no size around the first, and this pass takes
    // in the second.
    if (box.x1 <= box.x0 || box.y1 <= box.y0) {
        for (const Points& stroke : strokes)
            for (const fz_point& p : stroke)
                Widen(box, p);
    }
    // The margin makes room for the line's thickness around the points, and the minimum extent is
    // applied last, to the grown box.
    box = Normalized(Grown(box, margin, margin));
    ApplyMinimumExtent(box);
    return box;
}

}  // namespace

Strokes ReadInkStrokes(pdf_obj* dict) {
    Strokes strokes;
    pdf_obj* list = Get(dict, "InkList");
    for (int i = 0; i < Length(list); ++i) {
        pdf_obj* entry = Item(list, i);
        if (!IsArray(entry) || Length(entry) == 0)
            continue;
        const std::vector<double> numbers = Numbers(entry);
        Points stroke;
        for (size_t k = 0; k + 1 < numbers.size(); k += 2)
            stroke.push_back(fz_point{static_cast<float>(numbers[k]), static_cast<float>(numbers[k + 1])});
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

void WriteInkStrokes(pdf_obj* dict, const Strokes& strokes) {
    fz_context* ctx = Ctx();
    if (!dict)
        return;
    TryMu(ctx, [&] {
        // A new array replaces the old one, so none of the former strokes remain. Without strokes
        // the key stays, with an empty array.
        pdf_obj* list = pdf_dict_put_array(ctx, dict, PDF_NAME(InkList), static_cast<int>(strokes.size()));
        for (const Points& stroke : strokes) {
            pdf_obj* array = pdf_array_push_array(ctx, list, static_cast<int>(stroke.size() * 2));
            for (const fz_point& p : stroke) {
                pdf_array_push_real(ctx, array, p.x);
                pdf_array_push_real(ctx, array, p.y);
            }
        }
    });
}

// Walks the stroke from current, the last point drawn, taking up to three more points at a time.
// The ends of curves lie on the path, while points used as control points only pull it. A point
// where the stroke turns sharply must therefore end a piece and never become a control point; the
// Gentle tests see to that.
void BuildStrokeCurves(bool updateBox, fz_rect& box, const Points& p, std::string& content,
                       std::vector<StrokePathPoint>* path) {
    const size_t n = p.size();
    if (n == 0)
        return;
    CurveWriter w{content, path};
    w.MoveTo(p[0]);
    // A line back to the same point has no length, but with the round caps BuildInkAppearance sets
    // it paints a dot. The box is left as it is.
    if (n == 1) {
        w.LineTo(p[0]);
        content += "S\n";
        return;
    }
    // Each curve runs inside the hull of the points it is built from, so the box holds them all.
    if (updateBox)
        for (const fz_point& point : p)
            Widen(box, point);
    fz_point current = p[0];
    size_t i = 1;
    while (i < n) {
        const size_t left = n - i;
        if (left == 1) {
            w.LineCurve(current, p[i]);
            current = p[i];
            i += 1;
        } else if (left == 2) {
            // Two points left: a may bend the curve to b only if the turn at a is gentle.
            // Otherwise the stroke goes straight to a, and the next pass draws b as the last
            // single point.
            const fz_point a = p[i], b = p[i + 1];
            if (!Gentle(Minus(a, current), Minus(b, a))) {
                w.LineCurve(current, a);
                current = a;
                i += 1;
            } else {
                w.VCurve(a, b);
                current = b;
                i += 2;
            }
        } else {
            const fz_point a = p[i], b = p[i + 1], c = p[i + 2];
            const fz_point d1 = Minus(a, current), d2 = Minus(b, a), d3 = Minus(c, b);
            // One curve may cover three pieces only while they keep their direction on both axes,
            // so that a wave or a loop is not flattened. Sign 0 is a direction of its own: a level
            // piece followed by a rising one does not match.
            const bool sameX = Sign(d1.x) == Sign(d2.x) && Sign(d2.x) == Sign(d3.x);
            const bool sameY = Sign(d1.y) == Sign(d2.y) && Sign(d2.y) == Sign(d3.y);
            const bool gentleAtB = Gentle(d2, d3);
            if (sameX && sameY && Gentle(d1, d2) && gentleAtB) {
                // Both a and b become control points here, so both turns had to be gentle. (0, 0),
                // (10, 2), (20, 5), (30, 12) becomes a single curve.
                w.Curve(a, b, c);
                current = c;
                i += 3;
            } else {
                // The first piece does not fit with the others, so it is drawn straight and a
                // stays on the path. The two pieces after it may still share a curve: (0, 0), (10,
                // 0), (20, 5), (30, 12) gives a straight piece to (10, 0) and a curve from there
                // to (30, 12).
                w.LineCurve(current, a);
                if (Sign(d2.x) == Sign(d3.x) && Sign(d2.y) == Sign(d3.y) && gentleAtB) {
                    w.Curve(a, b, c);
                    current = c;
                    i += 3;
                } else {
                    // No curve fits, so two straight pieces are drawn. c is not used up; the next
                    // pass starts from b and looks at it again.
                    w.LineCurve(a, b);
                    current = b;
                    i += 2;
                }
            }
        }
    }
    content += "S\n";
}

void BuildInkAppearance(pdf_document* doc, pdf_obj* dict) {
    if (!doc || !dict)
        return;
    const int width = ReadBorderWidth(dict);
    const float margin = SizeBase(width);
    const float opacity = ReadOpacity(dict);
    std::string content;
    // Without a colour no RG is written, and the strokes take PDF's initial stroke colour, black.
    if (const auto color = ReadColor(dict, "C", 0)) {
        const Rgb c = ToRgb(*color);
        AppendFixedList(content, 6, c.r, c.g, c.b);
        content += "RG ";
    }
    AppendInt(content, width);
    // Round caps and round joins; the caps are what makes a stroke of one point visible.
    content += " w 1 J 1 j\n";
    AppendFixed(content, width / std::sin(kHalfMiterAngle), 3);
    content += " M\n";
    if (opacity != 1.0f)
        content += std::string("/") + kOpacityStateName + " gs\n";
    // StrokesBox appends the paths to content as it measures, so colour, width and opacity must
    // already have been written.
    const fz_rect box = StrokesBox(ReadInkStrokes(dict), margin, content);
    FinishAppearance(doc, dict, box, content, false, opacity);
}

fz_rect InkRect(pdf_obj* dict) {
    const fz_rect stored = StoredRect(dict);
    const Strokes strokes = ReadInkStrokes(dict);
    // With a stored /Rect of 0 to 100 across, a point at x = 101 is within the slack and the
    // stored one is returned; a point at x = 110 makes the box be worked out anew. An annotation
    // without strokes keeps its stored /Rect.
    const fz_rect held = Grown(stored, kRectSlack, kRectSlack);
    bool holds = true;
    for (const Points& stroke : strokes)
        for (const fz_point& p : stroke)
            holds = holds && Inside(held, p);
    if (holds)
        return stored;
    // StrokesBox cannot measure without writing the path too; the text is thrown away.
    std::string unused;
    return StrokesBox(strokes, SizeBase(ReadBorderWidth(dict)), unused);
}

void AppendStrokeToAppearance(pdf_document* doc, pdf_obj* dict, const Points& stroke) {
    pdf_obj* normal = NormalAppearance(dict);
    if (!normal) {
        BuildInkAppearance(doc, dict);
        return;
    }
    std::string content;
    fz_context* ctx = Ctx();
    fz_buffer* buffer = nullptr;
    TryMu(ctx, [&] { buffer = LoadStream(ctx, normal, StreamData::kDecoded); });
    if (buffer) {
        unsigned char* data = nullptr;
        const size_t length = fz_buffer_storage(ctx, buffer, &data);
        // The bytes belong to the buffer, so they are copied before it is dropped.
        content.assign(reinterpret_cast<const char*>(data), length);
        fz_drop_buffer(ctx, buffer);
    }
    fz_rect box = StoredRect(dict);
    // The new path goes after the old content and is drawn with the colour, width and caps still
    // in force there; none are written again.
    BuildStrokeCurves(true, box, stroke, content, nullptr);
    const Box written{box.x0, box.y0, box.x1, box.y1};
    WriteRect(dict, written);
    // The content stays in page coordinates; the translation brings the box's lower left corner to
    // the origin.
    WriteAppearanceStream(doc, dict, "N", written, fz_translate(-box.x0, -box.y0), content);
}

// Follows each stroke segment by segment and gathers in run the stretch that survives, moving it
// to kept at every cut. Erasing x from 12 to 15 out of (0, 0), (10, 0), (20, 0) leaves (0, 0),
// (10, 0), (12, 0) and (15, 0), (20, 0).
bool EraseInkPoints(pdf_obj* dict, const fz_rect& corners) {
    const fz_rect r = Corners(corners);
    Strokes kept;
    bool erased = false;
    for (const Points& stroke : ReadInkStrokes(dict)) {
        // A single point has no segments for the loop below, so it is kept or dropped whole.
        if (stroke.size() == 1) {
            if (Inside(r, stroke.front()))
                erased = true;
            else
                kept.push_back(stroke);
            continue;
        }
        Points run;
        for (size_t k = 0; k + 1 < stroke.size(); ++k) {
            const fz_point a = stroke[k];
            const fz_point b = stroke[k + 1];
            const std::optional<SegmentPart> under = PartInside(r, a, b);
            if (!under) {
                // Unless run is empty, it already ends at a, and adding a again would double the
                // point.
                if (run.empty())
                    run.push_back(a);
                run.push_back(b);
                continue;
            }
            erased = true;
            // Above 0 means that a lies outside, so the piece from a up to the edge is kept.
            if (under->from > 0) {
                if (run.empty())
                    run.push_back(a);
                run.push_back(PointAlong(a, b, under->from));
            }
            if (run.size() > 1)
                kept.push_back(std::move(run));
            // A vector that was moved from has no defined content, so it is cleared before it is
            // used again.
            run.clear();
            // Below 1 means that b lies outside: the stroke comes out of the rectangle and goes on
            // as a new run.
            if (under->to < 1)
                run = {PointAlong(a, b, under->to), b};
        }
        if (run.size() > 1)
            kept.push_back(std::move(run));
    }
    if (!erased)
        return false;
    WriteInkStrokes(dict, kept);
    return true;
}

bool HasInkPointInRect(pdf_obj* dict, const fz_rect& corners) {
    // The strokes alone decide: a stored /Rect may not hold them (some writers swap its
    // coordinates), and the strokes are drawn where their points are.
    const fz_rect r = Corners(corners);
    // Uses the same tests as EraseInkPoints, so it answers true exactly when erasing with this
    // rectangle would take something out.
    for (const Points& stroke : ReadInkStrokes(dict)) {
        if (stroke.size() == 1 && Inside(r, stroke.front()))
            return true;
        for (size_t k = 0; k + 1 < stroke.size(); ++k)
            if (PartInside(r, stroke[k], stroke[k + 1]))
                return true;
    }
    return false;
}

bool ScaleInkToRect(pdf_obj* dict, const fz_rect& target) {
    if (!Has(dict, "InkList"))
        return false;
    const fz_rect from = InkRect(dict);
    const fz_rect to = Corners(target);
    const double fromWidth = from.x1 - from.x0, fromHeight = from.y1 - from.y0;
    // A side of almost no length cannot be scaled; the factor 0 avoids the division and puts the
    // points on the target's lower edge on that axis. Otherwise, going from a width of 100 to 50
    // moves a point 40 from the left to 20 from the left.
    const double sx = fromWidth > 0.001 ? (to.x1 - to.x0) / fromWidth : 0;
    const double sy = fromHeight > 0.001 ? (to.y1 - to.y0) / fromHeight : 0;
    Strokes strokes = ReadInkStrokes(dict);
    for (Points& stroke : strokes)
        for (fz_point& p : stroke) {
            p.x = static_cast<float>(to.x0 + (p.x - from.x0) * sx);
            p.y = static_cast<float>(to.y0 + (p.y - from.y0) * sy);
        }
    WriteInkStrokes(dict, strokes);
    return true;
}

// /Rect stays behind. Until it is moved as well, points shifted beyond the slack make InkRect work
// out the box from the strokes.
void MoveInk(pdf_obj* dict, float dx, float dy) {
    Strokes strokes = ReadInkStrokes(dict);
    for (Points& stroke : strokes)
        for (fz_point& p : stroke) {
            p.x += dx;
            p.y += dy;
        }
    WriteInkStrokes(dict, strokes);
}

bool HitTestInk(pdf_obj* dict, float x, float y) {
    // A quick rejection by the box, before any segment is measured.
    if (!dict || !Inside(Grown(InkRect(dict), kHitReach, kHitReach), fz_point{x, y}))
        return false;
    // Half the width plus a fixed allowance, scaled by 72/110: a width of 2 gives about 2.6 points
    // to either side. A single point is tested as a square with this reach.
    const double t = (ReadBorderWidth(dict) + 6) * 72.0 / 110.0 / 2.0;
    const fz_point p{x, y};
    for (const Points& stroke : ReadInkStrokes(dict)) {
        if (stroke.size() == 1) {
            if (std::abs(x - stroke[0].x) <= t && std::abs(y - stroke[0].y) <= t)
                return true;
            continue;
        }
        for (size_t j = 1; j < stroke.size(); ++j)
            if (HitTestSegment(stroke[j - 1], stroke[j], t, p))
                return true;
    }
    return false;
}

}  // namespace pdsdk::annot
