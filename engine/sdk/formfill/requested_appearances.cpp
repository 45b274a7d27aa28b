/*
 * Redraws a page's value-based widgets when the form sets NeedAppearances. Old appearances are
 * deleted first, then a single page update builds the new ones. MuPDF errors are not caught here,
 * so the caller must be ready for them.
 */
#include "sdk/formfill/requested_appearances.h"

namespace pdsdk::forms {
namespace {

bool FormAsksForAppearances(fz_context* ctx, pdf_document* doc) {
    pdf_obj* form = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm");
    return pdf_to_bool(ctx, pdf_dict_gets(ctx, form, "NeedAppearances"));
}

// Buttons are left out because their appearances hold a picture for each state, which a value
// cannot replace.
bool DrawnFromValue(fz_context* ctx, pdf_annot* widget) {
    switch (pdf_widget_type(ctx, widget)) {
    case PDF_WIDGET_TYPE_TEXT:
    case PDF_WIDGET_TYPE_COMBOBOX:
    case PDF_WIDGET_TYPE_LISTBOX:
        return true;
    default:
        return false;
    }
}

}  // namespace

void DrawRequestedAppearances(fz_context* ctx, pdf_page* page, std::unordered_set<int>& redrawn) {
    if (!FormAsksForAppearances(ctx, page->doc))
        return;
    bool dropped = false;
    for (pdf_annot* widget = pdf_first_widget(ctx, page); widget; widget = pdf_next_widget(ctx, widget)) {
        pdf_obj* obj = pdf_annot_obj(ctx, widget);
        const int number = pdf_to_num(ctx, obj);
        // Direct objects have no number to remember, and widgets without /AP have nothing to drop.
        // The caller's set spans calls, so each widget loses its appearance only once.
        if (number <= 0 || redrawn.count(number) || !DrawnFromValue(ctx, widget) ||
            !pdf_dict_get(ctx, obj, PDF_NAME(AP)))
            continue;
        redrawn.insert(number);
        // Without its old appearance the widget is drawn from its value, as a widget that
        // never had one.
        pdf_dict_del(ctx, obj, PDF_NAME(AP));
        dropped = true;
    }
    if (!dropped)
        return;
    // Tells MuPDF that appearances are missing, so that the page update below creates them.
    page->doc->resynth_required = 1;
    pdf_update_page(ctx, page);
}

}  // namespace pdsdk::forms
