// Fields of a form that asks its readers to draw them (/NeedAppearances true in the
// interactive form): their stored appearances may show another value or nothing, so the
// engine draws text fields and choice lists again from their values.
#pragma once

#include <mupdf/pdf.h>

#include <unordered_set>

namespace pdsdk::forms {

// Draws again, once per widget, the appearances of the page's text fields and choice lists
// when the document's form asks for it. `redrawn` holds the object numbers of the widgets
// already drawn again and is kept by the document, so a page loaded a second time keeps what
// was drawn. Widgets without any appearance are left to the synthesis of missing ones.
// It runs inside TryMu; the mending of the text fields drawn again (text_field_appearance.h)
// catches its own errors.
void DrawRequestedAppearances(fz_context* ctx, pdf_page* page, std::unordered_set<int>& redrawn);

}  // namespace pdsdk::forms
