// The page worker's form pass: the fields of the source's interactive form join the
// target's, for copies that bring form-field widgets along.
#include <cstring>

#include "core/mupdf_guard.h"
#include "implementation/organizer/page_worker.h"

using namespace pdsdk;

namespace {

// Form entries a new interactive form takes over from the source's.
const char* const kFormDefaults[] = {"DA", "Q", "NeedAppearances"};

bool IsNameTaken(fz_context* ctx, pdf_obj* fields, const char* name) {
    for (int i = 0; i < pdf_array_len(ctx, fields); ++i)
        if (strcmp(pdf_dict_get_text_string(ctx, pdf_array_get(ctx, fields, i), PDF_NAME(T)), name) == 0)
            return true;
    return false;
}

// Gives the field the first of "name_2", "name_3"... that no field of fields has, when
// its own name is taken.
void GiveFreeName(fz_context* ctx, pdf_obj* fields, pdf_obj* field) {
    const char* name = pdf_dict_get_text_string(ctx, field, PDF_NAME(T));
    if (!*name || !IsNameTaken(ctx, fields, name))
        return;
    char* candidate = nullptr;
    fz_var(candidate);
    fz_try(ctx) {
        for (int k = 2;; ++k) {
            fz_free(ctx, candidate);
            candidate = nullptr;
            candidate = fz_asprintf(ctx, "%s_%d", name, k);
            if (!IsNameTaken(ctx, fields, candidate))
                break;
        }
        pdf_dict_put_text_string(ctx, field, PDF_NAME(T), candidate);
    }
    fz_always(ctx) { fz_free(ctx, candidate); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}

}  // namespace

bool PageOrganizer::MergeFormFields() {
    if (!other_ || mode_ != Mode::kImport || !keepFields_)
        return false;
    fz_context* ctx = Ctx();
    return TryMu(ctx, [&] { MergeFields(ctx); });
}

// A signature field that carries a signature value, left out of the copy of a signed source
// as its widgets are.
bool PageOrganizer::IsSignedField(fz_context* ctx, pdf_obj* field) {
    return signedSource_ && pdf_name_eq(ctx, pdf_dict_get(ctx, field, PDF_NAME(FT)), PDF_NAME(Sig)) &&
           pdf_is_dict(ctx, pdf_dict_get(ctx, field, PDF_NAME(V)));
}

// The target's interactive form; a new one takes the source's defaults.
pdf_obj* PageOrganizer::TargetForm(fz_context* ctx, pdf_obj* sourceForm) {
    pdf_obj* catalog = pdf_dict_get(ctx, pdf_trailer(ctx, To()), PDF_NAME(Root));
    pdf_obj* form = pdf_dict_get(ctx, catalog, PDF_NAME(AcroForm));
    if (!pdf_is_dict(ctx, form)) {
        pdf_dict_put_drop(ctx, catalog, PDF_NAME(AcroForm), pdf_add_new_dict(ctx, To(), 4));
        form = pdf_dict_get(ctx, catalog, PDF_NAME(AcroForm));
        for (const char* key : kFormDefaults)
            if (pdf_obj* value = pdf_dict_gets(ctx, sourceForm, key))
                pdf_dict_puts_drop(ctx, form, key, CopyValue(ctx, value, 0));
    }
    // The default resources name the fonts the fields' texts are set in: names the target
    // does not have yet come over.
    pdf_obj* sourceFonts = pdf_dict_getp(ctx, sourceForm, "DR/Font");
    if (pdf_is_dict(ctx, sourceFonts)) {
        pdf_obj* resources = pdf_dict_get(ctx, form, PDF_NAME(DR));
        if (!pdf_is_dict(ctx, resources))
            resources = pdf_dict_put_dict(ctx, form, PDF_NAME(DR), 1);
        pdf_obj* fonts = pdf_dict_get(ctx, resources, PDF_NAME(Font));
        if (!pdf_is_dict(ctx, fonts))
            fonts = pdf_dict_put_dict(ctx, resources, PDF_NAME(Font), pdf_dict_len(ctx, sourceFonts));
        for (int i = 0; i < pdf_dict_len(ctx, sourceFonts); ++i) {
            pdf_obj* key = pdf_dict_get_key(ctx, sourceFonts, i);
            if (!pdf_dict_get(ctx, fonts, key))
                pdf_dict_put_drop(ctx, fonts, key, CopyValue(ctx, pdf_dict_get_val(ctx, sourceFonts, i), 0));
        }
    }
    if (!pdf_is_array(ctx, pdf_dict_get(ctx, form, PDF_NAME(Fields))))
        pdf_dict_put_array(ctx, form, PDF_NAME(Fields), 4);
    return form;
}

void PageOrganizer::MergeFields(fz_context* ctx) {
    ReadSignedFlag(ctx);
    pdf_obj* sourceForm = pdf_dict_getp(ctx, pdf_trailer(ctx, From()), "Root/AcroForm");
    pdf_obj* sourceFields = pdf_dict_get(ctx, sourceForm, PDF_NAME(Fields));
    if (!pdf_is_array(ctx, sourceFields) || pdf_array_len(ctx, sourceFields) == 0)
        return;
    pdf_obj* form = TargetForm(ctx, sourceForm);
    pdf_obj* fields = pdf_dict_get(ctx, form, PDF_NAME(Fields));
    // The copies are filled in only once every field is numbered; they are named after that.
    pdf_obj* copies = pdf_new_array(ctx, To(), pdf_array_len(ctx, sourceFields));
    fz_try(ctx) {
        for (int i = 0; i < pdf_array_len(ctx, sourceFields); ++i) {
            pdf_obj* field = pdf_array_get(ctx, sourceFields, i);
            if (pdf_is_dict(ctx, field) && !IsSignedField(ctx, field))
                pdf_array_push_drop(ctx, copies, CopyValue(ctx, field, 0));
        }
        CopyPendingObjects(ctx);
        for (int i = 0; i < pdf_array_len(ctx, copies); ++i) {
            pdf_obj* copy = pdf_array_get(ctx, copies, i);
            if (!pdf_is_dict(ctx, copy))
                continue;
            GiveFreeName(ctx, fields, copy);
            pdf_array_push(ctx, fields, copy);
        }
    }
    fz_always(ctx) { pdf_drop_obj(ctx, copies); }
    fz_catch(ctx) { fz_rethrow(ctx); }
}
