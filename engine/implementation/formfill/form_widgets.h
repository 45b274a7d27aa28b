// The widgets of a page as the form-fill environment sees them: kind, flags, rectangle and
// tab order, read through MuPDF's widget functions.
#pragma once

#include <mupdf/pdf.h>

#include <string>
#include <vector>

namespace pdsdk::forms {

// How deep the engine follows a field tree (/Parent and /Kids chains).
constexpr int kFieldDepthLimit = 32;

// Field flags (the Ff entry, inherited).
enum FieldFlag : int {
    kFieldReadOnly = 1 << 0,
    kFieldMultiline = 1 << 12,
    kFieldRadio = 1 << 15,
    kFieldPushButton = 1 << 16,
    kFieldEditableChoice = 1 << 18,
    kFieldFileSelect = 1 << 20,
    kFieldRichText = 1 << 25,
};

struct WidgetInfo {
    pdf_annot* annot = nullptr;    // valid while its page is loaded
    pdf_obj* obj = nullptr;        // the widget dictionary
    fz_rect rect = fz_empty_rect;  // page space
    int kind = 0;                  // PDSDK_FormFieldKind
    int fieldFlags = 0;
    bool hidden = false;

    bool IsReadOnly() const { return (fieldFlags & kFieldReadOnly) != 0; }
    // A plain text field: not rich text and not a file selection.
    bool IsPlainText() const;
    // Text is typed into it: a text field or an editable combo box.
    bool TakesText() const;
};

// The page's widgets in annotation order; hidden ones are included and marked.
std::vector<WidgetInfo> ListWidgets(pdf_page* page);

// The topmost visible widget holding the page-space point; null annot when none.
WidgetInfo WidgetAt(pdf_page* page, fz_point point);

// The widget of a dictionary on the page; null annot when the page does not hold it.
WidgetInfo FindWidget(pdf_page* page, pdf_obj* widgetObj);

// The visible, writable widgets of the page in its tab order (/Tabs R rows, C columns,
// otherwise annotation order).
std::vector<WidgetInfo> TabOrder(pdf_page* page);

// Number of terminal fields of the document's interactive form.
int CountTerminalFields(pdf_document* doc);

// The field a widget belongs to: the nearest node with a name (/T), the widget itself
// included. Plain MuPDF calls: it runs inside TryMu.
pdf_obj* FieldHead(fz_context* ctx, pdf_obj* widget);

// The widget dictionaries of the field the widget belongs to: the nodes without kids below
// its head, on any page.
std::vector<pdf_obj*> FieldWidgets(pdf_obj* widget);

// The field's value as UTF-8 (inherited through its parents); empty when it has none.
std::string FieldValue(pdf_obj* widgetObj);

// Whether the point lies in the rectangle, its edges included.
bool Contains(const fz_rect& r, fz_point p);

}  // namespace pdsdk::forms
