// The writer's geometry: path construction, clip levels with text clipping, and the bodies of
// path, image, shading and form objects.
#include "pdf-extensions/content_writer.h"

#include "pdf-extensions/content_syntax.h"
#include "pdf-extensions/inline_image_writer.h"
#include "core/engine_context.h"
#include "core/objects/form_object.h"
#include "core/objects/image_object.h"
#include "core/objects/path_object.h"
#include "core/objects/shading_object.h"
#include "core/objects/text_object.h"

using namespace pdsdk;

namespace {

void AppendPoint(std::string& out, const PathDataPoint& p) {
    AppendNumber(out, p.x);
    out.push_back(' ');
    AppendNumber(out, p.y);
}

// The number of points of the figure that starts at points[first]: up to the next move.
size_t FigureLength(const std::vector<PathDataPoint>& points, size_t first) {
    size_t end = first + 1;
    while (end < points.size() && points[end].Kind() != PathDataPoint::kMoveTo)
        ++end;
    return end - first;
}

// Whether the figure of n points at p is a rectangle that "re" draws as it is: a move and
// lines round an axis-aligned rectangle, first along the x axis, closed. A rectangle drawn
// the other way round keeps its segments, so dashes and winding stay as they were. The five
// points "re" itself makes (the last line back at the start) stay a rectangle with a width
// or height of 0: readers draw such a rule from "re", while the same lines enclose nothing
// and draw nothing.
bool IsRectangleFigure(const PathDataPoint* p, size_t n) {
    if ((n != 4 && n != 5) || p[0].Kind() != PathDataPoint::kMoveTo || !p[n - 1].ClosesFigure())
        return false;
    for (size_t i = 1; i < n; ++i)
        if (p[i].Kind() != PathDataPoint::kLineTo)
            return false;
    if (p[1].y != p[0].y || p[2].x != p[1].x || p[3].y != p[2].y || p[3].x != p[0].x)
        return false;
    if (n == 5)
        return p[4].x == p[0].x && p[4].y == p[0].y;
    return p[2].x != p[0].x && p[2].y != p[0].y;
}

void WritePathData(std::string& out, const PathData& path) {
    const auto& points = path.Points();
    for (size_t i = 0; i < points.size(); ++i) {
        const PathDataPoint& p = points[i];
        if (p.Kind() == PathDataPoint::kMoveTo) {
            const size_t n = FigureLength(points, i);
            if (IsRectangleFigure(&p, n)) {
                AppendPoint(out, p);
                out.push_back(' ');
                AppendNumber(out, points[i + 2].x - p.x);
                out.push_back(' ');
                AppendNumber(out, points[i + 2].y - p.y);
                out.append(" re\n");
                i += n - 1;
                continue;
            }
        }
        AppendPoint(out, p);
        switch (p.Kind()) {
        case PathDataPoint::kMoveTo: out.append(" m "); break;
        case PathDataPoint::kBezierTo:
            if (i + 2 < points.size()) {
                out.push_back(' ');
                AppendPoint(out, points[i + 1]);
                out.push_back(' ');
                AppendPoint(out, points[i + 2]);
                i += 2;
                out.append(points[i].ClosesFigure() ? " c h " : " c ");
                break;
            }
            // A curve cut short by the end of the path: its points are joined by lines.
            [[fallthrough]];
        default: out.append(p.ClosesFigure() ? " l h " : " l "); break;
        }
        out.push_back('\n');
    }
}

std::string_view InlineBytes(const PdfImage& image) {
    unsigned char* data = nullptr;
    const size_t size = fz_buffer_storage(Ctx(), image.InlineData(), &data);
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// " q " matrix " cm " before a body drawn in its own coordinates.
void OpenMatrix(std::string& out, const fz_matrix& m) {
    out.append("q ");
    AppendMatrix(out, m);
    out.append(" cm ");
}

}  // namespace

void ContentWriter::WriteClipPath(std::string& out, const SharedClipPath& clip) {
    if (clip == curClip_)
        return;
    if (!clip) {
        out.append("Q ");
        ResetStates();
        return;
    }
    out.append(curClip_ ? "Q q " : "q ");
    ResetStates();

    for (const ClipPathData::Entry& entry : clip->paths) {
        if (entry.path.IsEmpty()) {
            out.append("0 0 m W n ");  // a clip to nothing
            continue;
        }
        WritePathData(out, entry.path);
        out.append(entry.evenOdd ? "W* n\n" : "W n\n");
    }

    if (!clip->textGroups.empty()) {
        const Mode savedMode = mode_;
        const bool savedBlockCtm = blockHasCtm_;
        blockHasCtm_ = false;
        mode_ = Mode::kText;
        bool first = true;
        for (const auto& group : clip->textGroups) {
            BeginText(out);
            if (first)
                out.append("7 Tr ");
            first = false;
            for (const auto& text : group)
                if (text)
                    WriteObject(out, *text, true);
            out.append("ET\n");
        }
        mode_ = savedMode;
        blockHasCtm_ = savedBlockCtm;
        if (curTextState_)
            curTextState_.MakePrivate().renderMode = 7;
    }
    curClip_ = clip;
}

void ContentWriter::WritePathObject(std::string& out, const PagePathObject& path) {
    const bool transformed = !fz_is_identity(path.Matrix());
    if (transformed)
        OpenMatrix(out, path.Matrix());
    WritePathData(out, path.Path());
    const PathFillRule fill = path.FillRule();
    if (path.IsStroked())
        out.append(fill == PathFillRule::kEvenOdd ? "B* " : fill == PathFillRule::kWinding ? "B " : "S ");
    else
        out.append(fill == PathFillRule::kEvenOdd ? "f* " : fill == PathFillRule::kWinding ? "f " : "n ");
    if (transformed)
        out.append("Q ");
}

void ContentWriter::WriteImageObject(std::string& out, const PageImageObject& image) {
    const fz_matrix& m = image.Matrix();
    if ((m.a == 0 && m.b == 0) || (m.c == 0 && m.d == 0))
        return;
    const PdfImage* source = image.Image().get();
    if (!source)
        return;
    // An image mask is painted in the fill colour in force.
    if (const ColorStateData* colors = image.ColorState())
        out.append(BuildColorOperator(ShownColor(colors->fill, colors->fillRGB), false));
    OpenMatrix(out, m);
    if (source->IsInline()) {
        out.push_back('\n');
        if (!source->InlineData() || !AppendInlineImage(out, resources_, source->Dict(), InlineBytes(*source), &used_))
            failed_ = true;
        out.append(" Q\n");
        return;
    }
    out.push_back('/');
    AppendNameText(out, Register(source->Stream(), "XObject"));
    out.append(" Do Q\n");
}

void ContentWriter::WriteShadingObject(std::string& out, const PageShadingObject& shading) {
    OpenMatrix(out, shading.Matrix());
    out.push_back('/');
    AppendNameText(out, Register(shading.Shading(), "Shading"));
    out.append(" sh Q ");
}

void ContentWriter::WriteFormObject(std::string& out, const PageFormObject& form) {
    OpenMatrix(out, form.Matrix());
    out.push_back('/');
    AppendNameText(out, Register(form.Form() ? form.Form()->Stream() : nullptr, "XObject"));
    out.append(" Do Q\n");
}
