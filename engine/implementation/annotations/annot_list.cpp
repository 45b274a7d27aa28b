/*
 * Loads a page's /Annots into wrappers_ and carries later changes through to both the PDF array
 * and the vector at the same index. Insertions go through InsertAt and single removals through
 * RemoveAt, while FollowAnnots and Rebind work the other way and fit the wrappers to an array that
 * has already changed. The vector owns its wrappers, which are ended with Destroy(1) when they
 * leave. SetRenderOptions only stores values that FixedSizeMatrix reads later, so it has to run
 * before a matrix is requested.
 */
#include "implementation/annotations/annot_list.h"

#include <algorithm>
#include <cmath>

#include "IPDF_Matrix.h"
#include "annotations/annot_properties.h"
#include "annotations/annot_types.h"
#include "annotations/appearance_draw.h"
#include "annotations/dict_access.h"
#include "core/mupdf_guard.h"
#include "document-tools/redacted_fields.h"
#include "document-tools/redacted_structure.h"
#include "implementation/annotations/annot.h"
#include "implementation/matrix.h"
#include "implementation/page.h"
#include "implementation/render/annotation_pass.h"

using namespace pdsdk;
using namespace pdsdk::annot;

AnnotListImpl::AnnotListImpl(PageImpl* page) : page_(page) {
    pdf_obj* annots = Get(PageDict(), "Annots");
    const int count = Length(annots);
    // An entry that is not a dictionary still takes a slot, holding null. This keeps index i in
    // wrappers_ equal to index i in /Annots, and it is why loops over the vector test for null.
    for (int i = 0; i < count; ++i)
        wrappers_.push_back(WrapListed(Item(annots, i)));
}

AnnotImpl* AnnotListImpl::WrapListed(pdf_obj* dict) {
    if (!IsDict(dict))
        return nullptr;
    AnnotImpl* wrapper = AnnotImpl::CreateTyped(dict, Doc(), this);
    // A file may leave out the appearance of a type the engine draws itself: the page shows
    // the one the engine would write, and the file stays as it is until the user changes it.
    if (wrapper)
        wrapper->BuildDisplayAppearance();
    return wrapper;
}

AnnotListImpl::~AnnotListImpl() {
    for (AnnotImpl* wrapper : wrappers_)
        if (wrapper)
            wrapper->Destroy(1);
}

// Ends the wrappers without touching /Annots. The vector is cleared before the delete because the
// destructor walks it too and would otherwise destroy each wrapper twice. With bit 0 of flags
// unset, the emptied list object stays alive.
void AnnotListImpl::Destroy(int flags) {
    for (AnnotImpl* wrapper : wrappers_)
        if (wrapper)
            wrapper->Destroy(1);
    wrappers_.clear();
    if (flags & 1)
        delete this;
}

pdf_obj* AnnotListImpl::PageDict() const { return page_ ? page_->PageObj() : nullptr; }
pdf_document* AnnotListImpl::Doc() const { return page_ ? page_->Pdf() : nullptr; }

IPDF_Annot* AnnotListImpl::GetAnnot(int index) {
    if (index < 0 || index >= GetCount())
        return nullptr;
    return wrappers_[index];
}

int AnnotListImpl::IndexOf(IPDF_Annot* annot) {
    if (!annot)
        return -1;
    const auto it = std::find(wrappers_.begin(), wrappers_.end(), annot);
    return it == wrappers_.end() ? -1 : static_cast<int>(it - wrappers_.begin());
}

IPDF_Annot* AnnotListImpl::FindByDict(PDSDK_Object* dict) {
    if (!dict)
        return nullptr;
    for (AnnotImpl* wrapper : wrappers_)
        if (wrapper && SameObject(wrapper->Dict(), dict))
            return wrapper;
    return nullptr;
}

// Where annotations overlap, the one listed first in /Annots wins, since the search runs from
// index 0 and stops at the first hit.
IPDF_Annot* AnnotListImpl::GetAnnotAtPoint(FloatPoint point) {
    for (AnnotImpl* wrapper : wrappers_)
        if (wrapper && wrapper->HitTest(point.x, point.y))
            return wrapper;
    return nullptr;
}

