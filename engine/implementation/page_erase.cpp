/*
 * Erases rectangles from a list of page objects by removing, splitting or rewriting whatever they
 * reach. Erase walks a snapshot of the list: for each object it first rewrites clipping text, then
 * removes the object if one rectangle covers it, or else passes it to the routine for its type.
 * Text, paths and forms are replaced by inserting the remains after the old node and then removing
 * that node, while images are changed in place. Forms recurse with a second eraser on a private
 * copy, in the form's own coordinates. A memo shared across one Erase call keeps objects with a
 * common clip path sharing the result.
 */
#include "implementation/page_erase.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "pdf-extensions/content_writer.h"
#include "pdf-extensions/matrix_inverse.h"
#include "pdf-extensions/resource_pruning.h"
#include "implementation/erase/image_pixels.h"
#include "implementation/erase/path_cutter.h"
#include "core/mupdf_guard.h"
#include "core/objects/form_object.h"
#include "core/objects/image_object.h"
#include "core/objects/path_object.h"
#include "core/objects/text_object.h"

using namespace pdsdk;

namespace {

// How far an object may stand out of a rectangle and still count as inside it.
constexpr float kContainSlack = 0.5f;

using TextPieces = std::vector<std::unique_ptr<PageTextObject>>;

// The slack applies on every side: a box from 9.6 to 20.4 counts as inside a rectangle from 10 to
// 20, since the limits become 9.5 and 20.5.
bool Contains(const fz_rect& rect, const fz_rect& box) {
    return box.x0 >= rect.x0 - kContainSlack && box.x1 <= rect.x1 + kContainSlack &&
           box.y0 >= rect.y0 - kContainSlack && box.y1 <= rect.y1 + kContainSlack;
}

// The comparisons are strict, so boxes that merely share an edge do not overlap.
bool Overlaps(const fz_rect& rect, const fz_rect& box) {
    return box.x0 < rect.x1 && rect.x0 < box.x1 && box.y0 < rect.y1 && box.y1 > rect.y0;
}

// A single rectangle has to hold the whole box. A box covered only by several rectangles together
// goes through the partial routines instead.
bool IsContained(const std::vector<fz_rect>& rects, const fz_rect& box) {
    return std::any_of(rects.begin(), rects.end(), [&](const fz_rect& r) { return Contains(r, box); });
}

std::vector<fz_rect> OverlappingRects(const std::vector<fz_rect>& rects, const fz_rect& box) {
    std::vector<fz_rect> result;
    for (const fz_rect& r : rects)
        if (Overlaps(r, box))
            result.push_back(r);
    return result;
}

// Clone returns the base type; the cast relies on a text object cloning to a text object, and
// ownership passes straight to the new pointer.
std::unique_ptr<PageTextObject> TextCopy(const PageTextObject& text) {
    return std::unique_ptr<PageTextObject>(static_cast<PageTextObject*>(text.Clone().release()));
}

// What remains of a text object under rectangles that overlap it: nothing when it is
// untouched, no pieces when it goes whole, else a copy for each run of remaining characters.
// A rectangle erases the characters whose middle lies within it, unless it covers no more
// than a third of the text's height (it then touches the line above or below).
std::optional<TextPieces> TextOutside(const PageTextObject& text, const std::vector<fz_rect>& rects) {
    const fz_rect box = text.GetRect();
    const size_t count = text.CountChars();
    const auto& positions = text.CharPositions();
    const bool vertical = text.IsVertical();
    // Character positions run along the text's own axis, so the rectangles are brought into text
    // space before they are compared with them.
    const fz_matrix toText = InverseOrIdentity(text.TextMatrix());
    std::vector<bool> erased(count, false);
    bool any = false;
    for (const fz_rect& rect : rects) {
        const fz_rect common = fz_intersect_rect(box, rect);
        // For a text box 12 high, a rectangle sharing 4 units of its height is skipped, while one
        // sharing 4.5 goes on to the character test.
        if (common.y1 - common.y0 <= (box.y1 - box.y0) / 3 || common.x1 - common.x0 <= 0)
            continue;
        // A text of one character or none cannot be split, so it goes whole: an empty list, as
        // opposed to nullopt, tells the caller to remove the object.
        if (count < 2)
            return TextPieces();
        const fz_rect inText = fz_transform_rect(rect, toText);
        const float lo = vertical ? inText.y0 : inText.x0;
        const float hi = vertical ? inText.y1 : inText.x1;
        // Characters without a position entry are never marked and therefore stay.
        for (size_t i = 0; i < count && i < positions.size(); ++i) {
            const float middle = (positions[i].start + positions[i].end) / 2;
            if (middle >= lo && middle <= hi)
                erased[i] = any = true;
        }
    }
    if (!any)
        return std::nullopt;
    TextPieces pieces;
    const auto& chars = text.Chars();
    // Collects runs of unmarked characters. With five characters of which the third and fourth are
    // erased, the runs are [0, 2) and [4, 5), giving two pieces.
    for (size_t i = 0; i < count;) {
        if (erased[i]) {
            ++i;
            continue;
        }
        const size_t first = i;
        while (i < count && !erased[i])
            ++i;
        auto piece = TextCopy(text);
        // The origin is read from the untouched original, so each piece starts exactly where its
        // first character stood. The bounding box is computed last because it depends on both the
        // characters and the origin.
        const fz_point origin = text.CharOrigin(first);
        piece->SetChars(std::vector<TextObjectChar>(chars.begin() + first, chars.begin() + i));
        piece->SetOrigin(origin.x, origin.y);
        piece->CalcBoundingBox();
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// The result consists of straight segments only. Callers pass the inverse of the object's matrix,
// because the copied object keeps that matrix and would otherwise apply it twice.
PathData PathFrom(const std::vector<Polyline>& figures, const fz_matrix& m) {
    PathData path;
    for (const Polyline& figure : figures) {
        for (size_t i = 0; i < figure.points.size(); ++i) {
            const fz_point p = fz_transform_point(figure.points[i], m);
            i == 0 ? path.MoveTo(p.x, p.y) : path.LineTo(p.x, p.y);
        }
        if (figure.closed)
            path.Close();
    }
    return path;
}

std::unique_ptr<PagePathObject> PathCopy(const PagePathObject& path, PathData geometry, PathFillRule fill,
                                         bool stroke) {
    // Cloning carries over the matrix, colours and graphics state, so only the geometry and the
    // paint mode need replacing.
    std::unique_ptr<PagePathObject> copy(static_cast<PagePathObject*>(path.Clone().release()));
    copy->SetPath(std::move(geometry));
    copy->SetPaint(fill, stroke);
    copy->CalcBoundingBox();
    return copy;
}

// Half the line width in the list's space, widened for square caps, so that cutting the
// outline there leaves no ink inside the rectangle.
float StrokeReach(const PagePathObject& path) {
    const GraphStateData* graph = path.GraphState();
    const float width = graph ? graph->lineWidth : 1.0f;
    const fz_matrix& m = path.Matrix();
    // Takes the larger of the two axis scales. A width of 2 under a scale of 3 gives 6 / 2 *
    // 1.414, about 4.24; lines thinner than 1 unit count as 1, so the reach is at least about
    // 0.71.
    const float scale = std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
    return std::max(width * scale, 1.0f) / 2 * std::sqrt(2.0f);
}

// A private copy of a form XObject stream whose data the writer replaces; the original stays
// for every other use. Null when MuPDF fails.
pdf_obj* CopyFormStream(pdf_document* doc, pdf_obj* stream) {
    fz_context* ctx = Ctx();
    pdf_obj* copy = nullptr;
    TryMu(ctx, [&] {
        // The copy has its own dictionary, but indirect references inside it still point to the
        // same objects as in the original.
        pdf_obj* dict = pdf_deep_copy_obj(ctx, pdf_resolve_indirect(ctx, stream));
        fz_buffer* empty = nullptr;
        // Assigned inside fz_try and read in fz_always, so fz_var is needed for its value to
        // survive the longjmp.
        fz_var(empty);
        fz_try(ctx) {
            // These entries describe the encoding of the old data; left in place, they would make
            // readers decode the new, plain data wrongly.
            pdf_dict_del(ctx, dict, PDF_NAME(Filter));
            pdf_dict_del(ctx, dict, PDF_NAME(DecodeParms));
            empty = fz_new_buffer(ctx, 0);
            copy = pdf_add_stream(ctx, doc, empty, dict, 0);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, empty);
            pdf_drop_obj(ctx, dict);
        }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
    return copy;
}

}  // namespace

ObjectEraser::ObjectEraser(ContentObjects& list, RetireFn retire) : list_(list), retire_(std::move(retire)) {}

// The rectangles are in the coordinate space of the list. Returns the number of objects that were
// removed, replaced or altered by them.
int ObjectEraser::Erase(const std::vector<fz_rect>& rects) {
    // The snapshot holds only the original nodes, so the pieces inserted during the loop are not
    // visited again. It relies on the other nodes staying valid when one is removed.
    std::vector<Node> nodes;
    for (Node node = list_.begin(); node != list_.end(); ++node)
        nodes.push_back(node);
    int count = 0;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const Node node = *it;
        PageObject& object = **node;
        // Runs before any test of the object's own box, since clipping text can lie under a
        // rectangle even when the object it clips does not.
        EraseClipText(object, rects);
        const fz_rect box = object.GetRect();
        if (fz_is_empty_rect(box))
            continue;
        if (IsContained(rects, box)) {
            Remove(node);
            ++count;
            continue;
        }
        const std::vector<fz_rect> touching = OverlappingRects(rects, box);
        if (touching.empty())
            continue;
        bool changed = false;
        switch (object.GetType()) {
        case PageObject::kText: changed = EraseText(node, touching); break;
        case PageObject::kPath: changed = ErasePath(node, touching); break;
        case PageObject::kImage: changed = EraseImage(node, touching); break;
        case PageObject::kForm: changed = EraseInForm(node, touching); break;
        case PageObject::kShading: break;  // colours only: nothing to take away
        }
        count += changed;
    }
    // The memo is keyed by address and holds references to the clips, so it must not live on into
    // another pass.
    clipMemo_.clear();
    return count;
}

// The callback gets the object while it is still alive; removing it from the list first would
// leave a dangling pointer.
void ObjectEraser::Remove(Node node) {
    if (retire_)
        retire_(node->get());
    list_.Remove(node);
}

bool ObjectEraser::EraseText(Node node, const std::vector<fz_rect>& rects) {
    std::optional<TextPieces> pieces = TextOutside(*(*node)->AsText(), rects);
    if (!pieces)
        return false;
    Node at = node;
    // Moving the insertion point along keeps the pieces in reading order and at the original's
    // place in the paint order. The original is the anchor, so it is removed last.
    for (auto& piece : *pieces)
        at = list_.InsertAfter(at, std::move(piece));
    Remove(node);
    return true;
}

bool ObjectEraser::ErasePath(Node node, const std::vector<fz_rect>& rects) {
    const PagePathObject& path = *(*node)->AsPath();
    const fz_matrix m = path.Matrix();
    const std::optional<fz_matrix> inverse = Inverse(m);
    // A matrix without an inverse offers no way to bring cut geometry back into path space, so the
    // path goes whole.
    if (!inverse) {
        Remove(node);
        return true;
    }
    const fz_matrix toPath = *inverse;
    // The figures are flattened in the list's space, where the rectangles are; toPath later brings
    // the remains back.
    const std::vector<Polyline> figures = FlattenPath(path.Path(), m);
    bool cut = false;
    std::vector<Polyline> fills;
    if (path.FillRule() != PathFillRule::kNone)
        fills = FillOutside(figures, rects, &cut);
    std::vector<OutlinePiece> outlines;
    if (path.IsStroked()) {
        // The outline is cut along its centre line, so the rectangles grow by the stroke's reach.
        // The fill has no width and is cut with the rectangles as given.
        std::vector<fz_rect> reach = rects;
        for (fz_rect& r : reach)
            r = fz_expand_rect(r, StrokeReach(path));
        outlines = StrokeOutside(figures, reach, toPath, &cut);
    }
    // An uncut path stays as it is, with its curves rather than their flattened form.
    if (!cut)
        return false;

    std::vector<std::unique_ptr<PagePathObject>> pieces;
    // Fill and stroke become separate objects, because stroking the cut fill would draw new lines
    // along the edges of the rectangle. The fill comes first, as PDF paints it beneath the stroke.
    if (!fills.empty())
        pieces.push_back(PathCopy(path, PathFrom(fills, toPath), path.FillRule(), false));
    const GraphStateData* graph = path.GraphState();
    if (graph && !graph->dashArray.empty()) {
        // Each piece goes on with the dash pattern where its figure was.
        for (const OutlinePiece& outline : outlines) {
            auto piece = PathCopy(path, PathFrom({outline.line}, toPath), PathFillRule::kNone, true);
            // The graphics state may be shared with other objects, so it is made private before
            // the phase changes. With a phase of 2, a piece starting 15 along its figure gets 17.
            // The phase belongs to the whole object, hence one object per piece.
            GraphStateData& dashed = piece->States().graphState.MakePrivate();
            dashed.dashPhase = static_cast<float>(dashed.dashPhase + outline.start);
            pieces.push_back(std::move(piece));
        }
    } else if (!outlines.empty()) {
        // Without dashes there is no phase to keep, so all remaining lines fit in one object.
        std::vector<Polyline> lines;
        for (const OutlinePiece& outline : outlines)
            lines.push_back(outline.line);
        pieces.push_back(PathCopy(path, PathFrom(lines, toPath), PathFillRule::kNone, true));
    }
    Node at = node;
    for (auto& piece : pieces)
        at = list_.InsertAfter(at, std::move(piece));
    Remove(node);
    return true;
}

bool ObjectEraser::EraseImage(Node node, const std::vector<fz_rect>& rects) {
    PageImageObject& image = *(*node)->AsImage();
    std::shared_ptr<PdfImage> remaining;
    switch (ErasePixels(list_.Document(), image, rects, &remaining)) {
    case PixelErase::kUntouched: return false;
    // The object keeps its node, matrix and state; only its picture is exchanged, so nothing is
    // retired.
    case PixelErase::kChanged: image.SetImage(std::move(remaining)); return true;
    case PixelErase::kAllGone:
    case PixelErase::kFailed:  // what cannot be decoded cannot be partly kept
        Remove(node);
        return true;
    }
    return false;
}

// Returns false and leaves the original form in place when nothing inside it was erased. A form
// that cannot be read, mapped or copied is removed whole.
bool ObjectEraser::EraseInForm(Node node, const std::vector<fz_rect>& rects) {
    const PageFormObject& formObject = *(*node)->AsForm();
    const FormContentObjects* form = formObject.Form();
    const fz_matrix m = formObject.Matrix();
    const std::optional<fz_matrix> toForm = Inverse(m);
    if (!form || !toForm) {
        Remove(node);
        return true;
    }
    std::vector<fz_rect> inForm;
    // With a form scaled by 2 and shifted by 100, a span from 120 to 140 on the page becomes 10 to
    // 20 in the form.
    for (const fz_rect& r : rects)
        inForm.push_back(fz_transform_rect(r, *toForm));

    // The form is shared by whatever else draws it: erase in a private copy.
    pdf_obj* stream = CopyFormStream(list_.Document(), form->Stream());
    const PdfObjPtr streamHolder(stream);
    if (!stream) {
        Remove(node);
        return true;
    }
    auto copy = std::make_unique<FormContentObjects>(list_.Fonts(), stream, list_.Resources());
    // The children are cloned too, so erasing never alters the shared original's list. Since they
    // are only clones, the inner eraser gets no retire callback.
    for (const auto& child : *form)
        copy->Append(child->Clone());
    ObjectEraser inner(*copy, nullptr);
    if (inner.Erase(inForm) == 0)
        return false;
    ContentWriter writer(copy.get());
    // A form left with no content is dropped instead of being written out empty, and so is one
    // whose content cannot be written.
    if (copy->IsEmpty() || !writer.WritePage()) {
        Remove(node);
        return true;
    }
    // Must follow WritePage, which determines the names still in use; resources needed only by
    // erased objects are then taken out of the copy.
    PruneUnusedResources(writer.Resources(), writer.UsedNames());
    auto replacement = std::make_unique<PageFormObject>(std::move(copy));
    // The rectangles were applied in form space, so the replacement is drawn with the same matrix,
    // state and marks as the original.
    replacement->States() = formObject.States();
    replacement->Marks() = formObject.Marks();
    replacement->SetMatrix(m);
    list_.InsertAfter(node, std::move(replacement));
    Remove(node);
    return true;
}

// Handles text used as a clipping shape, which is stored with the object's state and not in the
// list.
void ObjectEraser::EraseClipText(PageObject& object, const std::vector<fz_rect>& rects) {
    const ClipPathData* clip = object.ClipPath();
    if (!clip || clip->textGroups.empty())
        return;
    // Several objects often share one clip path. Later ones take the first one's result, which
    // saves the work and keeps them sharing.
    if (auto known = clipMemo_.find(clip); known != clipMemo_.end()) {
        object.States().clipPath = known->second.second;
        return;
    }
    ClipPathData rewritten = *clip;
    bool changed = false;
    for (auto& group : rewritten.textGroups) {
        std::vector<std::shared_ptr<const PageTextObject>> kept;
        for (const auto& text : group) {
            if (!text)
                continue;
            const fz_rect box = text->GetRect();
            std::optional<TextPieces> pieces;
            // Text covered whole is given an empty list of pieces, so it counts as changed and
            // adds nothing to the group.
            if (!fz_is_empty_rect(box) && IsContained(rects, box))
                pieces = TextPieces();
            else if (std::vector<fz_rect> touching = OverlappingRects(rects, box); !touching.empty())
                pieces = TextOutside(*text, touching);
            if (!pieces) {
                kept.push_back(text);
                continue;
            }
            changed = true;
            for (auto& piece : *pieces)
                kept.push_back(std::move(piece));
        }
        group = std::move(kept);
    }
    // The memo keeps this reference to the old clip, so its address cannot be freed and reused by
    // another clip while it serves as a key. An unchanged clip is remembered as its own result.
    const SharedClipPath former = object.States().clipPath;
    const SharedClipPath result = changed ? SharedClipPath::Make(std::move(rewritten)) : former;
    clipMemo_.emplace(clip, std::make_pair(former, result));
    object.States().clipPath = result;
}
