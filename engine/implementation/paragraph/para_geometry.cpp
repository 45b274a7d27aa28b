// The geometry of a paragraph as a whole: moving and transforming it, dragging an edge with
// reflow, moving lines inside its box, writing back the forms that hold its text, and the
// content a text box draws its paragraph with.
#include <algorithm>
#include <cmath>
#include <vector>

#include "IPDF_Matrix.h"
#include "core/mupdf_guard.h"
#include "core/objects/form_object.h"
#include "core/objects/text_object.h"
#include "core/stream_load.h"
#include "pdf-extensions/content_writer.h"
#include "implementation/paragraph/para_impl.h"
#include "implementation/paragraph/para_undo.h"

namespace {

// Lines reflowed after a widening, at most.
constexpr int kMaxReflowLines = 301;

// A temporary list that shares a holder's document and resources, for generating content.
class ScratchHolder : public ContentObjects {
public:
    // Whether the holder is a form and its area are read once, at construction, so the list
    // answers these two without going back to the holder.
    explicit ScratchHolder(const ContentObjects& like)
        : ContentObjects(like.Fonts(), like.HolderDict(), like.Resources()), form_(like.IsForm()), area_(like.Area()) {}
    bool IsForm() const override { return form_; }
    fz_rect Area() const override { return area_; }

private:
    bool form_;
    fz_rect area_;
};

// A copy of a form XObject stream (its dictionary and decoded content) as a new object of the
// document; null when MuPDF fails.
pdf_obj* CopyFormStream(fz_context* ctx, pdf_document* doc, pdf_obj* stream) {
    // These live outside the guarded block, so that whatever was made before a MuPDF error is
    // still dropped below; dropping null does nothing.
    pdf_obj* dict = nullptr;
    fz_buffer* content = nullptr;
    pdf_obj* copy = nullptr;
    const bool ok = pdsdk::TryMu(ctx, [&] {
        content = pdsdk::LoadStream(ctx, stream, pdsdk::StreamData::kDecoded);
        dict = pdf_copy_dict(ctx, stream);
        // The buffer holds decoded bytes, so the old filter entries would make a reader decode
        // them again, and the old length no longer fits.
        pdf_dict_del(ctx, dict, PDF_NAME(Filter));
        pdf_dict_del(ctx, dict, PDF_NAME(DecodeParms));
        pdf_dict_del(ctx, dict, PDF_NAME(Length));
        copy = pdf_add_stream(ctx, doc, content, dict, 0);
    });
    fz_drop_buffer(ctx, content);
    pdf_drop_obj(ctx, dict);
    if (!ok) {
        pdf_drop_obj(ctx, copy);
        return nullptr;
    }
    return copy;
}

// Gives every other page that draws the form stream directly from its resources a copy of the
// stream as it is now, so that writing the stream changes this page only. A page whose XObject
// resources are the same dictionary as this page's gets resources of its own first. False when
// a copy could not be made.
bool SeparateFormFromOtherPages(pdf_document* doc, pdf_obj* stream, pdf_obj* ownPage) {
    fz_context* ctx = pdsdk::Ctx();
    const int number = ctx ? pdf_to_num(ctx, stream) : 0;
    // A stream without an object number cannot be found by number in other pages, and without an
    // own page there is no page to set apart, so there is nothing to do and this counts as
    // success.
    if (number <= 0 || !ownPage)
        return true;
    pdf_obj* copy = nullptr;
    bool ok = true;
    int pages = 0;
    pdsdk::TryMu(ctx, [&] { pages = pdf_count_pages(ctx, doc); });
    pdf_obj* ownXObjects = nullptr;
    pdsdk::TryMu(ctx, [&] {
        ownXObjects = pdf_dict_get(ctx, pdf_dict_get_inheritable(ctx, ownPage, PDF_NAME(Resources)), PDF_NAME(XObject));
    });
    // Each page is handled under its own guard. The first failure ends the loop, and pages already
    // switched to the copy stay switched.
    for (int i = 0; i < pages && ok; ++i) {
        ok = pdsdk::TryMu(ctx, [&] {
            pdf_obj* page = pdf_lookup_page_obj(ctx, doc, i);
            if (pdf_to_num(ctx, page) == pdf_to_num(ctx, ownPage))
                return;
            pdf_obj* resources = pdf_dict_get_inheritable(ctx, page, PDF_NAME(Resources));
            pdf_obj* xobjects = pdf_dict_get(ctx, resources, PDF_NAME(XObject));
            bool uses = false;
            const int n = pdf_dict_len(ctx, xobjects);
            for (int k = 0; k < n; ++k)
                uses = uses || pdf_to_num(ctx, pdf_dict_get_val(ctx, xobjects, k)) == number;
            if (!uses)
                return;
            // Made when the first other page needs it and then shared by the rest, so a form used
            // by one page adds no object to the document.
            if (!copy) {
                copy = CopyFormStream(ctx, doc, stream);
                // The copy function catches its own MuPDF errors, so the failure is thrown again
                // here to make the outer guard return false.
                if (!copy)
                    fz_throw(ctx, FZ_ERROR_GENERIC, "form copy failed");
            }
            // Both sides are resolved first, so that two references to one dictionary compare
            // equal. Replacing an entry in a shared dictionary would switch this page to the copy
            // too, hence the page gets its own resources and XObject list, and the old ones stay
            // as they are.
            if (pdf_resolve_indirect(ctx, xobjects) == pdf_resolve_indirect(ctx, ownXObjects)) {
                pdf_obj* ownResources = pdf_copy_dict(ctx, resources);
                pdf_obj* ownList = pdf_copy_dict(ctx, xobjects);
                pdf_dict_put(ctx, ownResources, PDF_NAME(XObject), ownList);
                pdf_dict_put(ctx, page, PDF_NAME(Resources), ownResources);
                pdf_drop_obj(ctx, ownList);
                pdf_drop_obj(ctx, ownResources);
                // Read again, because the replacement below must go into the new list and not the
                // shared one.
                xobjects = pdf_dict_get(ctx, pdf_dict_get(ctx, page, PDF_NAME(Resources)), PDF_NAME(XObject));
            }
            // One stream can stand under several names, so the whole list is walked. Putting a key
            // that exists replaces its value and leaves the length alone, so k stays valid during
            // the loop.
            for (int k = 0; k < pdf_dict_len(ctx, xobjects); ++k)
                if (pdf_to_num(ctx, pdf_dict_get_val(ctx, xobjects, k)) == number)
                    pdf_dict_put(ctx, xobjects, pdf_dict_get_key(ctx, xobjects, k), copy);
        });
    }
    // The dictionaries hold their own references to the copy; this drops the one that creating it
    // gave.
    pdf_drop_obj(ctx, copy);
    return ok;
}

}  // namespace