// The index must be valid for wrappers_, which is not checked here; callers take it from IndexOf.
// The wrapper leaves the vector before it is destroyed, so the list never holds a pointer to a
// dead one.
void AnnotListImpl::RemoveAt(int index) {
    fz_context* ctx = Ctx();
    pdf_obj* page = PageDict();
    TryMu(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
        if (pdf_is_array(ctx, annots) && index < pdf_array_len(ctx, annots))
            pdf_array_delete(ctx, annots, index);
    });
    AnnotImpl* wrapper = wrappers_[index];
    wrappers_.erase(wrappers_.begin() + index);
    if (wrapper)
        wrapper->Destroy(1);
}

void AnnotListImpl::Remove(IPDF_Annot* annot) {
    const int index = IndexOf(annot);
    if (index >= 0)
        RemoveAt(index);
}

void AnnotListImpl::RemoveRedacted(IPDF_Annot* annot) {
    const int index = IndexOf(annot);
    if (index < 0)
        return;
    fz_context* ctx = Ctx();
    // The dictionary is borrowed from the wrapper, so both clean-up steps have to come before
    // RemoveAt, which destroys that wrapper.
    pdf_obj* dict = wrappers_[index]->Dict();
    TryMu(ctx, [&] {
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Subtype)), PDF_NAME(Widget)))
            doctools::ForgetRedactedWidget(ctx, Doc(), dict);
    });
    // Guarded separately from the widget step, so an error there does not keep the structure
    // entries from being handled.
    TryMu(ctx, [&] { doctools::ForgetRedactedStructure(ctx, Doc(), dict); });
    RemoveAt(index);
}

void AnnotListImpl::RemoveByDict(PDSDK_Object* dict) {
    if (IPDF_Annot* annot = FindByDict(dict))
        Remove(annot);
}

void AnnotListImpl::RemoveAll() {
    Delete(PageDict(), "Annots");
    for (AnnotImpl* wrapper : wrappers_)
        if (wrapper)
            wrapper->Destroy(1);
    wrappers_.clear();
}

// Takes over a wrapper passed in: it ends up in the list, or is destroyed if the array cannot be
// changed, so the caller must not use it after a null answer.
AnnotImpl* AnnotListImpl::InsertAt(int index, pdf_obj* dict, AnnotImpl* wrapper) {
    fz_context* ctx = Ctx();
    pdf_obj* page = PageDict();
    pdf_document* doc = Doc();
    // With three annotations, an index of 9 becomes 3 (append) and -1 becomes 0.
    index = std::clamp(index, 0, GetCount());
    const bool ok = TryMu(ctx, [&] {
        pdf_obj* annots = pdf_dict_get(ctx, page, PDF_NAME(Annots));
        if (!pdf_is_array(ctx, annots))
            annots = pdf_dict_put_array(ctx, page, PDF_NAME(Annots), 1);
        // The insert below consumes one reference. An indirect object therefore needs an extra
        // keep, while pdf_add_object already returns a reference of its own.
        pdf_obj* ref = pdf_is_indirect(ctx, dict) ? pdf_keep_obj(ctx, dict) : pdf_add_object(ctx, doc, dict);
        pdf_array_insert_drop(ctx, annots, ref, index);
    });
    if (!ok) {
        if (wrapper)
            wrapper->Destroy(1);
        return nullptr;
    }
    // Append brings its own wrapper; InsertDict and CreateAnnot pass null. Unlike WrapListed, this
    // path builds no display appearance.
    if (!wrapper)
        wrapper = AnnotImpl::CreateTyped(dict, doc, this);
    wrapper->SetList(this);
    wrappers_.insert(wrappers_.begin() + index, wrapper);
    return wrapper;
}

void AnnotListImpl::Append(IPDF_Annot* annot) {
    auto* wrapper = static_cast<AnnotImpl*>(annot);
    // A wrapper already in the list is ignored, because a second slot for it would lead to its
    // being destroyed twice.
    if (!wrapper || !wrapper->Dict() || IndexOf(annot) >= 0)
        return;
    InsertAt(GetCount(), wrapper->Dict(), wrapper);
}

