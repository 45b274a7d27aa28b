/*
 * Connects sticky notes and links to the shared point, rectangle and appearance helpers. Setting
 * points first stores the geometry and flags in the dictionary and then rebuilds the appearance
 * from that dictionary, so this order matters. Notes use a rectangle, links a list of
 * quadrilaterals.
 */
#include "implementation/annotations/note_link_annots.h"

#include <algorithm>

#include "annotations/annot_properties.h"
#include "annotations/appearance_draw.h"
#include "annotations/dict_access.h"
#include "annotations/markup_geometry.h"
#include "annotations/note_appearance.h"
#include "implementation/annotations/point_list.h"

using namespace pdsdk::annot;

namespace {

constexpr int kNoteFlags = kFlagPrint | kFlagNoZoom | kFlagNoRotate;
constexpr int kLinkFlags = kFlagPrint;

}  // namespace

PageRect StickyNoteAnnot::GetRect() {
    if (!Dict())
        return AnnotImpl::GetRect();
    const Box r = ReadRect(ShownDict());
    return PageRect{r.left, r.bottom, r.right, r.top};
}

int StickyNoteAnnot::SetPoints(FloatPoint** points, int count, int) {
    const std::vector<fz_point> p = ReadPointList(points, count);
    if (!Dict() || p.size() < 2)
        return 0;
    // The corners may come in either order: (30,40) and (10,20) are stored as 10, 20, 30, 40.
    // Points after the second are ignored.
    WriteRect(Dict(), Box{std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
                          std::max(p[0].y, p[1].y)});
    PutInt(Dict(), "F", kNoteFlags);
    GenerateAppearance();
    return 1;
}

int StickyNoteAnnot::GetPoints(FloatPoint** points, int count) {
    if (!Dict() || count < 2)
        return 0;
    // Answers from the raw /Rect, whereas GetRect and HitTest use ReadRect on the shown
    // dictionary.
    const Box b = ReadRectRaw(Dict());
    WritePointList({fz_point{b.left, b.bottom}, fz_point{b.right, b.top}}, points, count);
    return 1;
}

void StickyNoteAnnot::GenerateAppearance() { BuildNoteAppearance(Doc(), Dict()); }

int StickyNoteAnnot::HitTest(float x, float y) { return Dict() && ReadRect(ShownDict()).Contains(x, y) ? 1 : 0; }

int LinkAnnot::SetPoints(FloatPoint** points, int count, int) {
    if (!Dict())
        return 0;
    // Unlike a note, a link accepts a list with no points and still answers 1.
    WriteQuadPoints(Dict(), ReadPointList(points, count));
    PutInt(Dict(), "F", kLinkFlags);
    // Highlight mode N means that a click on the link gives no visual effect.
    PutName(Dict(), "H", "N");
    GenerateAppearance();
    return 1;
}

void LinkAnnot::GenerateAppearance() { BuildLinkAppearance(Doc(), Dict()); }
