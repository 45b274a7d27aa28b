/*
 * Keeps the drawn objects of a form in a list that several drawings can point to, and gives each
 * drawing its own matrix and bounds. A list starts empty and is filled by ParseContent() or by
 * whoever parses the content around it. PageFormObject hands the same list to its copies until the
 * non-const Form() has been called; ownsForm_ records that, and from then on copies get a cloned
 * list. Bounds are built from the inside out: object bounds, cut by Area(), then mapped by the
 * matrix.
 */
#include "core/objects/form_object.h"

#include "core/mupdf_guard.h"
#include "core/objects/content_interpreter.h"
#include "core/objects/rect_util.h"

using namespace pdsdk;

namespace {

pdf_obj* FormResources(pdf_obj* stream, pdf_obj* parentResources) {
    fz_context* ctx = Ctx();
    pdf_obj* own = nullptr;
    // A lookup that throws leaves own null, so it falls back to the parent's resources just as a
    // missing entry does.
    TryMu(ctx, [&] { own = pdf_dict_get(ctx, stream, PDF_NAME(Resources)); });
    return own ? own : parentResources;
}

}  // namespace

FormContentObjects::FormContentObjects(DocumentFonts* fonts, pdf_obj* stream, pdf_obj* parentResources)
    : ContentObjects(fonts, stream, FormResources(stream, parentResources)) {
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        formMatrix_ = pdf_dict_get_matrix(ctx, stream, PDF_NAME(Matrix));
        bbox_ = pdf_dict_get_rect(ctx, stream, PDF_NAME(BBox));
    });
}

fz_rect FormContentObjects::Area() const { return HoldsBox(bbox_) ? fz_transform_rect(bbox_, formMatrix_) : bbox_; }

void FormContentObjects::ParseContent() {
    // An empty list alone cannot tell an unread form from one that was read and draws nothing,
    // hence the flag.
    if (!contentRead_ && IsEmpty())
        InterpretForm(*this, InterpreterState::Initial().ForForm(formMatrix_));
}

FormContentObjects::FormContentObjects(const FormContentObjects& source, SameHolder)
    : ContentObjects(source, SameHolder{}), formMatrix_(source.formMatrix_), bbox_(source.bbox_),
      contentRead_(source.contentRead_) {}

std::unique_ptr<FormContentObjects> FormContentObjects::CloneForm() const {
    // A copy for each drawing of a form that is drawn tens of thousands of times shares the
    // references of the list it copies.
    std::unique_ptr<FormContentObjects> copy(new FormContentObjects(*this, SameHolder{}));
    copy->CopyObjectsFrom(*this);
    return copy;
}

PageFormObject::PageFormObject(std::shared_ptr<FormContentObjects> form) : form_(std::move(form)) {}

std::shared_ptr<FormContentObjects> PageFormObject::ListForCopy() const {
    if (ownsForm_)
        return form_->CloneForm();
    return form_;
}

FormContentObjects* PageFormObject::Form() {
    if (!ownsForm_) {
        // With a use count of one nobody else sees the list, so it is taken over without a copy.
        if (form_.use_count() > 1)
            form_ = form_->CloneForm();
        ownsForm_ = true;
    }
    return form_.get();
}

std::unique_ptr<PageObject> PageFormObject::Clone() const {
    auto copy = std::make_unique<PageFormObject>(ListForCopy());
    copy->CopyCommonFrom(*this);
    copy->matrix_ = matrix_;
    return copy;
}

bool PageFormObject::CopyFrom(const PageObject& other) {
    const PageFormObject* form = other.AsForm();
    if (!form)
        return false;
    // Copying from itself would replace an owned list by its clone and leave pointers handed out
    // by Form() dangling.
    if (form != this) {
        CopyCommonFrom(*form);
        form_ = form->ListForCopy();
        ownsForm_ = false;
        matrix_ = form->matrix_;
    }
    return true;
}

void PageFormObject::CalcBoundingBox() {
    fz_rect drawn = fz_empty_rect;
    for (const auto& object : *form_)
        drawn = UnionBox(drawn, object->GetVisibleBounds());
    const fz_rect box = form_->Area();
    if (HoldsBox(box))
        drawn = HoldsBox(drawn) ? fz_intersect_rect(drawn, box) : box;
    // With nothing to show, the bounds shrink to the point where the matrix puts the origin: for
    // [2 0 0 2 10 20] that is (10, 20), while a drawn box 0 0 5 5 gives 10 20 20 30.
    bounds_ =
        HoldsBox(drawn) ? fz_transform_rect(drawn, matrix_) : fz_make_rect(matrix_.e, matrix_.f, matrix_.e, matrix_.f);
}

void PageFormObject::SetMatrix(const fz_matrix& m) {
    matrix_ = m;
    CalcBoundingBox();
}

void PageFormObject::TransformGeometry(const fz_matrix& m) { matrix_ = fz_concat(matrix_, m); }