IPDF_Annot* AnnotListImpl::InsertDict(int index, PDSDK_Object* dict) {
    if (!IsDict(dict))
        return nullptr;
    return InsertAt(index, dict, nullptr);
}

IPDF_Annot* AnnotListImpl::CreateAnnot(int type) {
    const char* subtype = SubtypeNameOf(type);
    if (!subtype || !PageDict())
        return nullptr;
    fz_context* ctx = Ctx();
    pdf_obj* dict = nullptr;
    pdf_obj* page = PageDict();
    pdf_document* doc = Doc();
    // This type is stored as a /Square carrying an AAPL:AKExtras dictionary. Both entries must be
    // written before InsertAt, which picks the wrapper class from the dictionary's content.
    const bool kitSquare = type == kKitSquareTypeCode;
    const bool ok = TryMu(ctx, [&] {
        dict = pdf_new_dict(ctx, doc, 4);
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(Annot));
        pdf_dict_put_name(ctx, dict, PDF_NAME(Subtype), kitSquare ? "Square" : subtype);
        if (kitSquare)
            pdf_dict_puts_dict(ctx, dict, "AAPL:AKExtras", 0);
    });
    PutReference(dict, "P", page);
    IPDF_Annot* made = ok ? InsertAt(GetCount(), dict, nullptr) : nullptr;
    // Gives back the reference from pdf_new_dict; the page's array and the wrapper hold on to the
    // dictionary by themselves.
    pdf_drop_obj(ctx, dict);
    return made;
}

// Matches by dictionary, not by position. If [A B C] has become [C A D], the wrappers of C and A
// are moved to places 0 and 1, D gets a new one and B's is destroyed.
void AnnotListImpl::FollowAnnots() {
    pdf_obj* annots = Get(PageDict(), "Annots");
    const int count = Length(annots);
    std::vector<AnnotImpl*> before = std::move(wrappers_);
    wrappers_.clear();
    wrappers_.reserve(count);
    for (int i = 0; i < count; ++i) {
        pdf_obj* dict = Item(annots, i);
        AnnotImpl* wrapper = nullptr;
        if (IsDict(dict)) {
            const auto kept = std::find_if(before.begin(), before.end(),
                                           [&](AnnotImpl* old) { return old && SameObject(old->Dict(), dict); });
            // The swap leaves null in the old slot, so the last loop does not destroy a wrapper
            // still in use, and a dictionary listed twice gets a second wrapper instead of sharing
            // one.
            if (kept != before.end())
                std::swap(wrapper, *kept);
            else
                wrapper = WrapListed(dict);
        }
        wrappers_.push_back(wrapper);
    }
    for (AnnotImpl* gone : before)
        if (gone)
            gone->Destroy(1);
}

// Matches by position, since the old dictionaries belong to the document that was replaced. With
// five wrappers and three entries, the last two are destroyed and the first three move to the new
// dictionaries, keeping their addresses.
void AnnotListImpl::Rebind() {
    pdf_obj* annots = Get(PageDict(), "Annots");
    const int count = Length(annots);
    while (GetCount() > count) {
        if (wrappers_.back())
            wrappers_.back()->Destroy(1);
        wrappers_.pop_back();
    }
    for (int i = 0; i < count; ++i) {
        pdf_obj* dict = Item(annots, i);
        AnnotImpl* wrapper = i < GetCount() ? wrappers_[i] : nullptr;
        if (wrapper && IsDict(dict)) {
            wrapper->Rebind(dict, Doc());
            continue;
        }
        // Reached when the slot has no wrapper or the entry is no dictionary; in the latter case
        // null fills the slot and keeps the indexes aligned.
        AnnotImpl* made = WrapListed(dict);
        if (i < GetCount()) {
            if (wrapper)
                wrapper->Destroy(1);
            wrappers_[i] = made;
        } else {
            wrappers_.push_back(made);
        }
    }
}

