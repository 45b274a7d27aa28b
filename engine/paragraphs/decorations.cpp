// Underlines and strike-outs: stroked path objects drawn from the pieces' ranges, owned by
// their line.
#include <algorithm>

#include "core/objects/path_object.h"
#include "paragraphs/para_line.h"

namespace {

// A kind other than kUnderline reads the strike-out ranges.
const CharRanges& RangesOf(const ParaTextPiece& piece, int kind) {
    return kind == ParaLine::kUnderline ? piece.underlineRanges : piece.strikeoutRanges;
}

// A black stroked line from (x0, y) to (x1, y) of width w, after the piece's text object.
ContentObjects::Node CreateDecorationPath(ContentObjects& holder, const ParaTextPiece& p, float y, float width,
                                          float x0, float x1) {
    auto path = std::make_unique<PagePathObject>();
    PathData line;
    line.MoveTo(x0, y);
    line.LineTo(x1, y);
    path->SetPath(std::move(line));
    GraphStateData& graph = path->States().graphState.MakePrivate();
    graph.lineWidth = width;
    graph.lineCap = 0;
    graph.dashArray.clear();
    ColorStateData& colors = path->States().colorState.MakePrivate();
    colors.SetFillColor(PaintColor::Gray(0));
    colors.SetStrokeColor(PaintColor::Gray(0));
    path->SetPaint(PathFillRule::kNone, true);
    path->CalcBoundingBox();
    // A piece whose position is the end of the list has no object to follow, so the path goes
    // last.
    const bool placed = p.Position() != holder.end();
    return placed ? holder.InsertAfter(p.Position(), std::move(path)) : holder.Append(std::move(path));
}

}  // namespace

// Draws one path from the start of range i of p to the end of range j of q. Both pieces must
// belong to this line with p not after q, otherwise nothing is drawn, and i and j must be valid
// indexes, as they are not checked. The height comes from the line's box as it stands, so the
// layout has to be current.
void ParaLine::AddDecorationSegment(ParaTextPiece& p, int i, ParaTextPiece& q, int j, int kind) {
    if (skewed)
        return;
    const int first = IndexOf(&p);
    const int last = IndexOf(&q);
    if (first < 0 || last < first)
        return;
    const int from = RangesOf(p, kind)[static_cast<size_t>(i)].start;
    const int to = RangesOf(q, kind)[static_cast<size_t>(j)].end;
    // The largest font size in the span sets thickness and offset, so a segment over mixed sizes
    // stays one straight, even line.
    float f = 0;
    for (int k = first; k <= last; ++k)
        f = std::max(f, Piece(k)->GetFontSize());
    const float bottom = box.y0;
    const float top = box.y3;
    float y = bottom;
    if (kind == kStrikeout) {
        // The strike-out sits half its own thickness above the middle of the box: at size 20 the
        // line is 1 thick and 0.5 above the middle.
        y = bottom + (top - bottom) * 0.5f + f / 20 * 0.5f;
    } else if (const float u = f * 0.2f - f / 20 * 2; u > 1) {
        // The offset comes to a tenth of the font size and applies only above 1: size 20 gives 4 -
        // 2 = 2 below the box, while size 8 gives 0.8 and the line stays on the bottom edge.
        y = bottom - u;
    }
    fz_point start, end, lastStart, lastEnd;
    p.GetCharTopEdge(from, start, end);
    q.GetCharTopEdge(to, lastStart, lastEnd);
    ContentObjects* holder = p.Holder();
    const ContentObjects::Node node =
        CreateDecorationPath(*holder, p, y, f / 20, start.x, vertical ? lastStart.x : lastEnd.x);
    (kind == kUnderline ? underlineObjects : strikeoutObjects).push_back({holder, node});
}

void ParaLine::BuildDecorations(int kind) {
    std::vector<ParaTextPiece*> marked;
    for (const auto& piece : pieces)
        if (!RangesOf(*piece, kind).empty())
            marked.push_back(piece.get());
    if (marked.empty())
        return;
    // Continuous: every piece's ranges follow each other, and each piece continues the previous.
    bool continuous = true;
    // The first marked piece may start its ranges anywhere and the last may end them anywhere;
    // only the joints between ranges and between marked pieces are tested.
    for (size_t m = 0; m < marked.size() && continuous; ++m) {
        const CharRanges& ranges = RangesOf(*marked[m], kind);
        for (size_t r = 1; r < ranges.size(); ++r)
            continuous = continuous && ranges[r].start == ranges[r - 1].end + 1;
        if (m > 0) {
            const CharRanges& previous = RangesOf(*marked[m - 1], kind);
            continuous =
                continuous && ranges.front().start == 0 && previous.back().end == marked[m - 1]->CountChars() - 1;
        }
    }
    if (continuous) {
        AddDecorationSegment(*marked.front(), 0, *marked.back(),
                             static_cast<int>(RangesOf(*marked.back(), kind).size()) - 1, kind);
        return;
    }
    // The piece and range where the open run began; a null runPiece means that no run is open.
    ParaTextPiece* runPiece = nullptr;
    int runRange = 0;
    for (size_t m = 0; m < marked.size(); ++m) {
        const CharRanges& ranges = RangesOf(*marked[m], kind);
        for (size_t r = 0; r < ranges.size(); ++r) {
            if (!runPiece) {
                runPiece = marked[m];
                runRange = static_cast<int>(r);
            }
            // A run passes to the next marked piece only from the last character of this one to
            // the first of that one. With [1, 2], [4, 4] in a piece of 5 characters and [0, 3] in
            // the next, the first range is drawn alone and the other two as one segment. The last
            // marked piece cannot go on, so no run is left open after the loop.
            const bool goesOn = r + 1 == ranges.size() && ranges[r].end == marked[m]->CountChars() - 1 &&
                                m + 1 < marked.size() && RangesOf(*marked[m + 1], kind).front().start == 0;
            if (!goesOn) {
                AddDecorationSegment(*runPiece, runRange, *marked[m], static_cast<int>(r), kind);
                runPiece = nullptr;
            }
        }
    }
}
