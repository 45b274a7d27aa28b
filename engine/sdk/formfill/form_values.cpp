/*
 * Changes form fields through MuPDF and reads their choices and limits. Both setters change the
 * field first and then renew the widgets of the whole page, because one field can have several
 * widgets there. MuPDF errors are caught here and turn into false, an empty list or 0.
 */
#include "sdk/formfill/form_values.h"

#include "IPDF_FormFill.h"
#include "sdk/mupdf_guard.h"

namespace pdsdk::forms {
namespace {

void RenewAppearances(fz_context* ctx, pdf_page* page) {
    // Each widget has its own guard, so one that fails does not keep the rest from being updated.
    for (pdf_annot* annot = pdf_first_widget(ctx, page); annot; annot = pdf_next_widget(ctx, annot))
        TryMu(ctx, [&] { pdf_update_widget(ctx, annot); });
}

}  // namespace

bool SetWidgetValue(pdf_page* page, const WidgetInfo& widget, const std::string& value) {
    if (!page || !widget.annot)
        return false;
    fz_context* ctx = Ctx();
    int accepted = 0;
    const char* text = value.c_str();
    const bool ok = TryMu(ctx, [&] {
        switch (widget.kind) {
        case kFormFieldText:
            accepted = pdf_set_text_field_value(ctx, widget.annot, text);
            break;
        case kFormFieldComboBox:
        case kFormFieldListBox:
            accepted = pdf_set_choice_field_value(ctx, widget.annot, text);
            break;
        default:
            // Check boxes, radio buttons and other kinds land here. The final 1 tells MuPDF to
            // skip the field's trigger events.
            accepted = pdf_set_field_value(ctx, page->doc, widget.obj, text, 1);
            break;
        }
    });
    RenewAppearances(ctx, page);
    // A call that did not throw may still have refused the value, so both results count.
    return ok && accepted;
}

bool ToggleWidget(pdf_page* page, const WidgetInfo& widget) {
    if (!page || !widget.annot)
        return false;
    fz_context* ctx = Ctx();
    int changed = 0;
    const bool ok = TryMu(ctx, [&] { changed = pdf_toggle_widget(ctx, widget.annot); });
    RenewAppearances(ctx, page);
    return ok && changed;
}

std::vector<std::string> ChoiceValues(const WidgetInfo& widget) {
    std::vector<std::string> values;
    fz_context* ctx = Ctx();
    int count = 0;
    TryMu(ctx, [&] { count = pdf_choice_field_option_count(ctx, widget.obj); });
    for (int i = 0; i < count; ++i) {
        const char* option = nullptr;
        TryMu(ctx, [&] { option = pdf_choice_field_option(ctx, widget.obj, 1, i); });
        // An option that cannot be read still adds an entry, which keeps positions in the list
        // equal to MuPDF's option indexes.
        values.emplace_back(option ? option : "");
    }
    return values;
}

int MaxTextLength(const WidgetInfo& widget) {
    fz_context* ctx = Ctx();
    int length = 0;
    TryMu(ctx, [&] { length = pdf_text_widget_max_len(ctx, widget.annot); });
    return length;
}

}  // namespace pdsdk::forms
