/*
 * Builds a signature widget's normal appearance as two nested form XObjects. BuildAppearance makes
 * the outer form and hands it to DrawAppearanceContent, which makes the inner form, writes the
 * picture into it and only then writes the outer content that draws it. The widget is touched
 * last, so a failure while the forms are being built leaves its old appearance in place.
 */
#include "document-tools/signature_appearance.h"

#include <algorithm>
#include <cmath>

#include "core/mupdf_guard.h"
#include "core/objects/form_object.h"
#include "core/objects/image_object.h"
#include "document-tools/form_building.h"
#include "document-tools/image_input.h"
#include "pdf-extensions/content_writer.h"
#include "pdf-extensions/image_import.h"

namespace pdsdk {

namespace {

// A new form dictionary of doc with a box and (empty) resources; the caller drops it.
pdf_obj* NewFormDict(fz_context* ctx, pdf_document* doc, const fz_rect& box) {
    // dict is set before the guarded block and not reassigned in it, so fz_catch can read it
    // without fz_var.
    pdf_obj* dict = pdf_new_dict(ctx, doc, 4);
    fz_try(ctx) {
        pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), box);
        pdf_dict_put_dict(ctx, dict, PDF_NAME(Resources), 1);
    }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, dict);
        fz_rethrow(ctx);
    }
    return dict;
}

}  // namespace

// Both pixel sizes must be above 0, since they divide. A 400 x 100 picture in a 100 x 60 box gets
// the scale min(0.25, 0.6) = 0.25, so it becomes 100 x 25 points at x = 0 and y = trunc(17.5) =
// 17.
fz_matrix PlacePictureInBox(int pixelWidth, int pixelHeight, float width, float height) {
    const float scale = std::min(width / pixelWidth, height / pixelHeight);
    const float a = std::trunc(pixelWidth * scale);
    const float d = std::trunc(pixelHeight * scale);
    return fz_make_matrix(a, 0, 0, d, std::trunc(width - a), std::trunc((height - d) * 0.5f));
}

void AddImageFileToForm(pdf_document* doc, FormContentObjects& form, const std::string& imagePath, float opacity,
                        const fz_rect& box) {
    if (doctools::ImageFileKindOf(imagePath) == doctools::ImageFileKind::kNone)
        return;
    std::shared_ptr<PdfImage> image = ImportImageFile(doc, imagePath);
    if (!image || image->Width() <= 0 || image->Height() <= 0)
        return;
    const fz_matrix place = PlacePictureInBox(image->Width(), image->Height(), box.x1 - box.x0, box.y1 - box.y0);
    auto object = std::make_unique<PageImageObject>();
    object->SetDefaultStates(opacity);
    object->SetImage(std::move(image));
    // fz_concat applies its left matrix first: the picture is fitted at the origin, then shifted
    // to the box's corner.
    object->SetMatrix(fz_concat(place, fz_translate(box.x0, box.y0)));
    form.Append(std::move(object));
}

bool DrawAppearanceContent(FormContentObjects& appearance, pdf_document* doc, const fz_rect& box,
                           const fz_matrix& matrix, const std::string& imagePath) {
    fz_context* ctx = Ctx();
    pdf_obj* dict = nullptr;
    if (!TryMu(ctx, [&] { dict = NewFormDict(ctx, doc, box); }))
        return false;
    std::shared_ptr<FormContentObjects> inner = AddFormXObject(appearance.Fonts(), doc, dict);
    pdf_drop_obj(ctx, dict);
    if (!inner)
        return false;
    // With an empty path the inner form gets no content, but the outer one still draws it.
    if (!imagePath.empty()) {
        AddImageFileToForm(doc, *inner, imagePath, 1.0f, box);
        if (!ContentWriter(inner.get()).WritePage())
            return false;
    }
    appearance.Append(DrawForm(inner, matrix));
    return ContentWriter(&appearance).WritePage();
}

bool BuildAppearance(DocumentFonts* fonts, pdf_document* doc, pdf_obj* widget, float width, float height,
                     const std::string& imagePath) {
    const fz_rect box = fz_make_rect(0, 0, width, height);
    fz_context* ctx = Ctx();
    pdf_obj* dict = nullptr;
    if (!TryMu(ctx, [&] {
            dict = NewFormDict(ctx, doc, box);
            pdf_dict_put_dict(ctx, pdf_dict_get(ctx, dict, PDF_NAME(Resources)), PDF_NAME(XObject), 1);
        })) {
        // dict is still null when NewFormDict failed, which pdf_drop_obj accepts, and set when
        // adding XObject failed.
        pdf_drop_obj(ctx, dict);
        return false;
    }
    std::shared_ptr<FormContentObjects> appearance = AddFormXObject(fonts, doc, dict);
    pdf_drop_obj(ctx, dict);
    if (!appearance || !DrawAppearanceContent(*appearance, doc, box, fz_identity, imagePath))
        return false;
    pdf_obj* stream = appearance->Stream();
    return TryMu(ctx, [&] {
        // A fresh AP replaces the old one whole, so rollover and down appearances go with it.
        pdf_obj* states = pdf_dict_put_dict(ctx, widget, PDF_NAME(AP), 1);
        pdf_dict_put_drop(ctx, states, PDF_NAME(N), pdf_new_indirect(ctx, doc, pdf_to_num(ctx, stream), 0));
    });
}

}  // namespace pdsdk
