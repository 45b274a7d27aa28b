/*
 * Finds the appearance stream that stands for an annotation, works out where it lands on the page,
 * and runs it through a MuPDF processor onto a device. The annotation's own /AP is tried first,
 * then that of a display copy, and the dictionary that supplied the stream also supplies the /Rect
 * for placing it. Visibility is judged separately, on the original dictionary.
 */
#include "annotations/appearance_draw.h"

#include "annotations/annot_properties.h"
#include "annotations/dict_access.h"
#include "annotations/display_appearance.h"
#include "core/mupdf_guard.h"

namespace pdsdk::annot {

namespace {

const char* UsageName(DrawUsage usage) { return usage == DrawUsage::Print ? "Print" : "View"; }

constexpr const char* kModeKeys[] = {"N", "R", "D"};

}  // namespace

bool IsShown(pdf_document* doc, pdf_obj* dict, DrawUsage usage) {
    if (!dict)
        return false;
    // A missing /F counts as 0, which shows on the screen but not in print, since printing needs
    // the Print bit. A value of 36 (4 + 32) prints and stays off the screen.
    const int flags = static_cast<int>(NumberAt(dict, "F").value_or(0));
    if (flags & kFlagHidden)
        return false;
    if (usage == DrawUsage::View && (flags & kFlagNoView))
        return false;
    if (usage == DrawUsage::Print && !(flags & kFlagPrint))
        return false;
    pdf_obj* oc = Get(dict, "OC");
    if (!oc)
        return true;
    // Starts as false so that an annotation stays visible when MuPDF fails before giving an
    // answer.
    bool hidden = false;
    fz_context* ctx = Ctx();
    const char* usageName = UsageName(usage);
    TryMu(ctx,
          [&] { hidden = pdf_is_ocg_hidden(ctx, doc, nullptr, usageName, pdf_dict_get(ctx, dict, PDF_NAME(OC))); });
    return !hidden;
}

namespace {

// Falls back to /N only when the mode's entry is absent, not when that entry holds no usable
// stream. A dictionary of states needs a name in /AS to choose from it; without one the result is
// null.
pdf_obj* OwnAppearanceStream(pdf_obj* dict, int mode) {
    pdf_obj* ap = Get(dict, "AP");
    if (!IsDict(ap))
        return nullptr;
    pdf_obj* entry = mode > 0 && mode < 3 ? Get(ap, kModeKeys[mode]) : nullptr;
    if (!entry)
        entry = Get(ap, "N");
    if (IsStream(entry))
        return entry;
    if (!IsDict(entry))
        return nullptr;
    pdf_obj* state = Get(dict, "AS");
    if (!IsName(state))
        return nullptr;
    pdf_obj* chosen = Get(entry, Bytes(state).c_str());
    return IsStream(chosen) ? chosen : nullptr;
}

// The dictionary whose appearance shows the annotation: its own, or the copy made for
// display while it has none.
struct ShownAppearance {
    pdf_obj* dict = nullptr;
    pdf_obj* stream = nullptr;
    std::shared_ptr<const DisplayCopy> copy;  // keeps a display copy alive while it is drawn
};

ShownAppearance FindShownAppearance(pdf_obj* dict, int mode) {
    if (pdf_obj* own = OwnAppearanceStream(dict, mode))
        return ShownAppearance{dict, own, nullptr};
    std::shared_ptr<const DisplayCopy> copy = DisplayCopyOf(dict);
    pdf_obj* stream = copy ? OwnAppearanceStream(copy->Dict(), mode) : nullptr;
    if (!stream)
        return {};
    // The braces evaluate from left to right, so copy is still set when its dictionary is read and
    // is moved away last.
    return ShownAppearance{copy->Dict(), stream, std::move(copy)};
}

}  // namespace

pdf_obj* AppearanceStream(pdf_obj* dict, int mode) { return FindShownAppearance(dict, mode).stream; }

fz_matrix AppearanceToRect(pdf_obj* dict, pdf_obj* stream) { return AppearanceToRect(ReadRect(dict), stream); }

fz_matrix AppearanceToRect(const Box& r, pdf_obj* stream) {
    fz_matrix result = fz_identity;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        const fz_rect bbox = fz_transform_rect(pdf_xobject_bbox(ctx, stream), pdf_xobject_matrix(ctx, stream));
        // A box without width or height gets scale 0 instead of a division by zero. Example: a box
        // of 0 0 100 50 onto a rectangle of 10 20 210 70 gives w = 2, h = 1 and a shift of (10,
        // 20).
        const float w = bbox.x1 == bbox.x0 ? 0 : (r.right - r.left) / (bbox.x1 - bbox.x0);
        const float h = bbox.y1 == bbox.y0 ? 0 : (r.top - r.bottom) / (bbox.y1 - bbox.y0);
        result = fz_pre_scale(fz_translate(r.left - bbox.x0 * w, r.bottom - bbox.y0 * h), w, h);
    });
    return result;
}

bool DrawAppearance(pdf_document* doc, pdf_obj* pageDict, pdf_obj* dict, int mode, fz_device* device,
                    const fz_matrix& ctm, DrawUsage usage) {
    const ShownAppearance shown = FindShownAppearance(dict, mode);
    pdf_obj* stream = shown.stream;
    if (!stream || !device)
        return false;
    // Being hidden is a success with nothing to draw, so it returns true; the missing appearance
    // was ruled out before.
    if (!IsShown(doc, dict, usage))
        return true;
    // A display copy may have placed the appearance anew (a /Rect its builder wrote).
    const fz_matrix placement = AppearanceToRect(shown.dict, stream);
    fz_context* ctx = Ctx();
    // Declared outside the guarded block so that it can be dropped even when an operator throws
    // halfway.
    pdf_processor* proc = nullptr;
    const char* usageName = UsageName(usage);
    const bool ok = TryMu(ctx, [&] {
        pdf_obj* pageResources = pageDict ? pdf_dict_get_inheritable(ctx, pageDict, PDF_NAME(Resources)) : nullptr;
        proc = pdf_new_run_processor(ctx, device, ctm, usageName, nullptr, nullptr, nullptr);
        // The q and Q pair keeps the placement matrix from outlasting this form.
        proc->op_q(ctx, proc);
        proc->op_cm(ctx, proc, placement.a, placement.b, placement.c, placement.d, placement.e, placement.f);
        proc->op_Do_form(ctx, proc, nullptr, stream, pageResources);
        proc->op_Q(ctx, proc);
        pdf_close_processor(ctx, proc);
    });
    pdf_drop_processor(ctx, proc);
    return ok;
}

}  // namespace pdsdk::annot
