// Documents and page-dictionary snapshots.
#include "pdsdk.h"
#include "implementation/document.h"

using namespace pdsdk;

// The caller owns the result and gives it back through PDSDK_ReleaseDocument.
PDSDK_EXPORT IPDF_Document* PDSDK_NewDocument() {
    StartEngine();
    return new DocumentImpl;
}

PDSDK_EXPORT void PDSDK_ReleaseDocument(IPDF_Document* document) { delete document; }

// Copies the dictionary behind a reference, not the reference itself. Indirect objects it points
// to stay shared with the document. The caller frees the copy with PDSDK_DestroyPageHandlerClone.
PDSDK_EXPORT PDSDK_Object* PDSDK_ClonePageHandler(PDSDK_Object* pageDict) {
    if (!pageDict)
        return nullptr;
    fz_context* ctx = Ctx();
    pdf_obj* copy = nullptr;
    TryMu(ctx, [&] {
        copy = pdf_deep_copy_obj(ctx, pdf_resolve_indirect(ctx, pageDict));
        // The snapshot belongs to no object of the document.
        pdf_set_obj_parent(ctx, copy, 0);
    });
    return copy;
}

PDSDK_EXPORT void PDSDK_CopyPageHandler(PDSDK_Object* target, PDSDK_Object* source) {
    if (!target || !source)
        return;
    fz_context* ctx = Ctx();
    TryMu(ctx, [&] {
        pdf_obj* dst = pdf_resolve_indirect(ctx, target);
        pdf_obj* src = pdf_resolve_indirect(ctx, source);
        if (!pdf_is_dict(ctx, dst) || !pdf_is_dict(ctx, src))
            return;
        // Runs from the end because deleting an entry disturbs the positions after it.
        for (int i = pdf_dict_len(ctx, dst) - 1; i >= 0; --i) {
            pdf_obj* key = pdf_dict_get_key(ctx, dst, i);
            if (!pdf_dict_get(ctx, src, key))
                pdf_dict_del(ctx, dst, key);
        }
        const int n = pdf_dict_len(ctx, src);
        for (int i = 0; i < n; ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, src, i);
            // Where both have these entries the target keeps its own, and with them its place in
            // the page tree.
            if (pdf_name_eq(ctx, key, PDF_NAME(Type)) || pdf_name_eq(ctx, key, PDF_NAME(Parent)))
                continue;
            // A copy of the value keeps later edits of the page out of the snapshot, which can
            // then be used again.
            pdf_dict_put_drop(ctx, dst, key, pdf_deep_copy_obj(ctx, pdf_dict_get_val(ctx, src, i)));
        }
    });
}

PDSDK_EXPORT void PDSDK_DestroyPageHandlerClone(PDSDK_Object* clone) {
    if (!clone)
        return;
    fz_context* ctx = Ctx();
    // Parent number 0 is the mark PDSDK_ClonePageHandler sets; references and objects that belong
    // to a document are left alone.
    if (pdf_is_indirect(ctx, clone) || pdf_obj_parent_num(ctx, clone) != 0)
        return;
    pdf_drop_obj(ctx, clone);
}