void AnnotListImpl::SetRenderOptions(int mode, float x, float y, int quarterTurns) {
    renderMode_ = mode;
    // GetRenderMode answers the full mode, while the matrix code uses the remainder: 6 is stored
    // as 2, and 4 as 0, which turns fixed-size drawing off.
    storedMode_ = mode % 4;
    fixedX_ = x;
    fixedY_ = y;
    quarterTurns_ = quarterTurns;
}

fz_matrix AnnotListImpl::AnnotMatrix(AnnotImpl* annot, const fz_matrix& m) const {
    return FixedSizeMatrix(annot, m).value_or(m);
}

std::optional<fz_matrix> AnnotListImpl::FixedSizeMatrix(AnnotImpl* annot, const fz_matrix& m) const {
    if (storedMode_ == 0 || !annot || !annot->Dict())
        return std::nullopt;
    const int flags = annot->GetFlags();
    // Notes are treated as if both flags were set, whatever their /F says.
    const bool note = annot->GetType() == kAnnotText;
    const bool noZoom = note || (flags & kFlagNoZoom);
    const bool noRotate = note || (flags & kFlagNoRotate);
    if (!noZoom && !noRotate)
        return std::nullopt;
    const Box r = ReadRectRaw(annot->Dict());
    float sx, sy;
    if (noZoom) {
        sx = fixedX_;
        sy = -fixedY_;
        // In mode 2 the fixed values are a target size, so they are divided by the rectangle's: 20
        // over a width of 40 gives a scale of 0.5. In modes 1 and 3 they are the scale itself.
        if (storedMode_ == 2) {
            sx = fixedX_ / (r.right - r.left);
            sy = -fixedY_ / (r.top - r.bottom);
        }
    } else {
        // With NoRotate alone the zoom is kept and the rotation dropped. A matrix with a=0, b=2,
        // c=2, d=0 gives sx=2 and sy=-2.
        sx = std::hypot(m.a, m.b);
        sy = -std::hypot(m.c, m.d);
    }
    // Pins the rectangle's top left corner to where m puts it. With left=100, sx=0.5 and
    // corner.x=300, tx is 250, and 100*0.5+250 is 300 again.
    const fz_point corner = fz_transform_point_xy(r.left, r.top, m);
    const float tx = corner.x - r.left * sx;
    const float ty = corner.y - r.top * sy;
    fz_matrix result{sx, 0, 0, sy, tx, ty};
    if (!noRotate && quarterTurns_ >= 1 && quarterTurns_ <= 3) {
        const float angle = quarterTurns_ * 3.1415927f * 0.5f;
        const float c = std::cos(angle), s = std::sin(angle);
        // The turn is applied after scale and offset, so the offset turns as well: for one quarter
        // turn c is about 0 and s is 1, giving {0, sx, -sy, 0, -ty, tx}.
        result = fz_matrix{sx * c, sx * s, -sy * s, sy * c, tx * c - ty * s, tx * s + ty * c};
    }
    return result;
}

void AnnotListImpl::GetAnnotMatrix(IPDF_Annot* annot, IPDF_Matrix* userToDevice, IPDF_Matrix* out) {
    auto* wrapper = static_cast<AnnotImpl*>(annot);
    if (!wrapper || !userToDevice || !out)
        return;
    // Without a fixed size the output stays as the caller set it.
    if (const auto m = FixedSizeMatrix(wrapper, MatrixImpl::ValueOf(*userToDevice)))
        out->Set(m->a, m->b, m->c, m->d, m->e, m->f);
}

void AnnotListImpl::DrawToBitmap(IPDF_Page* page, IPDF_DIBitmap* bitmap, IPDF_Matrix* matrix, int showWidgets) {
    // A page of another class casts to null and ends the call with nothing drawn, as a null bitmap
    // or matrix does.
    auto* enginePage = dynamic_cast<PageImpl*>(page);
    if (!enginePage || !bitmap || !matrix)
        return;
    pdsdk::DrawAnnotationsOnBitmap(enginePage, this, bitmap, MatrixImpl::ValueOf(*matrix), showWidgets != 0);
}
