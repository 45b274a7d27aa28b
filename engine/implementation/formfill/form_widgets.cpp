/*
 * Reads a page's widgets into WidgetInfo records and answers questions about them from a list read
 * afresh on each call, so nothing is cached between calls. Hit tests, lookups and the tab order
 * all start from ListWidgets and filter or sort its result. The field functions work on
 * dictionaries instead: they climb /Parent to a named head or descend /Kids from it. MuPDF reads
 * there mostly run in small TryMu steps, so one that fails leaves its default value and the walk
 * goes on with the next node.
 */
#include "implementation/formfill/form_widgets.h"

#include <algorithm>
#include <unordered_set>

#include "IPDF_FormFill.h"
#include "core/mupdf_guard.h"

namespace pdsdk::forms {
namespace {

// Bits of the annotation's /F entry, not of the field flags in /Ff. A widget with either bit
// counts as hidden: /F 4 leaves it visible, while /F 2, 32 or 36 hides it.
constexpr int kAnnotHidden = 1 << 1;
constexpr int kAnnotNoView = 1 << 5;

int KindOf(enum pdf_widget_type type) {
    switch (type) {
    case PDF_WIDGET_TYPE_BUTTON: return kFormFieldPushButton;
    case PDF_WIDGET_TYPE_CHECKBOX: return kFormFieldCheckBox;
    case PDF_WIDGET_TYPE_RADIOBUTTON: return kFormFieldRadioButton;
    case PDF_WIDGET_TYPE_COMBOBOX: return kFormFieldComboBox;
    case PDF_WIDGET_TYPE_LISTBOX: return kFormFieldListBox;
    case PDF_WIDGET_TYPE_TEXT: return kFormFieldText;
    case PDF_WIDGET_TYPE_SIGNATURE: return kFormFieldSignature;
    default: return kFormFieldUnknown;
    }
}

// Fills the record field by field, so an error halfway leaves it partly filled. The caller must
// drop it when the answer is false.
bool ReadWidget(fz_context* ctx, pdf_annot* annot, WidgetInfo* info) {
    info->annot = annot;
    return TryMu(ctx, [&] {
        info->obj = pdf_annot_obj(ctx, annot);
        info->rect = pdf_dict_get_rect(ctx, info->obj, PDF_NAME(Rect));
        info->kind = KindOf(pdf_widget_type(ctx, annot));
        info->fieldFlags = pdf_field_flags(ctx, info->obj);
        info->hidden = (pdf_dict_get_int(ctx, info->obj, PDF_NAME(F)) & (kAnnotHidden | kAnnotNoView)) != 0;
    });
}

}  // namespace

bool Contains(const fz_rect& r, fz_point p) { return p.x >= r.x0 && p.x <= r.x1 && p.y >= r.y0 && p.y <= r.y1; }

bool WidgetInfo::IsPlainText() const {
    return kind == kFormFieldText && (fieldFlags & (kFieldFileSelect | kFieldRichText)) == 0;
}

bool WidgetInfo::TakesText() const {
    return kind == kFormFieldText || (kind == kFormFieldComboBox && (fieldFlags & kFieldEditableChoice) != 0);
}

std::vector<WidgetInfo> ListWidgets(pdf_page* page) {
    std::vector<WidgetInfo> widgets;
    if (!page)
        return widgets;
    fz_context* ctx = Ctx();
    for (pdf_annot* annot = pdf_first_widget(ctx, page); annot; annot = pdf_next_widget(ctx, annot)) {
        WidgetInfo info;
        // A widget that can't be read is left out, and the others are still listed.
        if (ReadWidget(ctx, annot, &info))
            widgets.push_back(info);
    }
    return widgets;
}

// Goes through the whole list without stopping at the first hit, since later annotations are drawn
// over earlier ones: when the first and fourth widgets both hold the point, the fourth is the
// answer. Read-only widgets are found too.
WidgetInfo WidgetAt(pdf_page* page, fz_point point) {
    WidgetInfo found;
    for (const WidgetInfo& widget : ListWidgets(page)) {
        if (!widget.hidden && Contains(widget.rect, point))
            found = widget;
    }
    return found;
}

WidgetInfo FindWidget(pdf_page* page, pdf_obj* widgetObj) {
    if (widgetObj) {
        for (const WidgetInfo& widget : ListWidgets(page)) {
            // Compared by pointer, not by object number or content, so the argument must be the
            // very object MuPDF gives for the annotation.
            if (widget.obj == widgetObj)
                return widget;
        }
    }
    return WidgetInfo{};
}

std::vector<WidgetInfo> TabOrder(pdf_page* page) {
    std::vector<WidgetInfo> order;
    for (const WidgetInfo& widget : ListWidgets(page)) {
        if (!widget.hidden && !widget.IsReadOnly())
            order.push_back(widget);
    }
    fz_context* ctx = Ctx();
    // Both stay false when /Tabs is absent, has another value or can't be read, which keeps the
    // annotation order.
    bool rows = false;
    bool columns = false;
    TryMu(ctx, [&] {
        pdf_obj* tabs = pdf_dict_gets(ctx, page->obj, "Tabs");
        rows = pdf_name_eq(ctx, tabs, PDF_NAME(R));
        columns = pdf_name_eq(ctx, tabs, PDF_NAME(C));
    });
    if (rows) {
        // Rows run from the top down, as y grows upwards in page space, and from left to right
        // within a row. Only equal top edges make one row: widgets at (x0 300, y1 700), (50, 700)
        // and (10, 650) come out as 50, 300, 10. The stable sort keeps annotation order for ties.
        std::stable_sort(order.begin(), order.end(), [](const WidgetInfo& a, const WidgetInfo& b) {
            return a.rect.y1 != b.rect.y1 ? a.rect.y1 > b.rect.y1 : a.rect.x0 < b.rect.x0;
        });
    } else if (columns) {
        // The same with the axes swapped: equal left edges make a column, read from the top down.
        std::stable_sort(order.begin(), order.end(), [](const WidgetInfo& a, const WidgetInfo& b) {
            return a.rect.x0 != b.rect.x0 ? a.rect.x0 < b.rect.x0 : a.rect.y1 > b.rect.y1;
        });
    }
    return order;
}

int CountTerminalFields(pdf_document* doc) {
    if (!doc)
        return 0;
    fz_context* ctx = Ctx();
    pdf_obj* fields = nullptr;
    TryMu(ctx, [&] { fields = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/Fields"); });
    // Walk the field tree with a stack of its own; a node is a terminal field when it has a
    // name and none of its kids has one. Nodes seen before (a looping tree) are skipped.
    std::vector<pdf_obj*> pending;
    std::unordered_set<pdf_obj*> seen;
    int count = 0;
    int length = 0;
    TryMu(ctx, [&] { length = pdf_array_len(ctx, fields); });
    for (int i = length - 1; i >= 0; --i) {
        pdf_obj* field = nullptr;
        // Resolved, so that two references to one object give the same pointer and the seen set
        // can recognise it.
        TryMu(ctx, [&] { field = pdf_resolve_indirect(ctx, pdf_array_get(ctx, fields, i)); });
        pending.push_back(field);
    }
    while (!pending.empty()) {
        pdf_obj* node = pending.back();
        pending.pop_back();
        if (!node || !seen.insert(node).second)
            continue;
        std::vector<pdf_obj*> namedKids;
        int kidCount = 0;
        pdf_obj* kids = nullptr;
        TryMu(ctx, [&] {
            kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
            kidCount = pdf_array_len(ctx, kids);
        });
        for (int i = kidCount - 1; i >= 0; --i) {
            pdf_obj* kid = nullptr;
            bool named = false;
            TryMu(ctx, [&] {
                kid = pdf_resolve_indirect(ctx, pdf_array_get(ctx, kids, i));
                named = pdf_dict_get(ctx, kid, PDF_NAME(T)) != nullptr;
            });
            if (named)
                namedKids.push_back(kid);
        }
        // Kids without a name are mere widgets of this node. A radio group with three unnamed kids
        // adds 1; a node with the named kids "street" and "city" adds nothing itself, and each of
        // the two is counted when its turn comes.
        if (namedKids.empty())
            ++count;
        pending.insert(pending.end(), namedKids.begin(), namedKids.end());
    }
    return count;
}

// Climbs through at most kFieldDepthLimit nodes, which also ends a looping /Parent chain. Without
// a name on the way the widget stands for its own field, so the answer is null only for a null
// widget.
pdf_obj* FieldHead(fz_context* ctx, pdf_obj* widget) {
    pdf_obj* node = widget;
    for (int depth = 0; node && depth < kFieldDepthLimit; ++depth) {
        if (pdf_dict_get(ctx, node, PDF_NAME(T)))
            return node;
        node = pdf_dict_get(ctx, node, PDF_NAME(Parent));
    }
    return widget;
}

// A widget with a name of its own is its own head, so its siblings are not listed; an unnamed one
// leads to its named parent and thus to all the widgets there.
std::vector<pdf_obj*> FieldWidgets(pdf_obj* widget) {
    std::vector<pdf_obj*> widgets;
    fz_context* ctx = Ctx();
    pdf_obj* head = nullptr;
    if (!widget || !TryMu(ctx, [&] { head = FieldHead(ctx, widget); }))
        return widgets;
    // Depth-first with a stack of its own; nodes seen before (a looping tree) are skipped.
    std::vector<std::pair<pdf_obj*, int>> pending{{head, 0}};
    std::unordered_set<pdf_obj*> seen;
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node || !seen.insert(node).second)
            continue;
        pdf_obj* kids = nullptr;
        int kidCount = 0;
        TryMu(ctx, [&] {
            kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
            kidCount = pdf_array_len(ctx, kids);
        });
        // An empty /Kids array counts as no kids, so such a node is listed as a widget.
        if (kidCount == 0) {
            widgets.push_back(node);
            continue;
        }
        if (depth >= kFieldDepthLimit)
            continue;
        // Pushed from last to first, because the stack hands back the newest entry first: kids A,
        // B, C go in as C, B, A and are visited as A, B, C.
        for (int i = kidCount - 1; i >= 0; --i) {
            pdf_obj* kid = nullptr;
            TryMu(ctx, [&] { kid = pdf_resolve_indirect(ctx, pdf_array_get(ctx, kids, i)); });
            pending.emplace_back(kid, depth + 1);
        }
    }
    return widgets;
}

std::string FieldValue(pdf_obj* widgetObj) {
    fz_context* ctx = Ctx();
    const char* value = nullptr;
    TryMu(ctx, [&] { value = pdf_field_value(ctx, widgetObj); });
    // Copied into a string of its own; the null check matters because a std::string must not be
    // built from null.
    return value ? std::string(value) : std::string();
}

}  // namespace pdsdk::forms
