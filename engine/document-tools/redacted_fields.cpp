#include "document-tools/redacted_fields.h"

#include <vector>

#include "document-tools/flattened_fields.h"
#include "pdf-extensions/outline_editor.h"

namespace doctools {

namespace {

// Field trees are not deeper than this; a Parent chain that runs longer leads in a circle.
constexpr int kMaxFieldDepth = 256;

// The widget and the fields above it, nearest first.
std::vector<pdf_obj*> FieldChain(fz_context* ctx, pdf_obj* widget) {
    std::vector<pdf_obj*> chain;
    for (pdf_obj* node = widget; pdf_is_dict(ctx, node) && chain.size() < kMaxFieldDepth;
         node = pdf_dict_get(ctx, node, PDF_NAME(Parent)))
        chain.push_back(node);
    return chain;
}

// The field whose value the widget shows: the nearest node of the chain with a name.
pdf_obj* ValueField(fz_context* ctx, const std::vector<pdf_obj*>& chain) {
    for (pdf_obj* node : chain)
        if (pdf_dict_get(ctx, node, PDF_NAME(T)))
            return node;
    return chain.back();
}

// The entries a field keeps its value in: value, default value, rich value, chosen indexes.
constexpr const char* kValueKeys[] = {"V", "DV", "RV", "I"};

void ClearValue(fz_context* ctx, pdf_obj* node) {
    for (const char* key : kValueKeys)
        pdf_dict_dels(ctx, node, key);
}

// Clears the value the widget shows: on the widget and the nodes up to its field, and, when
// the field inherits its value, on the field above that holds it. Fields further up keep
// theirs: they hold other fields' values, not this one's.
void ClearShownValue(fz_context* ctx, const std::vector<pdf_obj*>& chain, pdf_obj* field) {
    bool reachedField = false;
    for (pdf_obj* node : chain) {
        const bool heldValue = pdf_dict_get(ctx, node, PDF_NAME(V)) != nullptr;
        ClearValue(ctx, node);
        reachedField = reachedField || node == field;
        if (reachedField && heldValue)
            return;
    }
}

bool IsWidget(fz_context* ctx, pdf_obj* node) {
    return pdf_name_eq(ctx, pdf_dict_get(ctx, node, PDF_NAME(Subtype)), PDF_NAME(Widget));
}

void ClearAppearance(fz_context* ctx, pdf_obj* widget) {
    pdf_dict_del(ctx, widget, PDF_NAME(AP));
    pdf_dict_del(ctx, widget, PDF_NAME(AS));
}

// True when the node is out of the tree: the widget itself, or a field left without kids.
bool LeftTheTree(fz_context* ctx, pdf_obj* node, pdf_obj* widget) {
    if (pdfext::SameObject(ctx, node, widget))
        return true;
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    return pdf_is_array(ctx, kids) && pdf_array_len(ctx, kids) == 0;
}

void RemoveFromCalculationOrder(fz_context* ctx, pdf_document* doc, pdf_obj* node) {
    pdf_obj* order = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/CO");
    for (int i = pdf_array_len(ctx, order) - 1; i >= 0; --i)
        if (pdfext::SameObject(ctx, pdf_array_get(ctx, order, i), node))
            pdf_array_delete(ctx, order, i);
}

}  // namespace

void ForgetRedactedWidget(fz_context* ctx, pdf_document* doc, pdf_obj* widget) {
    const std::vector<pdf_obj*> chain = FieldChain(ctx, widget);
    if (chain.empty())
        return;
    pdf_obj* field = ValueField(ctx, chain);
    ClearShownValue(ctx, chain, field);
    ClearAppearance(ctx, widget);
    RemoveWidgetFromFields(ctx, doc, widget);
    pdf_obj* kids = pdf_dict_get(ctx, field, PDF_NAME(Kids));
    for (int i = 0, n = pdf_array_len(ctx, kids); i < n; ++i)
        if (pdf_obj* kid = pdf_array_get(ctx, kids, i); IsWidget(ctx, kid) && !pdf_dict_get(ctx, kid, PDF_NAME(T)))
            ClearAppearance(ctx, kid);
    for (pdf_obj* node : chain)
        if (LeftTheTree(ctx, node, widget))
            RemoveFromCalculationOrder(ctx, doc, node);
}

}  // namespace doctools
