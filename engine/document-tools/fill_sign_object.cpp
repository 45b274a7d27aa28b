#include "document-tools/fill_sign_object.h"

#include <atomic>
#include <memory>
#include <string>

#include "core/mupdf_guard.h"
#include "core/objects/form_object.h"
#include "core/objects/image_object.h"
#include "core/objects/pdf_page.h"
#include "document-tools/form_building.h"
#include "pdf-extensions/content_writer.h"

namespace pdsdk {

namespace {

std::atomic<int> nextAssetNumber{1};

// The stream of the first image XObject the page draws, in the page's order (null for none).
PdfRef FirstImageStream(pdf_document* doc, DocumentFonts* fonts) {
    fz_context* ctx = Ctx();
    pdf_obj* pageDict = nullptr;
    if (!TryMu(ctx, [&] { pageDict = pdf_lookup_page_obj(ctx, doc, 0); }) || !pageDict)
        return {};
    PageContentObjects page(fonts, pageDict);
    page.ParseContent();
    for (const auto& object : page) {
        const PageImageObject* image = object ? object->AsImage() : nullptr;
        if (image && image->Image() && !image->Image()->IsInline())
            return PdfRef::Keep(image->Image()->Stream());
    }
    return {};
}

// A deep copy of the image in the target document, as an indirect object: its soft mask,
// colour space and whatever else it refers to come along, each copied once.
PdfRef CopyImage(pdf_document* target, pdf_document* source, pdf_obj* stream) {
    fz_context* ctx = Ctx();
    pdf_graft_map* map = nullptr;
    pdf_obj* reference = nullptr;
    pdf_obj* copy = nullptr;
    TryMu(ctx, [&] {
        map = pdf_new_graft_map(ctx, target);
        reference = pdf_new_indirect(ctx, source, pdf_to_num(ctx, stream), 0);
        copy = pdf_graft_mapped_object(ctx, map, reference);
    });
    pdf_drop_obj(ctx, reference);
    pdf_drop_graft_map(ctx, map);
    return PdfRef::Adopt(copy);
}

// A form of the fill-and-sign object: its box, its "ADBE_FillSign" data of the subtype,
// and the one object it draws. The innermost form, which draws the picture, has an asset
// number: it names its picture procedures and carries the field colour and the asset id.
// Null when MuPDF fails.
std::shared_ptr<FormContentObjects> FillSignForm(PageContentObjects& page, const fz_rect& box, const char* subtype,
                                                 std::unique_ptr<PageObject> content, int assetNumber = 0) {
    fz_context* ctx = Ctx();
    pdf_document* doc = page.Document();
    const std::string assetId = "NativeSignature" + std::to_string(assetNumber);
    pdf_obj* dict = nullptr;
    const bool ok = TryMu(ctx, [&] {
        dict = pdf_new_dict(ctx, doc, 6);
        pdf_dict_put_int(ctx, dict, PDF_NAME(FormType), 1);
        pdf_dict_put_rect(ctx, dict, PDF_NAME(BBox), box);
        pdf_obj* resources = pdf_dict_put_dict(ctx, dict, PDF_NAME(Resources), 1);
        pdf_obj* data = pdf_dict_puts_dict(ctx, dict, "ADBE_FillSign", 4);
        pdf_dict_put_name(ctx, data, PDF_NAME(Type), "FillSignData");
        pdf_dict_put_name(ctx, data, PDF_NAME(Subtype), subtype);
        if (assetNumber > 0) {
            pdf_obj* procSet = pdf_dict_put_array(ctx, resources, PDF_NAME(ProcSet), 2);
            pdf_array_push(ctx, procSet, PDF_NAME(PDF));
            pdf_array_push_name(ctx, procSet, "ImageC");
            pdf_obj* color = pdf_new_array(ctx, doc, 3);
            pdf_dict_puts_drop(ctx, data, "FieldColor", color);
            for (int i = 0; i < 3; ++i)
                pdf_array_push_int(ctx, color, 0);
            pdf_dict_puts_drop(ctx, data, "AssetID", pdf_new_string(ctx, assetId.c_str(), assetId.size()));
        }
    });
    std::shared_ptr<FormContentObjects> form = ok ? AddFormXObject(page.Fonts(), doc, dict) : nullptr;
    pdf_drop_obj(ctx, dict);
    if (!form)
        return nullptr;
    form->Append(std::move(content));
    return ContentWriter(form.get()).WritePage() ? form : nullptr;
}

}  // namespace

int TakeFillSignAssetNumber() { return nextAssetNumber.fetch_add(1); }

PageFormObject* AddFillSignForms(PageContentObjects& page, pdf_document* source, DocumentFonts* sourceFonts, float x,
                                 float y, int width, int height) {
    const PdfRef sourceImage = FirstImageStream(source, sourceFonts);
    if (!sourceImage)
        return nullptr;
    const PdfRef copied = CopyImage(page.Document(), source, sourceImage.get());
    if (!copied)
        return nullptr;
    auto image = std::make_unique<PageImageObject>();
    image->SetDefaultStates(1.0f);
    image->SetImage(PdfImage::FromStream(copied.get(), nullptr));
    image->SetMatrix(fz_identity);

    const fz_rect area = fz_make_rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    std::shared_ptr<FormContentObjects> initials =
        FillSignForm(page, fz_unit_rect, "initials", std::move(image), TakeFillSignAssetNumber());
    std::shared_ptr<FormContentObjects> excluded =
        initials ? FillSignForm(page, area, "excludedFields", DrawForm(initials, fz_identity)) : nullptr;
    std::shared_ptr<FormContentObjects> placed =
        excluded ? FillSignForm(page, area, "page", DrawForm(excluded, fz_identity)) : nullptr;
    if (!placed)
        return nullptr;
    const fz_matrix matrix = fz_make_matrix(static_cast<float>(width), 0, 0, static_cast<float>(height), x, y);
    return page.Append(DrawForm(placed, matrix))->get()->AsForm();
}

}  // namespace pdsdk
