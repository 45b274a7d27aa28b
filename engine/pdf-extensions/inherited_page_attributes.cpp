#include "pdf-extensions/inherited_page_attributes.h"

namespace pdfext {

namespace {

// The page's own value for key, or the nearest ancestor's; null when the page is not a
// /Type /Page with a /Parent dictionary, or when no one holds the key.
pdf_obj* InheritedPageValue(fz_context* ctx, pdf_obj* page, pdf_obj* key) {
    if (!pdf_name_eq(ctx, pdf_dict_get(ctx, page, PDF_NAME(Type)), PDF_NAME(Page)) ||
        !pdf_is_dict(ctx, pdf_dict_get(ctx, page, PDF_NAME(Parent))))
        return nullptr;
    // Page trees are shallow; a longer chain is a loop in a damaged file.
    constexpr int kMaxDepth = 64;
    pdf_obj* node = page;
    for (int depth = 0; node && depth < kMaxDepth; ++depth) {
        pdf_obj* value = pdf_dict_get(ctx, node, key);
        if (value)
            return value;
        node = pdf_dict_get(ctx, node, PDF_NAME(Parent));
        if (!pdf_is_dict(ctx, node))
            return nullptr;
    }
    return nullptr;
}

}  // namespace

void FillInheritedAttributes(fz_context* ctx, pdf_obj* source, pdf_obj* target, ValueCopier copy, void* state) {
    pdf_obj* mediaBox = InheritedPageValue(ctx, source, PDF_NAME(MediaBox));
    pdf_obj* resources = InheritedPageValue(ctx, source, PDF_NAME(Resources));
    if (!mediaBox || !resources)
        return;
    pdf_obj* cropBox = InheritedPageValue(ctx, source, PDF_NAME(CropBox));
    pdf_obj* rotate = InheritedPageValue(ctx, source, PDF_NAME(Rotate));
    const struct {
        pdf_obj* key;
        pdf_obj* value;
    } inherited[] = {{PDF_NAME(MediaBox), mediaBox},
                     {PDF_NAME(Resources), resources},
                     {PDF_NAME(CropBox), cropBox ? cropBox : mediaBox}};
    for (const auto& entry : inherited)
        if (!pdf_dict_get(ctx, target, entry.key))
            pdf_dict_put_drop(ctx, target, entry.key, copy(ctx, entry.value, state));
    if (!pdf_dict_get(ctx, target, PDF_NAME(Rotate)))
        pdf_dict_put_int(ctx, target, PDF_NAME(Rotate), rotate ? pdf_to_int(ctx, rotate) : 0);
}

void MakeInheritedExplicit(fz_context* ctx, pdf_obj* page) {
    FillInheritedAttributes(
        ctx, page, page, [](fz_context* c, pdf_obj* value, void*) { return pdf_deep_copy_obj(c, value); }, nullptr);
}

}  // namespace pdfext
