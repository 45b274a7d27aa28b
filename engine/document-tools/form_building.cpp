/*
 * Adds an empty form XObject to a document as a stream object and wraps it for content editing;
 * the drawing half then puts such a form into a page object placed by a matrix.
 */
#include "document-tools/form_building.h"

#include "core/mupdf_guard.h"
#include "core/objects/form_object.h"

namespace pdsdk {

std::shared_ptr<FormContentObjects> AddFormXObject(DocumentFonts* fonts, pdf_document* doc, pdf_obj* dict) {
    fz_context* ctx = Ctx();
    fz_buffer* empty = nullptr;
    pdf_obj* stream = nullptr;
    const bool ok = TryMu(ctx, [&] {
        pdf_dict_put(ctx, dict, PDF_NAME(Type), PDF_NAME(XObject));
        pdf_dict_put(ctx, dict, PDF_NAME(Subtype), PDF_NAME(Form));
        empty = fz_new_buffer(ctx, 1);
        stream = pdf_add_stream(ctx, doc, empty, dict, 0);
    });
    // Runs after a failure as well; fz_drop_buffer accepts the null left when the allocation
    // itself threw.
    fz_drop_buffer(ctx, empty);
    // Takes over the reference pdf_add_stream returned, so both returns below release it.
    const PdfObjPtr held(stream);
    if (!ok || !stream)
        return nullptr;
    return std::make_shared<FormContentObjects>(fonts, stream, nullptr);
}

std::unique_ptr<PageFormObject> DrawForm(std::shared_ptr<FormContentObjects> form, const fz_matrix& matrix) {
    auto object = std::make_unique<PageFormObject>(std::move(form));
    object->SetDefaultStates(1.0f);
    object->SetMatrix(matrix);
    return object;
}

}  // namespace pdsdk
