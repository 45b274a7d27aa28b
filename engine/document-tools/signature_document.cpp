/*
 * Turns a picture file into a page of exactly the picture's size. The import comes first, because
 * the page size is derived from the pixels and an unreadable file must leave the document without
 * a page. The soft mask is then added to the image's stream, and the page content that draws the
 * image is written last.
 */
#include "document-tools/signature_document.h"

#include "core/mupdf_guard.h"
#include "core/objects/image_object.h"
#include "core/objects/pdf_page.h"
#include "document-tools/luminance_mask.h"
#include "pdf-extensions/content_writer.h"
#include "pdf-extensions/image_import.h"

namespace pdsdk {

namespace {

constexpr double kPicturePixelsPerInch = 120;
constexpr double kPointsPerInch = 72;

// A new page of width x height points at index 0; the caller drops it. May throw.
pdf_obj* InsertFirstPage(fz_context* ctx, pdf_document* doc, int width, int height) {
    const fz_rect box = fz_make_rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    pdf_obj* resources = pdf_new_dict(ctx, doc, 1);
    pdf_obj* page = nullptr;
    // page is assigned inside fz_try and read in fz_catch; without fz_var the handler could see a
    // stale value after the longjmp.
    fz_var(page);
    fz_try(ctx) {
        page = pdf_add_page(ctx, doc, box, 0, resources, nullptr);
        pdf_dict_put_rect(ctx, page, PDF_NAME(CropBox), box);
        pdf_insert_page(ctx, doc, 0, page);
    }
    fz_always(ctx) { pdf_drop_obj(ctx, resources); }
    fz_catch(ctx) {
        pdf_drop_obj(ctx, page);
        fz_rethrow(ctx);
    }
    return page;
}

}  // namespace

// Adding 0.5 before the cut rounds to the nearest point: 101 pixels are 60.6 points and give 61,
// and a single pixel (0.6) still gives 1.
int SignaturePagePoints(int pixels) { return static_cast<int>(pixels / kPicturePixelsPerInch * kPointsPerInch + 0.5); }

bool BuildSignatureDocument(DocumentFonts* fonts, pdf_document* doc, const std::string& imagePath) {
    std::shared_ptr<PdfImage> image = ImportImageFile(doc, imagePath);
    if (!image)
        return false;
    const int width = SignaturePagePoints(image->Width());
    const int height = SignaturePagePoints(image->Height());
    fz_context* ctx = Ctx();
    pdf_obj* pageDict = nullptr;
    if (!TryMu(ctx, [&] { pageDict = InsertFirstPage(ctx, doc, width, height); }))
        return false;
    // Declared before the page content object, so the dictionary outlives it.
    const PdfObjPtr held(pageDict);
    if (!AddLuminanceSoftMask(doc, image->Stream()))
        return false;
    PageContentObjects page(fonts, pageDict);
    auto object = std::make_unique<PageImageObject>();
    object->SetDefaultStates(1.0f);
    object->SetImage(std::move(image));
    object->SetMatrix(fz_make_matrix(static_cast<float>(width), 0, 0, static_cast<float>(height), 0, 0));
    page.Append(std::move(object));
    return ContentWriter(&page).WritePage();
}

}  // namespace pdsdk
