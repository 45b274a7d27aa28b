/*
 * Keeps enough of a document's state to undo a signing that failed. The constructor has to run
 * before signing touches the document. Restore first trims the arrays and puts the entries back,
 * and only then deletes the added objects. Its steps run under separate guards, so a failing one
 * does not keep the later ones from running.
 */
#include "document-tools/signing_rollback.h"

#include "core/mupdf_guard.h"

namespace pdsdk {

namespace {

pdf_obj* Catalog(fz_context* ctx, pdf_document* doc) {
    return pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
}

}  // namespace

// The value is kept by reference, not copied, so appending to an array also changes the one held
// here; that is why its length is noted too. An absent key leaves the value null, which PutBack
// takes as an order to delete the key.
SigningRollback::Entry SigningRollback::Note(fz_context* ctx, pdf_obj* dict, pdf_obj* key) {
    Entry entry;
    pdf_obj* value = nullptr;
    TryMu(ctx, [&] {
        value = pdf_dict_get(ctx, dict, key);
        entry.length = pdf_array_len(ctx, value);
    });
    entry.value = PdfRef::Keep(value);
    return entry;
}

void SigningRollback::PutBack(fz_context* ctx, pdf_obj* dict, pdf_obj* key, const Entry& entry) {
    TryMu(ctx, [&] {
        if (entry.value)
            pdf_dict_put(ctx, dict, key, entry.value.get());
        else
            pdf_dict_del(ctx, dict, key);
    });
}

void SigningRollback::Shorten(fz_context* ctx, pdf_obj* dict, pdf_obj* key, const Entry& entry) {
    TryMu(ctx, [&] {
        pdf_obj* array = pdf_dict_get(ctx, dict, key);
        if (!entry.value || !pdf_is_array(ctx, array)) {
            PutBack(ctx, dict, key, entry);
            return;
        }
        // Deletes from the end so that the indexes still to come stay valid: an array noted with 2
        // entries that now has 4 loses index 3, then index 2.
        for (int i = pdf_array_len(ctx, array) - 1; i >= entry.length; --i)
            pdf_array_delete(ctx, array, i);
    });
}

SigningRollback::SigningRollback(pdf_document* doc, pdf_obj* pageDict, pdf_obj* filledWidget)
    : doc_(doc), page_(PdfRef::Keep(pageDict)) {
    fz_context* ctx = Ctx();
    pdf_obj* catalog = nullptr;
    pdf_obj* form = nullptr;
    TryMu(ctx, [&] {
        objectCount_ = pdf_xref_len(ctx, doc);
        catalog = Catalog(ctx, doc);
        form = pdf_dict_get(ctx, catalog, PDF_NAME(AcroForm));
        // A form that is not a dictionary counts as none; the catalog's entry is still noted as it
        // stands.
        if (!pdf_is_dict(ctx, form))
            form = nullptr;
    });
    acroForm_ = Note(ctx, catalog, PDF_NAME(AcroForm));
    perms_ = Note(ctx, catalog, PDF_NAME(Perms));
    annots_ = Note(ctx, pageDict, PDF_NAME(Annots));
    if (form) {
        form_ = PdfRef::Keep(form);
        fields_ = Note(ctx, form, PDF_NAME(Fields));
        sigFlags_ = Note(ctx, form, PDF_NAME(SigFlags));
    }
    if (filledWidget) {
        widget_ = PdfRef::Keep(filledWidget);
        widgetAppearance_ = Note(ctx, filledWidget, PDF_NAME(AP));
        widgetValue_ = Note(ctx, filledWidget, PDF_NAME(V));
    }
}

void SigningRollback::Restore() {
    fz_context* ctx = Ctx();
    pdf_obj* catalog = nullptr;
    TryMu(ctx, [&] { catalog = Catalog(ctx, doc_); });
    Shorten(ctx, page_.get(), PDF_NAME(Annots), annots_);
    if (form_) {
        Shorten(ctx, form_.get(), PDF_NAME(Fields), fields_);
        PutBack(ctx, form_.get(), PDF_NAME(SigFlags), sigFlags_);
    }
    if (widget_) {
        PutBack(ctx, widget_.get(), PDF_NAME(AP), widgetAppearance_);
        PutBack(ctx, widget_.get(), PDF_NAME(V), widgetValue_);
    }
    PutBack(ctx, catalog, PDF_NAME(AcroForm), acroForm_);
    PutBack(ctx, catalog, PDF_NAME(Perms), perms_);
    int count = 0;
    TryMu(ctx, [&] { count = pdf_xref_len(ctx, doc_); });
    // A table of length 40 holds the numbers 0 to 39, so the first object added since is number
    // 40.
    for (int number = objectCount_; number < count; ++number)
        TryMu(ctx, [&] { pdf_delete_object(ctx, doc_, number); });
}

}  // namespace pdsdk