void ParagraphImpl::SetMatrix(float a, float b, float c, float d, float e, float f) { matrix_ = {a, b, c, d, e, f}; }

// Builds the paragraph's content in a scratch list from clones, so the objects on the page are
// neither moved nor changed. The holder of the first piece found supplies fonts and resources;
// without a piece or a holder the result is empty, as it is when writing fails.
std::string ParagraphImpl::GenerateContent() const {
    const ParaTextPiece* first = nullptr;
    for (const auto& line : block_->lines)
        if (!first && line->FirstPiece())
            first = line->FirstPiece();
    if (!first || !first->Holder())
        return {};
    ScratchHolder scratch(*first->Holder());
    for (const auto& line : block_->lines)
        for (const auto& piece : line->pieces)
            if (const PageTextObject* text = piece->TextObject()) {
                std::unique_ptr<PageObject> clone = text->Clone();
                // The clone loses the clip it had on the page, so the generated text is not cut by
                // it.
                clone->States().clipPath.Reset();
                scratch.Append(std::move(clone));
            }
    std::string out;
    ContentWriter writer(&scratch);
    if (!writer.WriteObjectList(out))
        return {};
    return out;
}

// The lines move first, since the block's box, the caret places and the decorations are all worked
// out again from them. The undo record needs just the two distances and the block's key, not a
// copy of the text.
void ParagraphImpl::Move(float dx, float dy, IPDF_ParaUndoItem* undo) {
    for (auto& line : block_->lines)
        line->Move(dx, dy);
    block_->CalcBBox(true);
    RebuildCharIndex();
    RebuildDecorations();
    if (ModifyParaUndoItem* item = ModifyItemOf(undo)) {
        item->editType = kEditMove;
        item->moveX = dx;
        item->moveY = dy;
        item->blockKey = block_->key;
        if (holder_)
            item->pageKey = pdsdk::PdfRef::Keep(holder_->HolderDict());
    }
}

