#include "core/objects/form_object.h"

#include "core/mupdf_guard.h"
#include "core/objects/content_interpreter.h"
#include "core/objects/rect_util.h"

using namespace pdsdk;

namespace {

pdf_obj* FormResources(pdf_obj* stream, pdf_obj* parentResources) {
    fz_context* ctx = Ctx();
    pdf_obj* own = nullptr;
    TryMu(ctx, [&] { own = pdf_dict_get(ctx, stream, PDF_NAME(Resources)); });
    return own ? own : parentResources;
}

}  // namespace

CPDF_Form::CPDF_Form(CPDF_DocFonts* fonts, pdf_obj* stream, pdf_obj* parentResources)
    : CPDF_PageObjects(fonts, stream, FormResources(stream, parentResources)) {
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        formMatrix_ = pdf_dict_get_matrix(ctx, stream, PDF_NAME(Matrix));
        bbox_ = pdf_dict_get_rect(ctx, stream, PDF_NAME(BBox));
    });
}

fz_rect CPDF_Form::Area() const { return HoldsBox(bbox_) ? fz_transform_rect(bbox_, formMatrix_) : bbox_; }

void CPDF_Form::ParseContent() {
    if (!contentRead_ && IsEmpty())
        InterpretForm(*this, InterpreterState::Initial().ForForm(formMatrix_));
}

CPDF_Form::CPDF_Form(const CPDF_Form& source, SameHolder)
    : CPDF_PageObjects(source, SameHolder{}), formMatrix_(source.formMatrix_), bbox_(source.bbox_),
      contentRead_(source.contentRead_) {}

std::unique_ptr<CPDF_Form> CPDF_Form::CloneForm() const {
    // A copy for each drawing of a form that is drawn tens of thousands of times shares the
    // references of the list it copies.
    std::unique_ptr<CPDF_Form> copy(new CPDF_Form(*this, SameHolder{}));
    copy->CopyObjectsFrom(*this);
    return copy;
}

CPDF_FormObject::CPDF_FormObject(std::shared_ptr<CPDF_Form> form) : form_(std::move(form)) {}

std::shared_ptr<CPDF_Form> CPDF_FormObject::ListForCopy() const {
    if (ownsForm_)
        return form_->CloneForm();
    return form_;
}

CPDF_Form* CPDF_FormObject::Form() {
    if (!ownsForm_) {
        if (form_.use_count() > 1)
            form_ = form_->CloneForm();
        ownsForm_ = true;
    }
    return form_.get();
}

std::unique_ptr<CPDF_PageObject> CPDF_FormObject::Clone() const {
    auto copy = std::make_unique<CPDF_FormObject>(ListForCopy());
    copy->CopyCommonFrom(*this);
    copy->matrix_ = matrix_;
    return copy;
}

bool CPDF_FormObject::CopyFrom(const CPDF_PageObject& other) {
    const CPDF_FormObject* form = other.AsForm();
    if (!form)
        return false;
    if (form != this) {
        CopyCommonFrom(*form);
        form_ = form->ListForCopy();
        ownsForm_ = false;
        matrix_ = form->matrix_;
    }
    return true;
}

void CPDF_FormObject::CalcBoundingBox() {
    fz_rect drawn = fz_empty_rect;
    for (const auto& object : *form_)
        drawn = UnionBox(drawn, object->GetVisibleBounds());
    const fz_rect box = form_->Area();
    if (HoldsBox(box))
        drawn = HoldsBox(drawn) ? fz_intersect_rect(drawn, box) : box;
    bounds_ =
        HoldsBox(drawn) ? fz_transform_rect(drawn, matrix_) : fz_make_rect(matrix_.e, matrix_.f, matrix_.e, matrix_.f);
}

void CPDF_FormObject::SetMatrix(const fz_matrix& m) {
    matrix_ = m;
    CalcBoundingBox();
}

void CPDF_FormObject::TransformGeometry(const fz_matrix& m) { matrix_ = fz_concat(matrix_, m); }
