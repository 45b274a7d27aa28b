#include "document-tools/flattened_fields.h"

#include "pdf-extensions/outline_editor.h"

namespace doctools {

namespace {

// Field trees are not deeper than this; a Parent chain that runs longer leads in a circle.
constexpr int kMaxFieldDepth = 256;

// Removes every element of array that is item; the number of elements left.
int RemoveElement(fz_context* ctx, pdf_obj* array, pdf_obj* item) {
    for (int i = pdf_array_len(ctx, array) - 1; i >= 0; --i)
        if (pdfext::SameObject(ctx, pdf_array_get(ctx, array, i), item))
            pdf_array_delete(ctx, array, i);
    return pdf_array_len(ctx, array);
}

}  // namespace

void RemoveWidgetFromFields(fz_context* ctx, pdf_document* doc, pdf_obj* widget) {
    pdf_obj* fields = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/Fields");
    pdf_obj* node = widget;
    for (int depth = 0; depth < kMaxFieldDepth && node; ++depth) {
        pdf_obj* parent = pdf_dict_get(ctx, node, PDF_NAME(Parent));
        if (!pdf_is_dict(ctx, parent))
            parent = nullptr;
        pdf_obj* siblings = parent ? pdf_dict_get(ctx, parent, PDF_NAME(Kids)) : fields;
        if (!pdf_is_array(ctx, siblings))
            return;
        if (RemoveElement(ctx, siblings, node) > 0)
            return;
        node = parent;
    }
}

}  // namespace doctools
