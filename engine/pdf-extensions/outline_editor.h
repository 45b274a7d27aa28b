// OutlineEditor: creating, linking, unlinking and retitling outline items. The items
// are indirect dictionaries of the document; the editor owns nothing.
//
// Every operation may throw MuPDF errors: call it inside pdsdk::TryMu.
#pragma once

#include <mupdf/pdf.h>

class OutlineEditor {
public:
    explicit OutlineEditor(pdf_document* doc) : doc_(doc) {}

    // A new item under parent after the preceding sibling; null for an empty title.
    pdf_obj* AddItem(fz_context* ctx, const char* titleUtf8, pdf_obj* parent, pdf_obj* after) const;
    // Links item under parent (the outline root for null) directly after `after`, or as the
    // first child. A given `after` decides the parent. False only for a null item.
    bool InsertItem(fz_context* ctx, pdf_obj* item, pdf_obj* parent, pdf_obj* after) const;
    // Unlinks the item with its children; an item that is not linked stays as it is.
    void RemoveItem(fz_context* ctx, pdf_obj* item) const;
    void SetTitle(fz_context* ctx, pdf_obj* item, const char* titleUtf8) const;

    // True when candidate is item itself or one of its descendants.
    bool IsWithin(fz_context* ctx, pdf_obj* candidate, pdf_obj* item) const;

private:
    pdf_obj* OutlineRoot(fz_context* ctx) const;
    void UpdateCounts(fz_context* ctx, pdf_obj* from) const;

    pdf_document* doc_;
};

namespace pdfext {

// True when a and b are the same object of the document.
bool SameObject(fz_context* ctx, pdf_obj* a, pdf_obj* b);

}  // namespace pdfext
