/*
 * Finds the text and choice widgets that still need a new appearance, asks for it, lets MuPDF draw
 * them in one page update and then mends the results. The set of object numbers carries over
 * between calls and keeps a widget from being requested twice.
 */
#include "implementation/formfill/requested_appearances.h"

#include "annotations/appearance_store.h"
#include "implementation/formfill/text_field_appearance.h"

namespace pdsdk::forms {
namespace {

bool FormAsksForAppearances(fz_context* ctx, pdf_document* doc) {
    pdf_obj* form = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm");
    return pdf_to_bool(ctx, pdf_dict_gets(ctx, form, "NeedAppearances"));
}

}  // namespace

void DrawRequestedAppearances(fz_context* ctx, pdf_page* page, std::unordered_set<int>& redrawn) {
    if (!FormAsksForAppearances(ctx, page->doc))
        return;
    bool requested = false;
    for (pdf_annot* widget = pdf_first_widget(ctx, page); widget; widget = pdf_next_widget(ctx, widget)) {
        pdf_obj* obj = pdf_annot_obj(ctx, widget);
        const int number = pdf_to_num(ctx, obj);
        // A widget without an object number can't be remembered in the set, so it is passed over.
        if (number <= 0 || redrawn.count(number) || !pdf_dict_get(ctx, obj, PDF_NAME(AP)))
            continue;
        const enum pdf_widget_type type = pdf_widget_type(ctx, widget);
        if (type != PDF_WIDGET_TYPE_TEXT && type != PDF_WIDGET_TYPE_COMBOBOX && type != PDF_WIDGET_TYPE_LISTBOX)
            continue;
        redrawn.insert(number);
        // Into the document, so that saves and prints carry it too.
        annot::RequestDocumentAppearance(ctx, widget);
        requested = true;
    }
    if (!requested)
        return;
    // The update must come before the mending, which works on the streams it draws.
    pdf_update_page(ctx, page);
    for (pdf_annot* widget = pdf_first_widget(ctx, page); widget; widget = pdf_next_widget(ctx, widget)) {
        // The set also holds widgets from earlier calls; mending leaves those already mended as
        // they are.
        if (redrawn.count(pdf_to_num(ctx, pdf_annot_obj(ctx, widget))))
            MendTextFieldAppearance(ctx, widget);
    }
}

}  // namespace pdsdk::forms