// Follows the same order as Move, but takes no undo item and so records nothing.
void ParagraphImpl::Transform(IPDF_Matrix* matrix, int) {
    if (!matrix)
        return;
    const fz_matrix m =
        fz_make_matrix(matrix->GetA(), matrix->GetB(), matrix->GetC(), matrix->GetD(), matrix->GetE(), matrix->GetF());
    for (auto& line : block_->lines)
        line->Transform(m);
    block_->CalcBBox(true);
    RebuildCharIndex();
    RebuildDecorations();
}

// Edge 0 is the left one and edge 1 the right one. The delta is subtracted from the edge's x, so a
// positive delta moves either edge to the left.
void ParagraphImpl::ResizeWidth(int edge, float delta, IPDF_ParaUndoItem* undo) {
    if (delta == 0 || (edge != 0 && edge != 1))
        return;
    ParaUndoRecorder recorder(*this, 0, -1, 0, GetLineCount() - 1);
    ModifyParaUndoItem* item = ModifyItemOf(undo);
    if (item) {
        item->editType = kEditResizeWidth;
        item->resizeA = edge;
        item->resizeB = delta;
        // Has to come before the box or a line changes, so that the record holds the state to go
        // back to; Fill adds to it after the reflow.
        recorder.Capture();
    }
    if (block_->skewed) {
        block_->UpdateBottomFromLastLine();
        return;
    }
    const int alignment = block_->alignment;
    // A right edge at 200 with a delta of 10 goes to 190, which narrows the box; the same delta on
    // the left edge widens it.
    const bool narrower = (edge == 0 && delta < 0) || (edge == 1 && delta > 0);
    ParaQuad& box = block_->box;
    if (edge == 0) {
        box.x0 -= delta;
        box.x3 -= delta;
    } else {
        box.x1 -= delta;
        box.x2 -= delta;
    }
    // Where the lines go with the edge: left-aligned text follows a left edge, centred text half
    // of any edge, right-aligned text a right edge.
    float shift = 0;
    // A right edge that goes left by 10 moves the middle of the box by 5, so centred lines shift
    // by -5.
    if (alignment == kAlignCenter)
        shift = -delta * 0.5f;
    else if (alignment == kAlignRight)
        shift = edge == 1 ? -delta : 0;
    else
        shift = edge == 0 ? -delta : 0;
    if (shift != 0)
        for (auto& line : block_->lines)
            line->Move(shift, 0);
    selStart = 0;
    if (narrower) {
        // The end is read anew in each round, so a line that wrapping puts behind this one is
        // visited and wrapped in its turn.
        for (auto it = block_->lines.begin(); it != block_->lines.end(); ++it) {
            ParaLine& line = **it;
            const ParaQuad& lb = line.Layout(true);
            // A line that starts left of the box, or starts inside it and runs out on the right,
            // first goes to the left edge. In a box from 100 to 190, a line from 120 to 200 moves
            // to 100 to 180 and then needs no wrap.
            if (lb.Left() < box.Left() || (lb.Right() > box.Right() && lb.Left() > box.Left()))
                line.Move(box.Left() - lb.Left(), 0);
            if (line.Layout(true).Right() > box.Right()) {
                const std::vector<BreakPosition> points = CollectWrapPoints(line);
                if (!points.empty())
                    WrapLine(line, &points);
            }
        }
    } else {
        int count = 0;
        for (auto it = block_->lines.begin(); it != block_->lines.end() && count < kMaxReflowLines; ++it, ++count) {
            ParaLine& line = **it;
            // Centred and right-aligned lines with a hard break are passed over; with other
            // alignments all lines are tried, up to the limit.
            if (alignment != kAlignCenter && alignment != kAlignRight ? true : !line.hardBreak)
                PullUpLines(line, true, false);
        }
    }
    // Wrapping and pulling up change the line widths, so the lines are placed again by their
    // alignment once the text has settled.
    if (alignment != kAlignUnset)
        for (auto& line : block_->lines) {
            line->alignment = alignment;
            PlaceLineByAlignment(*line);
        }
    RebuildDecorations();
    RebuildCharIndex();
    if (item)
        recorder.Fill(*item);
    block_->UpdateBottomFromLastLine();
}

