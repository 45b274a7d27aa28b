#include "implementation/formfill/form_values.h"

#include "IPDF_FormFill.h"
#include "core/mupdf_guard.h"
#include "implementation/formfill/button_appearance.h"
#include "implementation/formfill/text_field_appearance.h"

namespace pdsdk::forms {
namespace {

// Sets the appearance state of every widget below node: the state itself where the widget
// has an appearance for it, Off elsewhere. Plain MuPDF calls only: it runs inside TryMu.
void SetButtonStates(fz_context* ctx, pdf_obj* node, pdf_obj* state, int depth) {
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    if (!kids) {
        const bool known = pdf_dict_get(ctx, pdf_dict_getp(ctx, node, "AP/N"), state) != nullptr;
        pdf_dict_put(ctx, node, PDF_NAME(AS), known ? state : PDF_NAME(Off));
        return;
    }
    if (depth >= kFieldDepthLimit)
        return;
    for (int i = 0; i < pdf_array_len(ctx, kids); ++i)
        SetButtonStates(ctx, pdf_array_get(ctx, kids, i), state, depth + 1);
}

// A check box or radio button field takes a state name: the field's value becomes that
// name and each of its widgets shows it, or Off when it has no such state.
void SetButtonValue(fz_context* ctx, pdf_obj* widget, const char* value) {
    pdf_obj* field = FieldHead(ctx, widget);
    pdf_dict_put_drop(ctx, field, PDF_NAME(V), pdf_new_name(ctx, *value ? value : "Off"));
    SetButtonStates(ctx, field, pdf_dict_get(ctx, field, PDF_NAME(V)), 0);
}

std::vector<std::string> ChoiceOptionTexts(const WidgetInfo& widget, bool exportValues) {
    std::vector<std::string> texts;
    fz_context* ctx = Ctx();
    int count = 0;
    TryMu(ctx, [&] { count = pdf_choice_field_option_count(ctx, widget.obj); });
    for (int i = 0; i < count; ++i) {
        const char* option = nullptr;
        TryMu(ctx, [&] { option = pdf_choice_field_option(ctx, widget.obj, exportValues ? 1 : 0, i); });
        texts.emplace_back(option ? option : "");
    }
    return texts;
}

void RenewAppearances(fz_context* ctx, pdf_page* page) {
    for (pdf_annot* annot = pdf_first_widget(ctx, page); annot; annot = pdf_next_widget(ctx, annot))
        UpdateWidgetAppearance(ctx, annot);
}

}  // namespace

bool SetWidgetValue(pdf_page* page, const WidgetInfo& widget, const std::string& value) {
    if (!page || !widget.annot)
        return false;
    fz_context* ctx = Ctx();
    if (widget.kind == kFormFieldCheckBox || widget.kind == kFormFieldRadioButton)
        MendStateAppearances(page->doc, widget.obj);
    int accepted = 0;
    const char* text = value.c_str();
    const bool ok = TryMu(ctx, [&] {
        switch (widget.kind) {
        case kFormFieldText: accepted = pdf_set_text_field_value(ctx, widget.annot, text); break;
        case kFormFieldComboBox:
        case kFormFieldListBox: accepted = pdf_set_choice_field_value(ctx, widget.annot, text); break;
        case kFormFieldCheckBox:
        case kFormFieldRadioButton:
            SetButtonValue(ctx, widget.obj, text);
            accepted = 1;
            break;
        default: accepted = pdf_set_field_value(ctx, page->doc, widget.obj, text, 1); break;
        }
    });
    RenewAppearances(ctx, page);
    return ok && accepted;
}

bool ToggleWidget(pdf_page* page, const WidgetInfo& widget) {
    if (!page || !widget.annot)
        return false;
    // The states must have appearances before the toggle, which shows only a state that has one.
    MendStateAppearances(page->doc, widget.obj);
    fz_context* ctx = Ctx();
    int changed = 0;
    const bool ok = TryMu(ctx, [&] { changed = pdf_toggle_widget(ctx, widget.annot); });
    RenewAppearances(ctx, page);
    return ok && changed;
}

std::vector<std::string> ChoiceValues(const WidgetInfo& widget) { return ChoiceOptionTexts(widget, true); }

std::vector<std::string> ChoiceLabels(const WidgetInfo& widget) { return ChoiceOptionTexts(widget, false); }

int MaxTextLength(const WidgetInfo& widget) {
    fz_context* ctx = Ctx();
    int length = 0;
    TryMu(ctx, [&] { length = pdf_text_widget_max_len(ctx, widget.annot); });
    return length;
}

}  // namespace pdsdk::forms