// The two caret places choose whole lines, and the distances are cut so that these stay in the
// block's box. An index out of range returns 0; a skewed block does not move but still returns 1.
int ParagraphImpl::MoveLines(int start, int end, float dx, float dy) {
    CaretPosition s, e;
    if (!ResolveRange(start, end, s, e))
        return 0;
    const std::vector<ParaLine*> lines = LinesBetween(s.line, e.line);
    if (!block_->skewed && !lines.empty()) {
        const ParaQuad& box = block_->box;
        const ParaQuad& a = lines.front()->Layout(false);
        // The first chosen line alone sets the limit. With the box top at 700 and the line's top
        // at 695, a dy of 10 becomes 5.
        if (dy != 0) {
            if (a.Top() + dy > box.Top())
                dy = box.Top() - a.Top();
            else if (a.Bottom() + dy < box.Bottom())
                dy = box.Bottom() - a.Bottom();
        }
        if (dx != 0) {
            float f = 0;
            for (const ParaLine* line : lines) {
                const float v = dx < 0 ? line->box.Left() + dx - box.Left() : line->box.Right() + dx - box.Right();
                // Keeps the worst overshoot, with 0 meaning none measured yet. For a box left of
                // 100, lines starting at 110 and 105 and a dx of -8, the values are 2 and -3; f
                // ends as -3 and dx becomes -5, which puts the second line exactly on the edge.
                f = f == 0 ? v : dx < 0 ? std::min(f, v) : std::max(f, v);
            }
            if ((dx < 0 && f < 0) || (dx > 0 && f > 0))
                dx -= f;
        }
        for (ParaLine* line : lines)
            line->Move(dx, dy);
    }
    // Comes before RestoreSelection, which looks up its anchors in the new index.
    RebuildCharIndex();
    RestoreSelection();
    RebuildDecorations();
    return 1;
}

// Writes back the forms that hold pieces of this paragraph; the page's own content is not written
// here. A form with many pieces is collected once, so it is written once.
int ParagraphImpl::ApplyToPage() {
    std::vector<ContentObjects*> forms;
    for (const auto& line : block_->lines)
        for (const auto& piece : line->pieces)
            if (piece->inForm && piece->Holder() &&
                std::find(forms.begin(), forms.end(), piece->Holder()) == forms.end())
                forms.push_back(piece->Holder());
    pdf_obj* ownPage = holder_ && !holder_->IsForm() ? holder_->HolderDict() : nullptr;
    bool written = true;
    for (ContentObjects* form : forms) {
        // A form that other pages still share is left unwritten, since writing it would change
        // those pages. The remaining forms are still handled, and the result is 0.
        if (!SeparateFormFromOtherPages(form->Document(), form->HolderDict(), ownPage)) {
            written = false;
            continue;
        }
        // The write stands left of the && so that it runs even after an earlier form has failed.
        written = ContentWriter(form).WritePage() && written;
    }
    return written ? 1 : 0;
}
